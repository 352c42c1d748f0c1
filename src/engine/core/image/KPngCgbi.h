#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Apple's CgBI variant of PNG: a "CgBI" chunk of length 4 ahead of the image data, image data
// that is a raw deflate stream (no zlib header or checksum), and rows of B,G,R or B,G,R,A bytes
// with the colour premultiplied by alpha. The distribution's libpng refuses such files, so
// they are rewritten into a standard PNG for it and their decoded pixels put right afterwards.
class KPngCgbi {
public:
    // True when a chunk named "CgBI" comes ahead of the first image data chunk.
    static bool isFlagged(const uint8_t* data, uint32_t size);

    // Rewrites a flagged file for libpng: the CgBI chunk is dropped and the image data chunks
    // become one whose raw deflate stream is wrapped in a zlib header and a dummy checksum, so
    // libpng must read it with PNG_IGNORE_ADLER32 on. Every other chunk is copied as it is. On
    // failure returns false and sets error to a text in libpng's manner.
    static bool rewrite(const uint8_t* data, uint32_t size, std::vector<uint8_t>& png, const char*& error);

    // Turns decoded words that hold the file's B,G,R,A bytes into engine pixels. With
    // premultiplied set each colour byte c of a pixel with alpha A > 0 becomes c x 255 / A,
    // wrapped to 8 bits as the format has always been read.
    static void toEnginePixels(uint32_t* pixels, size_t count, bool premultiplied);
};
