/*
 * Lets FreeType read a font through a block cache over an engine file, and gives out the glyphs it
 * loads. open fills in the stream record; from then on FreeType calls back into readStream, which
 * goes through readAt and block, and into closeStream when the face ends. A size must be set
 * before glyphs are loaded.
 */
#include "engine/core/text/TrueTypeFont.h"

#include <algorithm>
#include <cstring>

#include "engine/core/KEngineFiles.h"
#include "engine/core/KResourceFile.h"
#include "engine/core/text/FreeTypeLibrary.h"

std::unique_ptr<TrueTypeFont> TrueTypeFont::open(std::string_view fileName) {
    FT_Library const library = FreeTypeLibrary::get();
    if (library == nullptr) {
        return nullptr;
    }
    KResourceFile* opened = nullptr;
    if (KEngineFiles::openFile(fileName, opened) != KEngineFiles::kOk) {
        return nullptr;
    }
    std::unique_ptr<TrueTypeFont> font(new TrueTypeFont());
    font->file.reset(opened);
    int32_t size = 0;
    if (font->file->seek(2, 0) != KResourceFile::kOk || font->file->tell(size) != KResourceFile::kOk || size <= 0 ||
        font->file->seek(0, 0) != KResourceFile::kOk) {
        return nullptr;
    }
    font->stream.size = static_cast<unsigned long>(size);
    font->stream.pos = 0;
    // FreeType keeps this pointer and the stream's address, so the font lives on the heap and must
    // not change its place while the face exists.
    font->stream.descriptor.pointer = font.get();
    font->stream.read = readStream;
    font->stream.close = closeStream;
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = &font->stream;
    // On failure FreeType closes the stream, which deletes the file.
    if (FT_Open_Face(library, &arguments, 0, &font->face) != 0) {
        font->face = nullptr;
        return nullptr;
    }
    font->generation = FreeTypeLibrary::getGeneration();
    return font;
}

// The body runs before the members are destroyed, so closeStream still finds the file. A face
// whose library is gone went with it and must not be released again.
TrueTypeFont::~TrueTypeFont() {
    if (isAlive()) {
        FT_Done_Face(face);
    }
}

bool TrueTypeFont::isAlive() const {
    return face != nullptr && generation == FreeTypeLibrary::getGeneration();
}

unsigned long TrueTypeFont::readStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                       unsigned long count) {
    auto* const font = static_cast<TrueTypeFont*>(stream->descriptor.pointer);
    // Subtracting after the first test avoids an overflow of offset + count: of 100 bytes, 10 at
    // offset 90 pass and 11 do not.
    const bool inside = offset <= stream->size && count <= stream->size - offset;
    // A pure seek answers 0 for success; a read answers the bytes read.
    if (count == 0) {
        return font->file != nullptr && inside ? 0 : 1;
    }
    if (font->file == nullptr || !inside || !font->readAt(offset, buffer, count)) {
        return 0;
    }
    return count;
}

namespace {

constexpr unsigned long kBlockSize = 4096;
constexpr size_t kCachedBlocks = 64;

}  // namespace

// Splits the request at block borders: 200 bytes at 4000 take 96 from block 0 and 104 from block
// 1. Relies on the range check in readStream; after a failure the buffer may be partly filled.
bool TrueTypeFont::readAt(unsigned long offset, unsigned char* buffer, unsigned long count) {
    while (count > 0) {
        const unsigned char* const bytes = block(offset / kBlockSize);
        if (bytes == nullptr) {
            return false;
        }
        const unsigned long inBlock = offset % kBlockSize;
        const unsigned long piece = std::min(count, kBlockSize - inBlock);
        std::memcpy(buffer, bytes + inBlock, piece);
        buffer += piece;
        offset += piece;
        count -= piece;
    }
    return true;
}

// Tries the block used last, then the other cached ones, then the file. The counter of calls
// serves as the clock: the list grows to 64 blocks, after which the one with the oldest use is
// overwritten. The result is good until the next call.
const unsigned char* TrueTypeFont::block(unsigned long index) {
    ++uses;
    // FreeType reads a glyph's data in small pieces, mostly from the block it read last.
    if (lastBlock < blocks.size() && blocks[lastBlock].index == index && !blocks[lastBlock].bytes.empty()) {
        blocks[lastBlock].lastUse = uses;
        return blocks[lastBlock].bytes.data();
    }
    CachedBlock* reuse = nullptr;
    for (CachedBlock& cached : blocks) {
        if (cached.index == index && !cached.bytes.empty()) {
            cached.lastUse = uses;
            lastBlock = static_cast<size_t>(&cached - blocks.data());
            return cached.bytes.data();
        }
        if (reuse == nullptr || cached.lastUse < reuse->lastUse) {
            reuse = &cached;
        }
    }
    if (blocks.size() < kCachedBlocks) {
        reuse = &blocks.emplace_back();
    }
    // The stream's size fits an int32, as the file's tell gave it.
    const unsigned long start = index * kBlockSize;
    // The last block may be short: in a file of 10000 bytes block 2 holds 1808.
    reuse->bytes.resize(std::min(kBlockSize, stream.size - start));
    if (file->seek(0, static_cast<int32_t>(start)) != KResourceFile::kOk ||
        file->read(reuse->bytes.data(), static_cast<uint32_t>(reuse->bytes.size())) != KResourceFile::kOk) {
        // The entry may still carry its old index; empty bytes keep it from being taken for a
        // cached block.
        reuse->bytes.clear();
        return nullptr;
    }
    reuse->index = index;
    reuse->lastUse = uses;
    lastBlock = static_cast<size_t>(reuse - blocks.data());
    return reuse->bytes.data();
}

void TrueTypeFont::closeStream(FT_Stream stream) {
    auto* const font = static_cast<TrueTypeFont*>(stream->descriptor.pointer);
    // Released first, so that later reads find no file and the font's destructor does not delete
    // it a second time.
    KResourceFile* file = font->file.release();
    KEngineFiles::closeFile(file);
}

bool TrueTypeFont::setCharSize(FT_F26Dot6 charSize) {
    if (!isAlive() || FT_Set_Char_Size(face, charSize, charSize, 96, 96) != 0) {
        return false;
    }
    lineHeight = static_cast<int32_t>(face->size->metrics.height >> 6);
    ascender = static_cast<int32_t>(face->size->metrics.ascender >> 6);
    return true;
}

FT_UInt TrueTypeFont::glyphIndex(uint32_t codePoint) const {
    // Without a character map the code point itself is the glyph index. With one, an unmapped code
    // point gives index 0, the font's missing glyph, and not a failure.
    return face->charmap != nullptr ? FT_Get_Char_Index(face, codePoint) : codePoint;
}

const FT_GlyphSlotRec* TrueTypeFont::renderGlyph(uint32_t codePoint) {
    if (!isAlive() || FT_Load_Glyph(face, glyphIndex(codePoint), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
        return nullptr;
    }
    return face->glyph;
}

namespace {

// FreeType's renderers refuse an outline whose bitmap would reach beyond 16-bit pixel
// coordinates.
bool fitsRenderer(const FT_GlyphSlotRec& slot) {
    const int64_t left = slot.bitmap_left;
    const int64_t top = slot.bitmap_top;
    const int64_t right = left + slot.bitmap.width;
    const int64_t bottom = top - slot.bitmap.rows;
    return left >= -0x8000 && right <= 0x7FFF && bottom >= -0x8000 && top <= 0x7FFF;
}

}  // namespace

const FT_GlyphSlotRec* TrueTypeFont::measureGlyph(uint32_t codePoint) {
    if (!isAlive() || FT_Load_Glyph(face, glyphIndex(codePoint), FT_LOAD_TARGET_LIGHT) != 0) {
        return nullptr;
    }
    FT_GlyphSlot const slot = face->glyph;
    switch (slot->format) {
        case FT_GLYPH_FORMAT_OUTLINE:
            return fitsRenderer(*slot) ? slot : nullptr;
        case FT_GLYPH_FORMAT_BITMAP:
            return slot;
        default:
            // Neither outline nor bitmap: the extents are known only after rendering, so this case
            // pays for the pixels too.
            return FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) == 0 ? slot : nullptr;
    }
}
