#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The pieces of one formatted number, for the formatter in LarkFormat.cpp.
namespace Lark::FormatNumbers {

// One directive as read from the format.
struct FormatDirective {
    bool leftAlign = false;
    bool plusSign = false;
    bool blankSign = false;
    bool zeroPad = false;
    bool alternate = false;
    size_t width = 0;
    int precision = -1;  // -1: none given
    int lengthBits = 0;  // 8 or 16 after hh or h, else 0
    char conversion = 0;
};

// A number laid out as printf lays it out, before padding to the width: sign or prefix, zeros
// asked for by the precision, then the digits. All of it is ASCII.
struct NumberText {
    std::string_view prefix;
    size_t zeros = 0;
    std::string_view body;
    // False where the '0' flag pads with blanks instead (a precision was given to an integer,
    // or the value is infinite or not a number).
    bool zeroPadAllowed = true;
};

// Writes an integer for d i u o x X, or p when pointer is set. raw holds the argument's bits
// and bits its width (32 or 64).
class IntegerWriter {
public:
    NumberText Write(const FormatDirective& directive, uint64_t raw, int bits, bool pointer);

private:
    std::array<char, 2> sign{};
    std::array<char, 32> digits;
};

// Writes a floating-point value for f F e E g G.
class FloatingWriter {
public:
    NumberText Write(const FormatDirective& directive, double value);

private:
    // Room for the longest text of a double at the given precision.
    char* Reserve(size_t size);

    std::array<char, 2> sign{};
    std::array<char, 512> local;
    std::string heap;
};

}  // namespace Lark::FormatNumbers
