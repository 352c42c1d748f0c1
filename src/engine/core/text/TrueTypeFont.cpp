#include "engine/core/text/TrueTypeFont.h"

#include <limits>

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
    // A pure seek answers 0 for success; a read answers the bytes read.
    const unsigned long failed = count == 0 ? 1 : 0;
    if (font->file == nullptr || offset > static_cast<unsigned long>(std::numeric_limits<int32_t>::max()) ||
        count > std::numeric_limits<uint32_t>::max()) {
        return failed;
    }
    if (font->file->seek(0, static_cast<int32_t>(offset)) != KResourceFile::kOk) {
        return failed;
    }
    if (count == 0) {
        return 0;
    }
    if (font->file->read(buffer, static_cast<uint32_t>(count)) != KResourceFile::kOk) {
        return 0;
    }
    return count;
}

void TrueTypeFont::closeStream(FT_Stream stream) {
    auto* const font = static_cast<TrueTypeFont*>(stream->descriptor.pointer);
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

const FT_GlyphSlotRec* TrueTypeFont::renderGlyph(uint32_t codePoint, bool light) {
    if (!isAlive()) {
        return nullptr;
    }
    const FT_UInt index = face->charmap != nullptr ? FT_Get_Char_Index(face, codePoint) : codePoint;
    const FT_Int32 flags = FT_LOAD_RENDER | (light ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face, index, flags) != 0) {
        return nullptr;
    }
    return face->glyph;
}
