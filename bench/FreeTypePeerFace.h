#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// The text benchmarks' peer: DejaVu Sans opened with FreeType alone, at a size in 26.6 points
// and 96 dpi. face is null when the font is not installed.
inline constexpr const char* kBenchFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FreeTypePeerFace {
    explicit FreeTypePeerFace(FT_F26Dot6 charSize) {
        FT_Init_FreeType(&library);
        if (FT_New_Face(library, kBenchFontPath, 0, &face) == 0) {
            FT_Set_Char_Size(face, charSize, charSize, 96, 96);
        } else {
            face = nullptr;
        }
    }
    ~FreeTypePeerFace() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
    FreeTypePeerFace(const FreeTypePeerFace&) = delete;
    FreeTypePeerFace& operator=(const FreeTypePeerFace&) = delete;

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};
