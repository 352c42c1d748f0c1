#pragma once

#include <cstdio>

namespace platform {

// A stream for reading a regular file, or none: also for a named pipe, a device or a folder. The
// kind of file is checked on a descriptor opened without blocking, so a named pipe never stalls
// the caller waiting for a writer.
FILE* openRegularFile(const char* path);

}  // namespace platform
