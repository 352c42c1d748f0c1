#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The content tables of the generators: one entry a line, columns separated by tabs; empty lines
// and lines starting with '#' are notes.
namespace demogen {

struct TableRow {
    int32_t lineNumber = 0;
    std::vector<std::string> columns;
};

// The rows of the table file, or none when it cannot be read.
std::optional<std::vector<TableRow>> readTable(const std::string& path);

// The text cut at every separator (an empty text gives one empty part).
std::vector<std::string> splitText(const std::string& text, char separator);

// A whole decimal number, optionally signed; none for anything else.
std::optional<int32_t> parseInteger(const std::string& text);
// A whole decimal number with an optional fraction, read without the C locale.
std::optional<double> parseDecimal(const std::string& text);
// "WxH" with both at least 1.
std::optional<std::pair<int32_t, int32_t>> parseSize(const std::string& text);
// "rrggbb" or "rrggbbaa" in hexadecimal, as R, G, B, A bytes packed red lowest.
std::optional<uint32_t> parseColour(const std::string& text);

}  // namespace demogen
