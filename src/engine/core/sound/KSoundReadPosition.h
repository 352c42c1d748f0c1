#pragma once

#include <cstdint>

// Where a seek of the in-memory reader lands: origin 0 from the start, 1 from the position, 2 from
// the end, any other leaves the position alone. The result stays within 0..size whatever the
// offset, so that a read from it never leaves the file's bytes.
uint32_t seekReadPosition(uint32_t position, uint32_t size, int64_t offset, int origin);
