#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Writes the bytes to a fresh temporary file in the target's folder, flushes it to disk and
// renames it over the target, so that a failed write never loses the file that was there. The
// folder must exist. False (with the temporary file removed) when any step fails.
bool replaceFile(const std::string& target, const uint8_t* bytes, size_t size);

}  // namespace platform
