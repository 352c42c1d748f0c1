/*
 * Checks that reading the rules XML fills the global ability list afresh each time, in document
 * order and with each index equal to its place.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "game/app/rules/GameRules.h"

namespace {

using AbilityRules = RulesFixture;

TEST_F(AbilityRules, RulesReadAgainHoldEachAbilityOnceAtItsPlace) {
    const std::string rules =
            R"(<r><abilities><fast_run available_level="2"/><fast_work/><drop_resources/></abilities></r>)";
    ReadRules(rules);
    // The second reading must replace the first: appending would leave six abilities instead of
    // three.
    ReadRules(rules);
    std::vector<std::string> names;
    std::vector<int32_t> indices;
    for (const Lark::CAbilitySettings& ability : Lark::gAbilities) {
        names.push_back(ability.name);
        indices.push_back(ability.index);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"fast_run", "fast_work", "drop_resources"}));
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2}));
    // Rules without abilities offer none.
    ReadRules("<r/>");
    EXPECT_TRUE(Lark::gAbilities.empty());
}

}  // namespace
