/*
 * Compares Lark::Format, narrow and wide, with the C library's printf family, and pins the results
 * where Lark goes its own way. ExpectLikeC carries the comparison: it builds the expected text
 * with CFormat, or with StandardAlternateG for the %#g forms, and checks both formatters against
 * it. The later tests use literal results for mixed text, arguments of the wrong kind, missing
 * arguments and the output limit, for which C offers no usable reference.
 */
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
template <typename... T>
std::string CFormat(const char* format, T... values) {
    // The first pass just measures and the second writes. The size passed to the second is one
    // larger because snprintf also stores a terminator, which goes into the string's own closing
    // null.
    const int size = std::snprintf(nullptr, 0, format, values...);
    std::string text(static_cast<size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

// Lets a caller hand over a '*' width or precision together with its value. This overload is more
// specialised than the one above, so a pair picks it and is unpacked into two arguments.
template <typename A, typename B>
std::string CFormat(const char* format, std::pair<A, B> values) {
    return CFormat(format, values.first, values.second);
}
#pragma GCC diagnostic pop

// %#g as the C standard defines it, through %e and %f. glibc's own %#g drops the kept zeros
// when rounding carries into the next power of ten ("%#g" of 999999.5 gives "1.e+06" instead
// of "1.00000e+06"), so the rule is the reference for this form. Takes "%#[width][.precision]g".
std::string StandardAlternateG(const char* format, double value) {
    // Steps over "%#"; each strtol then leaves the cursor on the first character that it did not
    // use.
    const char* cursor = format + 2;
    const int width = static_cast<int>(std::strtol(cursor, const_cast<char**>(&cursor), 10));
    int precision = 6;
    if (*cursor == '.') {
        precision = static_cast<int>(std::strtol(cursor + 1, const_cast<char**>(&cursor), 10));
    }
    const bool upper = *cursor == 'G';
    // Infinities and NaN have no digits or exponent to work from, so the C library formats them
    // directly.
    if (!std::isfinite(value)) {
        return CFormat(format, value);
    }
    // The C rule treats a precision of 0 as one significant digit.
    const int significant = precision == 0 ? 1 : precision;
    // The exponent has to be taken after rounding. For 999999.5 with six digits, this gives
    // 1.00000e+06, so the exponent is 6 and not 5; as 6 is not below 6, the scientific form is
    // chosen.
    const std::string scientific = CFormat("%.*e", std::make_pair(significant - 1, value));
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // In the fixed form the digits before the point use up part of the precision: 1.5 has exponent
    // 0, so 6 - 1 - 0 = 5 decimals give 1.50000. The '#' keeps the trailing zeros.
    std::string body = exponent < significant && exponent >= -4
                               ? CFormat("%#.*f", std::make_pair(significant - 1 - exponent, value))
                               : CFormat("%#.*e", std::make_pair(significant - 1, value));
    if (upper) {
        for (char& c : body) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    // The width is applied last and pads with spaces on the left, so formats with a '-' or '0'
    // flag do not belong here.
    return CFormat("%*s", std::make_pair(width, body.c_str()));
}

// Accepts formats where '#' comes first and nothing trails the directive; a closing '|' would not
// be understood by the reference above.
bool IsAlternateG(const char* format) {
    return format[1] == '#' && std::strpbrk(format, "gG") != nullptr && std::strchr(format, '|') == nullptr;
}

// Formats with the narrow and the wide formatter and checks both against the C library.
template <typename T>
void ExpectLikeC(const char* format, T value) {
    std::string expected;
    // Decided at compile time, because StandardAlternateG takes a double and the call would not
    // compile for pointer arguments.
    if constexpr (std::is_floating_point_v<T>) {
        expected = IsAlternateG(format) ? StandardAlternateG(format, value) : CFormat(format, value);
    } else {
        expected = CFormat(format, value);
    }
    EXPECT_EQ(Lark::Format(format, value), expected) << "format " << format;
    EXPECT_EQ(Lark::Format(Lark::WidenString(format), value), Lark::WidenString(expected)) << "format " << format;
}

TEST(LarkFormat, IntegersLikeTheCLibrary) {
    const char* const formats[] = {
            "%d",     "%i",   "%5d",   "%-5d|", "%05d", "%+d",  "% d", "%+05d", "%.3d", "%8.3d", "%-8.3d|",
            "%08.3d", "%.0d", "%+.0d", "%u",    "%x",   "%X",   "%#x", "%#X",   "%08x", "%#08x", "%#10x",
            "%o",     "%#o",  "%#.0o", "%#5o",  "%hd",  "%hhd", "%hx", "%hhu",  "%ld",  "%lld",  "%zd",
    };
    const int values[] = {0, 1, -1, 7, 42, -42, 255, 256, 65535, 65536, -65536, INT_MAX, INT_MIN};
    for (const char* format : formats) {
        for (const int value : values) {
            // With these length modifiers the C library reads a wider argument than an int. One
            // long serves %ld, %lld and %zd alike, which relies on the three types having the same
            // size.
            if (std::strchr(format, 'l') != nullptr || std::strchr(format, 'z') != nullptr) {
                ExpectLikeC(format, static_cast<long>(value));
            } else {
                ExpectLikeC(format, value);
            }
        }
    }
}

TEST(LarkFormat, WideIntegerTypesLikeTheCLibrary) {
    for (const long long value : {LLONG_MIN, LLONG_MAX, -1LL, 0LL, 1LL << 40}) {
        for (const char* format : {"%lld", "%llx", "%llu", "%#llo", "%25lld", "%-+25lld|"}) {
            ExpectLikeC(format, value);
        }
    }
    // Signed directives are tried on unsigned values too: 4294967295 under %d has to come out as
    // -1, as it does in C.
    for (const unsigned value : {0u, 1u, 2147483648u, 4294967295u}) {
        for (const char* format : {"%u", "%x", "%d", "%+d", "%#X"}) {
            ExpectLikeC(format, value);
        }
    }
    for (const unsigned long long value : {0ULL, ULLONG_MAX, 1ULL << 63}) {
        for (const char* format : {"%llu", "%llx", "%lld"}) {
            ExpectLikeC(format, value);
        }
    }
}

const char* const kFloatingFormats[] = {
        "%f",     "%.0f", "%.1f", "%.2f",  "%.10f",   "%10.3f", "%-10.3f|", "%+f",   "% f",    "%010.2f", "%#.0f",
        "%F",     "%e",   "%.0e", "%#.0e", "%.3e",    "%E",     "%12.4e",   "%+e",   "%-14e|", "%g",      "%.0g",
        "%.1g",   "%.2g", "%.3g", "%.10g", "%.17g",   "%#g",    "%#.3g",    "%#.0g", "%#.1g",  "%G",      "%10g",
        "%-10g|", "%+g",  "% g",  "%010g", "%#10.4G", "%.30f",  "%.25e",    "%.40g",
};

TEST(LarkFormat, FloatingPointLikeTheCLibrary) {
    // Chosen for the edges: 0.5 and 2.5 are exact ties under %.0f, 99999.5 and 999999.5 can carry
    // into the next power of ten, and 0.0001 and 1e-5 lie on either side of the point where %g
    // changes to the scientific form. Negative zero, the smallest denormal, infinities and NaNs
    // complete the range.
    const double values[] = {
            0.0,
            -0.0,
            1.0,
            -1.0,
            0.5,
            1.5,
            2.5,
            0.125,
            0.1,
            1.0 / 3.0,
            2.0 / 3.0,
            123.456,
            -123.456,
            1e-5,
            1.5e-5,
            0.0001,
            0.00012345,
            9.9999,
            9.5,
            99999.5,
            999999.5,
            1e15,
            123456789.0,
            1e21,
            1e100,
            std::numeric_limits<double>::max(),
            std::numeric_limits<double>::denorm_min(),
            std::numeric_limits<double>::min(),
            std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::quiet_NaN(),
    };
    for (const char* format : kFloatingFormats) {
        for (const double value : values) {
            ExpectLikeC(format, value);
        }
    }
}

TEST(LarkFormat, RandomDoublesLikeTheCLibrary) {
    // The fixed seed makes every run use the same bit patterns, so a failure can be repeated.
    std::mt19937_64 bits(20240611u);
    std::uniform_real_distribution<double> plain(-1e6, 1e6);
    for (int i = 0; i < 3000; ++i) {
        double value = 0.0;
        // Even turns take 64 random bits as a double, which reaches extreme exponents and may give
        // NaN; odd turns stay within a million of zero, where the fixed forms have ordinary
        // lengths.
        if (i % 2 == 0) {
            const uint64_t pattern = bits();
            std::memcpy(&value, &pattern, sizeof value);
        } else {
            value = plain(bits);
        }
        for (const char* format : {"%f", "%.3f", "%e", "%.12e", "%g", "%.3g", "%.17g", "%#.5g"}) {
            ExpectLikeC(format, value);
        }
    }
}

TEST(LarkFormat, LongPrecisionsLikeTheCLibrary) {
    // Forces far more digits than a double needs to be told apart: 1e308 under %.400f has 309
    // digits before the point and 400 after it.
    for (const double value : {1e-300, 1.0 / 3.0, 5e-324, 1e308}) {
        ExpectLikeC("%.400f", value);
        ExpectLikeC("%.1000e", value);
        ExpectLikeC("%.800g", value);
        ExpectLikeC("%#.800g", value);
    }
}

TEST(LarkFormat, FloatArgumentsArePromoted) {
    ExpectLikeC("%f", 1.1f);
    // Shows the float's own error once it is widened to double: nine digits give 0.100000001, not
    // 0.1.
    ExpectLikeC("%.9g", 0.1f);
}

TEST(LarkFormat, CharactersTextAndPointersLikeTheCLibrary) {
    for (const char* format : {"%c", "%3c", "%-3c|"}) {
        ExpectLikeC(format, 'A');
        // An int under %c is a character code, so 65 must give the same text as 'A'.
        ExpectLikeC(format, 65);
    }
    for (const char* format : {"%s", "%10s", "%-10s|", "%.2s", "%10.2s", "%-10.0s|", "%.100s"}) {
        ExpectLikeC(format, "hello");
        ExpectLikeC(format, "");
    }
    int object = 0;
    for (const char* format : {"%p", "%20p", "%-20p|"}) {
        ExpectLikeC(format, static_cast<void*>(&object));
        ExpectLikeC(format, static_cast<void*>(nullptr));
    }
    EXPECT_EQ(Lark::Format("100%% of %d%%", 5), "100% of 5%");
}

TEST(LarkFormat, WideOutput) {
    EXPECT_EQ(Lark::Format(u"%s=%d", u"x", 5), u"x=5");
    // The inner call pads 60 to three characters, which explains the two spaces before it in the
    // result.
    EXPECT_EQ(Lark::Format(u"%s: %s Hz", u"DrawFPS", Lark::Format(u"%3d", 60)), u"DrawFPS:  60 Hz");
    EXPECT_EQ(Lark::Format(u"\u0436 %c %c %c", u'\u0416', 'z', '\xe9'), u"\u0436 \u0416 z \u00e9");
    // Width counts characters, not encoded bytes: the euro sign is one character and gets three
    // spaces.
    EXPECT_EQ(Lark::Format(u"[%-4s|%4s]", u"\u20ac", u"\u20ac"), u"[\u20ac   |   \u20ac]");
    EXPECT_EQ(Lark::Format(u"%.2f", 3.14159), u"3.14");
}

TEST(LarkFormat, NarrowAndWideTextMix) {
    const std::string narrow = "n\xe9";
    const std::u16string wide = u"w\u00e9";
    // Going from wide to narrow, U+00E9 becomes the single byte E9, and the reverse holds for wide
    // output.
    EXPECT_EQ(Lark::Format("%s/%s", wide, narrow), "w\xe9/n\xe9");
    EXPECT_EQ(Lark::Format(u"%s/%s", wide, narrow), u"w\u00e9/n\u00e9");
    EXPECT_EQ(Lark::Format("%s|%s|%s", std::string_view("abc").substr(1), std::u16string_view(u"xyz").substr(2),
                           static_cast<const char16_t*>(u"p")),
              "bc|z|p");
    char buffer[8] = "buf";
    EXPECT_EQ(Lark::Format("%s %s", buffer, static_cast<char*>(buffer)), "buf buf");
    // Wide text that cannot be narrowed is written as nothing; the width still counts.
    EXPECT_EQ(Lark::Format("[%s]", u"\u0436"), "[]");
    // One character that cannot be narrowed drops the whole text, including the 'a', so all three
    // places are padding.
    EXPECT_EQ(Lark::Format("[%3s]", u"a\u0436"), "[   ]");
    EXPECT_EQ(Lark::Format("[%c]", u'\u0436'), "[]");
    EXPECT_EQ(Lark::Format("[%s]", static_cast<const char*>(nullptr)), "[(null)]");
}

TEST(LarkFormat, ArgumentsOfAnotherKind) {
    enum class Level { Third = 3 };
    // A floating value under %d is cut towards zero, so -2.7 gives -2 and not -3.
    EXPECT_EQ(Lark::Format("%d", 2.7), "2");
    EXPECT_EQ(Lark::Format("%d", -2.7), "-2");
    EXPECT_EQ(Lark::Format("%.2f", 3), "3.00");
    EXPECT_EQ(Lark::Format("%s", 42), "42");
    EXPECT_EQ(Lark::Format("%s", 42u), "42");
    EXPECT_EQ(Lark::Format("%s", 1.5), "1.5");
    EXPECT_EQ(Lark::Format("%5s|", -7), "   -7|");
    EXPECT_EQ(Lark::Format("%s", 'A'), "A");
    EXPECT_EQ(Lark::Format("%d", 'A'), "65");
    // Text stays text under a numeric directive, and the width still applies to it, as the padded
    // "ab" below shows.
    EXPECT_EQ(Lark::Format("%d", "text"), "text");
    EXPECT_EQ(Lark::Format("%6.2f|", "ab"), "    ab|");
    EXPECT_EQ(Lark::Format("%d", true), "1");
    EXPECT_EQ(Lark::Format("%d", Level::Third), "3");
    EXPECT_EQ(Lark::Format("%d", std::numeric_limits<double>::quiet_NaN()), "0");
    // Out of range for any integer type, so the value is held at the largest 64-bit one; a plain
    // cast would be undefined.
    EXPECT_EQ(Lark::Format("%d", 1e300), "9223372036854775807");
}

TEST(LarkFormat, StarWidthAndPrecision) {
    EXPECT_EQ(Lark::Format("%*d|", 5, 42), "   42|");
    EXPECT_EQ(Lark::Format("%-*d|", 5, 42), "42   |");
    // A negative '*' width means left alignment with the width made positive, while a negative '*'
    // precision, below, counts as none given and falls back to six decimals.
    EXPECT_EQ(Lark::Format("%*d|", -5, 42), "42   |");
    EXPECT_EQ(Lark::Format("%.*f", 2, 3.14159), "3.14");
    EXPECT_EQ(Lark::Format("%.*f", -1, 1.0), "1.000000");
    EXPECT_EQ(Lark::Format("%*.*s|", 6, 2, "abcdef"), "    ab|");
}

TEST(LarkFormat, DirectivesWithoutArgumentsAreWrittenAsTheyStand) {
    EXPECT_EQ(Lark::Format("%d %d", 1), "1 %d");
    EXPECT_EQ(Lark::Format("%-5.2f and %s"), "%-5.2f and %s");
    // The '*' would use up the 5 and leave no value for the number, so the whole directive is
    // copied unchanged.
    EXPECT_EQ(Lark::Format("%*d", 5), "%*d");
    EXPECT_EQ(Lark::Format("%d", 1, 2, 3), "1");
    // An unknown directive is copied and takes no argument, which leaves the 4 for the %d after
    // it.
    EXPECT_EQ(Lark::Format("%y %d", 4), "%y 4");
    EXPECT_EQ(Lark::Format("%n", 4), "%n");
    EXPECT_EQ(Lark::Format("end %", 4), "end %");
    EXPECT_EQ(Lark::Format("end %-0", 4), "end %-0");
    EXPECT_EQ(Lark::Format(""), "");
    // "%%" turns into one percent sign, and the unfilled "%s" is then copied, hence "1%%s".
    EXPECT_EQ(Lark::Format(u"%d%%%s", 1), u"1%%s");
}

TEST(LarkFormat, LongOutputComesBackWhole) {
    const std::string text(5000, 'a');
    EXPECT_EQ(Lark::Format("%s", text), text);
    EXPECT_EQ(Lark::Format(u"%s", text), std::u16string(5000, u'a'));
    EXPECT_EQ(Lark::Format("%5000d", 1), std::string(4999, ' ') + "1");
    EXPECT_EQ(Lark::Format(u"%-5000d", 1), u"1" + std::u16string(4999, u' '));
    EXPECT_EQ(Lark::Format(text + "%d", 7), text + "7");
}

TEST(LarkFormat, OutputBeyondTheLimitIsCut) {
    // That is 1310720 characters, the same for narrow and wide output.
    EXPECT_EQ(Lark::kFormatLimit, 160u * 8192u);
    const std::string exact(Lark::kFormatLimit, 'b');
    EXPECT_EQ(Lark::Format("%s", exact), exact);
    EXPECT_EQ(Lark::Format("%s%s", exact, "tail"), exact);
    // The width of 2000000 exceeds the limit, so the result is 'x' and padding, and the 7 at the
    // far end is cut off.
    EXPECT_EQ(Lark::Format("x%*d", 2000000, 7), "x" + std::string(Lark::kFormatLimit - 1, ' '));
    EXPECT_EQ(Lark::Format(u"%.*f", 2000000, 1.0).size(), Lark::kFormatLimit);
    EXPECT_EQ(Lark::Format(u"%0999999999d", 1).size(), Lark::kFormatLimit);
    const std::u16string wide(Lark::kFormatLimit + 3, u'w');
    EXPECT_EQ(Lark::Format(u"%s", wide), wide.substr(0, Lark::kFormatLimit));
}

TEST(LarkFormat, VFormatTakesACapturedList) {
    const std::string name = "x";
    // One list serves both the narrow and the wide call below, so formatting must not use it up.
    const Lark::FormatArg args[] = {name, 3, 0.5};
    EXPECT_EQ(Lark::VFormat("%s%d %.1f", args), "x3 0.5");
    EXPECT_EQ(Lark::VFormat(u"%s%d %.1f", args), u"x3 0.5");
    // With an empty list the directive is copied as it stands, just as when Format is called
    // without arguments.
    EXPECT_EQ(Lark::VFormat("%s", Lark::FormatArgs()), "%s");
}

}  // namespace
