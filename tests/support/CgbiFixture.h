#pragma once

#include <cstdint>
#include <vector>

// Turns a standard PNG into Apple's CgBI form: a "CgBI" chunk first, and the image data
// re-deflated as one raw stream (no zlib header or checksum). The rows are taken as they are,
// so the caller encodes B,G,R(,A) premultiplied samples to begin with.
struct CgbiFixture {
    static std::vector<uint8_t> fromPng(const std::vector<uint8_t>& png, uint32_t cgbiLength = 4);
};
