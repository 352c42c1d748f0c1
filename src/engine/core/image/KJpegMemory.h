#pragma once

#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

class KImageOutputBuffer;

// libjpeg's source and destination managers over memory.

// The source: the caller's bytes, never written. When the decoder wants bytes after the end it
// gets a warning and an end-of-image marker of the source's own, so a cut file ends as an image.
struct jmem_src {
    jpeg_source_mgr pub;
    const JOCTET* data;
    uint32_t size;
    JOCTET endOfImage[2];
};

// The destination: a KImageOutputBuffer that grows whenever the compressor fills it.
struct jmem_dest {
    jpeg_destination_mgr pub;
    KImageOutputBuffer* buffer;
};

// Sets up the source of a decompressor (allocated from its permanent pool when it has none).
void jpeg_memory_src(j_decompress_ptr cinfo, const uint8_t* data, uint32_t size);
// Sets up the destination of a compressor; without a buffer this is a library error. The
// buffer's count is the encoded size once compression finishes.
void jpeg_memory_dest(j_compress_ptr cinfo, KImageOutputBuffer* buffer);
