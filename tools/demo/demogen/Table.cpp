/*
 * Reads tab-separated tables and turns their cells into typed values. readTable does no more than
 * split lines into text columns; the caller passes single cells to the parsers. Each parser takes
 * the whole text or nothing, so trailing characters make it return none instead of a partial
 * value.
 */
#include "demo/demogen/Table.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace demogen {

std::optional<std::vector<TableRow>> readTable(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    std::vector<TableRow> rows;
    std::string line;
    int32_t number = 0;
    while (std::getline(file, line)) {
        // Counts skipped lines as well, so a row's number is its place in the file.
        ++number;
        // Dropped before the empty test, so that a blank line ending in CR LF still counts as
        // blank.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        rows.push_back(TableRow{number, splitText(line, '\t')});
    }
    return rows;
}

std::vector<std::string> splitText(const std::string& text, char separator) {
    // Starts with one part, so the result is never empty. Two separators in a row, or one at the
    // end, give an empty part, which keeps later columns in their places.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::optional<int32_t> parseInteger(const std::string& text) {
    int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no leading spaces and takes no plus sign; a number too large for 32 bits
    // comes back as an error.
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDecimal(const std::string& text) {
    double value = 0;
    const char* const end = text.data() + text.size();
    // The fixed format leaves out exponents: "1e3" stops at the 'e' and is refused.
    const auto [at, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::pair<int32_t, int32_t>> parseSize(const std::string& text) {
    const std::vector<std::string> parts = splitText(text, 'x');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::optional<int32_t> width = parseInteger(parts[0]);
    const std::optional<int32_t> height = parseInteger(parts[1]);
    // Bounds each side to 1-4096: "640x480" passes, while "0x5" splits into 0 and 5 and fails.
    if (!width || !height || *width < 1 || *height < 1 || *width > 4096 || *height > 4096) {
        return std::nullopt;
    }
    return std::make_pair(*width, *height);
}

std::optional<uint32_t> parseColour(const std::string& text) {
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value, 16);
    if (error != std::errc() || at != end) {
        return std::nullopt;
    }
    // Without alpha digits the colour is opaque: "102030" becomes 0x102030FF here and is returned
    // as 0xFF302010.
    if (text.size() == 6) {
        value = (value << 8) | 0xFF;
    }
    // Written as RRGGBBAA, kept as bytes R, G, B, A in memory.
    return ((value >> 24) & 0xFF) | (((value >> 16) & 0xFF) << 8) | (((value >> 8) & 0xFF) << 16) |
           ((value & 0xFF) << 24);
}

}  // namespace demogen
