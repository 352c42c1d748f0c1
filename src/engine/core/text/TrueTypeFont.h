#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

class KResourceFile;

// A FreeType face read from a file of the engine's registry: FreeType pulls the bytes through a
// stream whose reads seek and read the KResourceFile, and closing the face deletes the file.
class TrueTypeFont {
public:
    // None when the file cannot be opened or FreeType does not take it.
    static std::unique_ptr<TrueTypeFont> open(std::string_view fileName);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // Size in 26.6 points at 96 dots per inch; false, with the size unchanged, when FreeType
    // refuses it.
    bool setCharSize(FT_F26Dot6 charSize);
    // Of the current size, in whole pixels; kept, so they stay readable once the library is gone.
    int32_t getLineHeight() const { return lineHeight; }
    int32_t getAscender() const { return ascender; }
    // Loads and renders the code point's glyph with normal hinting; none when it cannot.
    const FT_GlyphSlotRec* renderGlyph(uint32_t codePoint);
    // Loads the code point's glyph with light hinting: the bitmap size, bearings and advance that
    // rendering it would give, or none where rendering would fail, without the pixels. FreeType
    // sets an outline's bitmap metrics when it loads it, so only other kinds of glyph are
    // rendered.
    const FT_GlyphSlotRec* measureGlyph(uint32_t codePoint);

private:
    TrueTypeFont() = default;

    static unsigned long readStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count);
    static void closeStream(FT_Stream stream);
    // Copies count bytes at offset through a cache of file blocks: FreeType asks for many small
    // pieces here and there, each of which would otherwise cost a seek and a read of the file.
    bool readAt(unsigned long offset, unsigned char* buffer, unsigned long count);
    // The cached block of that index, read when missing; none when the file cannot be read.
    const unsigned char* block(unsigned long index);
    // The face lives as long as the library it was opened in.
    bool isAlive() const;
    FT_UInt glyphIndex(uint32_t codePoint) const;

    FT_StreamRec stream{};
    FT_Face face = nullptr;
    std::unique_ptr<KResourceFile> file;
    struct CachedBlock {
        unsigned long index = 0;
        uint64_t lastUse = 0;
        std::vector<unsigned char> bytes;
    };
    std::vector<CachedBlock> blocks;
    size_t lastBlock = SIZE_MAX;
    uint64_t uses = 0;
    // The library generation the face was opened in: once that library is gone, so is the face.
    uint32_t generation = 0;
    int32_t lineHeight = 0;
    int32_t ascender = 0;
};
