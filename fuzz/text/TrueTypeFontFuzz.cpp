#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/core/KEngineSystem.h"
#include "engine/core/KTrueText.h"

// Input: byte 0 the size in points (1-40); the rest is the font file. The face opens it through
// the engine's files (an in-memory file), renders the default glyph list into its atlas without
// pictures, and measures and "draws" with it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    static const bool started = (KEngineSystem::initialize(), true);
    (void)started;
    const int fd = memfd_create("font", MFD_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    if (write(fd, data + 1, size - 1) == static_cast<ssize_t>(size - 1)) {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        KTrueText face(path.c_str());
        face.setHeight(1 + data[0] % 40);
        face.getHeight();
        face.getStringWidth("Hello, world", 0, 1);
        face.drawString(u"\u00E9t\u00E9 \uFFFD\U0001F600", 2, 3, 0);
        face.drawStringInRect("clip me", 0, 0, 30, 10, -3, 2, 0, 2, nullptr, nullptr, 0);
        face.getMultilineStringHeight("one two three four five six", 0, 40, 0, 3, 0, -1);
    }
    close(fd);
    return 0;
}
