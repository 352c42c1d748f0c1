#include "framework/core/ScanNumbers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace Lark {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The text after leading white space, its sign taken off.
std::u16string_view SkipBlanksAndSign(std::u16string_view text, bool& negative) {
    size_t position = 0;
    while (position < text.size() && IsBlank(text[position])) {
        ++position;
    }
    negative = false;
    if (position < text.size() && (text[position] == u'-' || text[position] == u'+')) {
        negative = text[position] == u'-';
        ++position;
    }
    return text.substr(position);
}

}  // namespace

bool ScanInt(std::u16string_view text, int32_t& value) {
    bool negative = false;
    const std::u16string_view digits = SkipBlanksAndSign(text, negative);
    if (digits.empty() || !IsDigit(digits.front())) {
        return false;
    }
    // Magnitudes are summed up to just beyond the int range, so that the loop cannot overflow.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (size_t i = 0; i < digits.size() && IsDigit(digits[i]); ++i) {
        magnitude = std::min(magnitude * 10 + (digits[i] - u'0'), kLimit);
    }
    const int64_t signedValue = negative ? -magnitude : std::min<int64_t>(magnitude, kLimit - 1);
    value = static_cast<int32_t>(signedValue);
    return true;
}

bool ScanFloat(std::u16string_view text, double& value) {
    bool negative = false;
    const std::u16string_view rest = SkipBlanksAndSign(text, negative);
    // Only the characters a decimal number can hold go to the converter; any other ends it.
    std::string ascii;
    for (const char16_t c : rest) {
        if (!IsDigit(c) && c != u'.' && c != u'e' && c != u'E' && c != u'-' && c != u'+') {
            break;
        }
        ascii.push_back(static_cast<char>(c));
    }
    if (ascii.empty() || ascii.front() == '-' || ascii.front() == '+') {
        return false;
    }
    double parsed = 0;
    const std::from_chars_result result =
            std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed, std::chars_format::general);
    if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

}  // namespace Lark
