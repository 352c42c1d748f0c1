#pragma once

#include "support/MonoImageFont.h"
#include "support/TempFolder.h"

// Writes every font the game opens into the program folder as a real image font, so that none of
// them is drawn as a stand-in copy of another.
inline void WriteGameFonts(const TempFolder& program) {
    for (const char* font :
         {"fonts/simplefont.txt", "fonts/hint_font.txt", "fonts/digits_font.txt", "fonts/hudfont.txt",
          "fonts/mainmenufont.txt", "fonts/dialog_font.txt", "fonts/letterFont.txt", "fonts/hud_headerFont.txt"}) {
        MonoImageFont::writeFiles(program, font);
    }
}
