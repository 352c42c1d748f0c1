/*
 * Runs Lark::ParseInt and Lark::ParseDouble over tables of texts and compares both the returned
 * flag and the number left in the output argument. The rows are tried as 16-bit text and again
 * narrowed through Lark::NarrowString, so both overloads are held to the same results. In the
 * tables the output starts at a value that no row expects, which shows that a refused text still
 * writes zero.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/LarkNumbers.h"
#include "framework/core/LarkStrings.h"

namespace {

struct IntCase {
    std::u16string text;
    bool ok;
    int value;
};

TEST(LarkNumbers, ParseIntTable) {
    // Digits wrap modulo 2^32 instead of failing: 4294967297 is 2^32 + 1 and gives 1, and
    // 0xffffffff gives -1. A lone sign or prefix counts as zero, while a sign before a full 0x
    // prefix is refused.
    const IntCase cases[] = {
            {u"0", true, 0},
            {u"42", true, 42},
            {u"-42", true, -42},
            {u"007", true, 7},
            {u"0x1F", true, 31},
            {u"0X1f", true, 31},
            {u"0xffffffff", true, -1},
            {u"0x7FFFFFFF", true, std::numeric_limits<int>::max()},
            {u"2147483647", true, std::numeric_limits<int>::max()},
            {u"-2147483648", true, std::numeric_limits<int>::min()},
            {u"2147483648", true, std::numeric_limits<int>::min()},
            {u"4294967297", true, 1},
            {u"99999999999999999999", true, 1661992959},
            {u"0x", true, 0},
            {u"-", true, 0},
            {u"-x5", true, -5},
            {u"", false, 0},
            {u"12a", false, 0},
            {u"x5", false, 0},
            {u"-0x10", false, 0},
            {u"1x5", false, 0},
            {u"0xx5", false, 0},
            {u"0x1g", false, 0},
            {u"ff", false, 0},
            {u"+5", false, 0},
            {u" 5", false, 0},
            {u"5 ", false, 0},
            {u"1.0", false, 0},
            {u"--1", false, 0},
            {u"\uff11", false, 0},
    };
    for (const IntCase& c : cases) {
        int value = 12345;
        EXPECT_EQ(Lark::ParseInt(c.text, value), c.ok) << Lark::NarrowString(c.text);
        EXPECT_EQ(value, c.value) << Lark::NarrowString(c.text);
        int narrowValue = 12345;
        const std::string narrow = Lark::NarrowString(c.text);
        // A text that narrows to nothing would only repeat the empty row, so the narrow overload
        // is not run for it.
        if (!narrow.empty() || c.text.empty()) {
            EXPECT_EQ(Lark::ParseInt(narrow, narrowValue), c.ok) << narrow;
            EXPECT_EQ(narrowValue, c.value) << narrow;
        }
    }
}

// The fraction is built digit by digit with a falling factor, so it is compared with the value
// the same rule gives rather than with the nearest double.
double ByFractionRule(double whole, std::initializer_list<int> fraction) {
    double value = whole;
    double scale = 0.1;
    // For {1, 4} after 3 this adds 1 * 0.1 and then 4 * 0.01. The order matters, because the
    // doubles are compared exactly and another order could round differently.
    for (const int digit : fraction) {
        value += digit * scale;
        scale /= 10.0;
    }
    return value;
}

struct DoubleCase {
    std::u16string text;
    bool ok;
    double value;
};

TEST(LarkNumbers, ParseDoubleTable) {
    // A point needs no digit on either side, exponents are refused, and 1.5e3 yields 0.0 rather
    // than 1.5.
    const DoubleCase cases[] = {
            {u"0", true, 0.0},
            {u"12", true, 12.0},
            {u".5", true, 0.5},
            {u"1.", true, 1.0},
            {u"-2.25", true, -2.25},
            {u"0.3", true, ByFractionRule(0.0, {3})},
            {u"3.14159", true, ByFractionRule(3.0, {1, 4, 1, 5, 9})},
            {u"-0.001", true, -ByFractionRule(0.0, {0, 0, 1})},
            {u"-", true, 0.0},
            {u".", true, 0.0},
            {u"", false, 0.0},
            {u"1e3", false, 0.0},
            {u"1.5e3", false, 0.0},
            {u"+1", false, 0.0},
            {u"1.2.3", false, 0.0},
            {u"abc", false, 0.0},
            {u"1,5", false, 0.0},
            {u" 1", false, 0.0},
            {u"0x10", false, 0.0},
    };
    for (const DoubleCase& c : cases) {
        double value = 99.0;
        EXPECT_EQ(Lark::ParseDouble(c.text, value), c.ok) << Lark::NarrowString(c.text);
        EXPECT_EQ(value, c.value) << Lark::NarrowString(c.text);
        double narrowValue = 99.0;
        EXPECT_EQ(Lark::ParseDouble(Lark::NarrowString(c.text), narrowValue), c.ok);
        EXPECT_EQ(narrowValue, c.value);
    }
}

TEST(LarkNumbers, ParseDoubleOfHugeDigitRunsDoesNotFail) {
    double value = 0.0;
    // Four hundred nines are far beyond the largest double, about 1.8e308, so the value overflows
    // to infinity and the parse still reports success.
    EXPECT_TRUE(Lark::ParseDouble(std::u16string(400, u'9'), value));
    EXPECT_EQ(value, std::numeric_limits<double>::infinity());
}

}  // namespace
