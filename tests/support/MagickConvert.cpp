/*
 * Builds PPM bytes and runs ImageMagick's convert through the shell, with input and output in a
 * folder local to the call.
 */
#include "support/MagickConvert.h"

#include <cstdlib>

#include "support/ArchiveFixtures.h"
#include "support/TempFolder.h"

namespace fixtures {

std::string ppmPicture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    std::string file = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (const uint32_t pixel : pixels) {
        // Bytes go out red, green, blue: 0xFF332211 is written as 11 22 33.
        file += static_cast<char>(pixel & 0xFF);
        file += static_cast<char>((pixel >> 8) & 0xFF);
        file += static_cast<char>((pixel >> 16) & 0xFF);
    }
    return file;
}

std::optional<std::vector<uint8_t>> magickConvert(const std::string& input, const std::string& options,
                                                  const std::string& output) {
    TempFolder folder;
    const std::string source = folder.write("input", input);
    // The format prefix has to stand before the whole path, so it is split from the name at the
    // first colon: "BMP3:out.bmp" gives "BMP3:" and "out.bmp".
    const size_t colon = output.find(':');
    const std::string format = colon == std::string::npos ? "" : output.substr(0, colon + 1);
    const std::string name = colon == std::string::npos ? output : output.substr(colon + 1);
    // The options stay unquoted so that the shell splits them into separate arguments.
    const std::string command =
            "convert '" + source + "' " + options + " '" + format + folder.file(name) + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    const std::string bytes = readBytes(folder.file(name));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace fixtures
