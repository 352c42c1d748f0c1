/*
 * Turns one integer or one double into the pieces of a printf field: a sign or base prefix, a
 * count of zeros and the digits. Both Write methods return views into the writer's own buffers or
 * into literals, so the writer must outlive its result, and a second Write on the same writer
 * overwrites the first. Padding to the field width is left to the caller, which learns from
 * zeroPadAllowed whether the '0' flag still counts.
 */
#include "framework/core/FormatNumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Lark::FormatNumbers {

namespace {

// Shifting a 64-bit value by 64 is undefined, hence the separate case. Mask(8) is 0xFF.
uint64_t Mask(int bits) {
    return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
}

int64_t SignExtend(uint64_t raw, int bits) {
    if (bits >= 64) {
        return static_cast<int64_t>(raw);
    }
    const uint64_t value = raw & Mask(bits);
    const uint64_t signBit = uint64_t{1} << (bits - 1);
    // Flipping the sign bit and then subtracting it spreads it upwards: with 8 bits, 0xFF becomes
    // 0x7F and then -1, while 0x05 becomes 0x85 and then 5 again.
    return static_cast<int64_t>((value ^ signBit) - signBit);
}

std::string_view SignOf(const FormatDirective& directive, bool negative, std::array<char, 2>& sign) {
    if (negative) {
        sign[0] = '-';
    } else if (directive.plusSign) {
        sign[0] = '+';
    } else if (directive.blankSign) {
        sign[0] = ' ';
    } else {
        return {};
    }
    return {sign.data(), 1};
}

// The digits are written backwards from the end of the buffer.
std::string_view Digits(uint64_t value, unsigned base, bool upper, std::array<char, 32>& buffer) {
    const char* const alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    size_t start = buffer.size();
    // The body runs once even for 0, which gives "0". The longest result, 64 bits in octal, takes
    // 22 of the 32 places.
    do {
        buffer[--start] = alphabet[value % base];
        value /= base;
    } while (value != 0);
    return {buffer.data() + start, buffer.size() - start};
}

// Inserts a decimal point after the first digit (an alternate form of e and g).
size_t InsertPointAfterFirstDigit(char* text, size_t length) {
    // The ranges overlap, so memcpy would not do. The buffer needs one free place behind the text:
    // "1e+20" becomes "1.e+20".
    std::memmove(text + 2, text + 1, length - 1);
    text[1] = '.';
    return length + 1;
}

int ExponentOf(const char* text, size_t length) {
    const char* const e = static_cast<const char*>(std::memchr(text, 'e', length));
    int exponent = 0;
    // from_chars accepts a minus but no plus, so the plus is stepped over: "1e+05" gives 5 and
    // "1e-05" gives -5.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), text + length, exponent);
    return exponent;
}

}  // namespace

NumberText IntegerWriter::Write(const FormatDirective& directive, uint64_t raw, int bits, bool pointer) {
    NumberText text;
    // hh or h overrides the argument's own width: 300 under hh is cut to 44.
    const int width = directive.lengthBits != 0 ? directive.lengthBits : bits;
    const char conversion = pointer ? 'x' : directive.conversion;
    bool negative = false;
    uint64_t magnitude = raw & Mask(width);
    if (conversion == 'd' || conversion == 'i') {
        const int64_t value = SignExtend(raw, width);
        negative = value < 0;
        // Negating in unsigned arithmetic stays defined for the most negative value, whose
        // magnitude does not fit int64_t.
        magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        text.prefix = SignOf(directive, negative, sign);
    }
    const unsigned base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
    // Zero with precision 0 has no digits, but a sign asked for remains: "%+.0d" of 0 gives "+".
    if (directive.precision == 0 && magnitude == 0) {
        text.body = {};
    } else {
        text.body = Digits(magnitude, base, conversion == 'X', digits);
    }
    if (directive.precision > 0 && static_cast<size_t>(directive.precision) > text.body.size()) {
        text.zeros = static_cast<size_t>(directive.precision) - text.body.size();
    }
    if (pointer || directive.alternate) {
        // Octal needs one leading 0, added only if neither the precision nor the digits bring it:
        // 8 becomes "010", and 0 stays "0".
        if (base == 8 && text.zeros == 0 && (text.body.empty() || text.body[0] != '0')) {
            text.zeros = 1;
        } else if (base == 16 && magnitude != 0) {
            text.prefix = conversion == 'X' ? "0X" : "0x";
        }
    }
    text.zeroPadAllowed = directive.precision < 0;
    return text;
}

char* FloatingWriter::Reserve(size_t size) {
    // The local array serves precisions up to 192 (192 + 320 = 512); only larger ones allocate.
    if (size <= local.size()) {
        return local.data();
    }
    heap.resize(size);
    return heap.data();
}

NumberText FloatingWriter::Write(const FormatDirective& directive, double value) {
    NumberText text;
    // signbit also sees the minus of -0.0, which a comparison with 0 would miss.
    text.prefix = SignOf(directive, std::signbit(value), sign);
    const bool upper = directive.conversion == 'F' || directive.conversion == 'E' || directive.conversion == 'G';
    if (!std::isfinite(value)) {
        text.body = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        text.zeroPadAllowed = false;
        return text;
    }
    const double magnitude = std::fabs(value);
    // Setting this bit turns an ASCII capital into its small letter, so each pair such as F and f
    // shares one branch.
    const char kind = static_cast<char>(directive.conversion | 0x20);
    const int precision = directive.precision < 0 ? 6 : directive.precision;
    // 309 integer digits, a point, an exponent and the alternate form's extra point at most.
    const size_t capacity = static_cast<size_t>(precision) + 320;
    char* const buffer = Reserve(capacity);
    char* const end = buffer + capacity - 1;  // one place kept for an inserted point
    size_t length = 0;
    if (kind == 'f') {
        length = static_cast<size_t>(std::to_chars(buffer, end, magnitude, std::chars_format::fixed, precision).ptr -
                                     buffer);
        if (directive.alternate && precision == 0) {
            buffer[length++] = '.';
        }
    } else if (kind == 'e') {
        length = static_cast<size_t>(
                std::to_chars(buffer, end, magnitude, std::chars_format::scientific, precision).ptr - buffer);
        if (directive.alternate && precision == 0) {
            length = InsertPointAfterFirstDigit(buffer, length);
        }
    } else if (!directive.alternate) {
        length = static_cast<size_t>(
                std::to_chars(buffer, end, magnitude, std::chars_format::general, precision == 0 ? 1 : precision).ptr -
                buffer);
    } else {
        // %#g keeps its trailing zeros and its point, so it is built from %e and %f as the C
        // standard defines it.
        const int significant = precision == 0 ? 1 : precision;
        // This first attempt finds the exponent after rounding: 99.9 with 2 significant digits
        // becomes "1.0e+02", so its exponent is 2, not 1, and the text stays in this form.
        length = static_cast<size_t>(
                std::to_chars(buffer, end, magnitude, std::chars_format::scientific, significant - 1).ptr - buffer);
        const int exponent = ExponentOf(buffer, length);
        if (exponent < significant && exponent >= -4) {
            // The decimals are what the integer digits leave over: 0.5 with 6 significant digits
            // has exponent -1 and gets 6 decimals, "0.500000".
            length = static_cast<size_t>(
                    std::to_chars(buffer, end, magnitude, std::chars_format::fixed, significant - 1 - exponent).ptr -
                    buffer);
            // No decimals were left, so the point is missing: 123456 with 6 digits becomes
            // "123456.".
            if (std::memchr(buffer, '.', length) == nullptr) {
                buffer[length++] = '.';
            }
        } else if (significant == 1) {
            length = InsertPointAfterFirstDigit(buffer, length);
        }
    }
    if (upper) {
        for (size_t i = 0; i < length; ++i) {
            if (buffer[i] == 'e') {
                buffer[i] = 'E';
            }
        }
    }
    text.body = {buffer, length};
    return text;
}

}  // namespace Lark::FormatNumbers
