/*
 * Checks that a template has its plain number directives replaced in order by the given numbers
 * while other text survives. The cases cover too few and too many numbers, doubled percent signs,
 * foreign directives and the limits of 32-bit integers.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/text/NumberTemplate.h"

namespace {

TEST(NumberTemplate, FillsOnlyNumberDirectives) {
    struct Case {
        std::u16string text;
        std::vector<int32_t> numbers;
        std::u16string filled;
    };
    const std::vector<Case> cases = {
            {u"Build %i farms: %i/%i", {2, 1, 2}, u"Build 2 farms: 1/2"},
            {u"%d and %i", {-7, 12}, u"-7 and 12"},
            // Too few numbers: the rest read 0.
            {u"Collect %i wood: %i/%i", {30}, u"Collect 30 wood: 0/0"},
            {u"%i", {}, u"0"},
            // Extra numbers are left over.
            {u"Done", {1, 2}, u"Done"},
            // Sequences a data line may hold by mistake are shown, never read as directives.
            {u"%s %n %i", {5}, u"%s %n 5"},
            {u"%x%c%5i%.2i", {9}, u"%x%c%5i%.2i"},
            {u"100%% sure: %i%%", {40}, u"100% sure: 40%"},
            {u"%%i", {3}, u"%i"},
            {u"ends with %", {1}, u"ends with %"},
            {u"%", {}, u"%"},
            {u"", {1}, u""},
            {u"\u00e9t\u00e9 %i", {2147483647}, u"\u00e9t\u00e9 2147483647"},
            {u"%i", {-2147483647 - 1}, u"-2147483648"},
    };
    for (size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        // The index names the failing case, as a UTF-16 text does not stream readably into the
        // message.
        EXPECT_EQ(Lark::FillNumberTemplate(c.text, c.numbers), c.filled) << "case " << index;
    }
    // The numbers can also be passed as a braced list straight in the call.
    EXPECT_EQ(Lark::FillNumberTemplate(u"%i/%i", {4, 5}), u"4/5");
}

}  // namespace
