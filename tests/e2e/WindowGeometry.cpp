/*
 * Runs xwininfo on a window id and picks the position and size out of its text. A failed run gives
 * no geometry; labels that do not turn up leave the struct's defaults in place.
 */
#include "e2e/WindowGeometry.h"

#include <cstdlib>
#include <sstream>

#include "e2e/ToolRun.h"

namespace e2e {

std::optional<WindowGeometry> GeometryOf(const std::string& window) {
    const ToolResult info = RunTool({"xwininfo", "-id", window});
    if (info.status != 0) {
        return std::nullopt;
    }
    WindowGeometry geometry;
    std::istringstream lines(info.output);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        // atoi skips the blanks after the colon, so "  Width: 640" gives 640. A value that is text
        // gives 0, which is dropped unless the label matches below.
        const int32_t value = std::atoi(line.c_str() + colon + 1);
        if (line.find("Absolute upper-left X") != std::string::npos) {
            geometry.x = value;
        } else if (line.find("Absolute upper-left Y") != std::string::npos) {
            geometry.y = value;
        } else if (line.find("Width") != std::string::npos) {
            geometry.width = value;
        } else if (line.find("Height") != std::string::npos) {
            geometry.height = value;
        }
    }
    return geometry;
}

}  // namespace e2e
