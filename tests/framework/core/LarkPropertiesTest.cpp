/*
 * Exercises the in-memory property store through its setters, getters and Has queries. The store
 * keeps one table per value type, so an id is looked up only among values of the type asked for. A
 * getter that misses returns a default and logs a warning, unless the caller passes a default of
 * its own. The tests build their own stores and share no state.
 */
#include <string>

#include <gtest/gtest.h>

#include "framework/core/LarkProperties.h"
#include "support/CapturingLogSink.h"

TEST(LarkProperties, TablesAreSeparate) {
    Lark::LarkProperties store;
    store.SetInteger(u"x", 5);
    // The integer 5 is not converted: a miss in the double table gives 0.0 even though the id
    // exists in another table.
    EXPECT_EQ(store.GetDouble(u"x"), 0.0);
    EXPECT_TRUE(store.HasInteger(u"x"));
    EXPECT_FALSE(store.HasDouble(u"x"));
    EXPECT_FALSE(store.HasBoolean(u"x") || store.HasString(u"x") || store.HasStringVector(u"x"));

    store.SetBoolean(u"x", true);
    store.SetString(u"x", u"text");
    store.SetStringVector(u"x", {u"a", u"b"});
    store.SetDouble(u"x", 2.5);
    EXPECT_EQ(store.GetInteger(u"x"), 5);
    EXPECT_TRUE(store.GetBoolean(u"x"));
    EXPECT_EQ(store.GetString(u"x"), u"text");
    EXPECT_EQ(store.GetStringVector(u"x"), (Lark::LarkProperties::StringVector{u"a", u"b"}));
    EXPECT_EQ(store.GetDouble(u"x"), 2.5);
}

TEST(LarkProperties, LaterValuesReplaceAndIdsAreExact) {
    Lark::LarkProperties store;
    store.SetInteger(u"count", 1);
    store.SetInteger(u"count", 2);
    store.SetStringVector(u"list", {u"a", u"b", u"c"});
    // The shorter list takes the place of the longer one, leaving one element and not four.
    store.SetStringVector(u"list", {u"d"});
    store.SetString(u"Hero", u"upper");
    store.SetString(u"hero", u"lower");
    EXPECT_EQ(store.GetInteger(u"count"), 2);
    EXPECT_EQ(store.GetStringVector(u"list"), Lark::LarkProperties::StringVector{u"d"});
    EXPECT_EQ(store.GetString(u"Hero"), u"upper");
    EXPECT_EQ(store.GetString(u"hero"), u"lower");
    EXPECT_FALSE(store.HasString(u"HERO"));
    // Ids that differ only in case are separate entries, and the failed HasString query above adds
    // none.
    EXPECT_EQ(store.Strings().size(), 2u);
}

TEST(LarkProperties, DefaultsAreSilentAndAddNothing) {
    CapturingLogSink log;
    const Lark::LarkProperties store;
    EXPECT_EQ(store.GetIntegerOr(u"missing", 7), 7);
    EXPECT_TRUE(store.GetBooleanOr(u"missing", true));
    EXPECT_EQ(store.GetDoubleOr(u"missing", 1.5), 1.5);
    EXPECT_EQ(store.GetStringOr(u"missing", u"fallback"), u"fallback");
    EXPECT_FALSE(store.HasInteger(u"missing"));
    // A miss with a default from the caller is an expected one, so nothing may be logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST(LarkProperties, MissesWithoutADefaultAreWarnedAbout) {
    CapturingLogSink log;
    const Lark::LarkProperties store;
    EXPECT_FALSE(store.GetBoolean(u"full"));
    EXPECT_EQ(store.GetInteger(u"width"), 0);
    EXPECT_EQ(store.GetDouble(u"scale"), 0.0);
    EXPECT_EQ(store.GetString(u"title"), u"");
    EXPECT_TRUE(store.GetStringVector(u"names").empty());
    // The lines are compared in call order, one per miss. The vector message has its own wording,
    // without "Variable".
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                   "Warning: full Boolean Variable not found. {Default = false;}",
                                   "Warning: width Integer Variable not found. {Default = 0;}",
                                   "Warning: scale Double Variable not found. {Default = 0.0;}",
                                   "Warning: title String Variable not found. {Default = ;}",
                                   "Warning: names String Vector not found. Default = {}",
                           }));
}

TEST(LarkProperties, ClearEmptiesEveryTable) {
    Lark::LarkProperties store;
    store.SetBoolean(u"a", true);
    store.SetInteger(u"a", 1);
    store.SetDouble(u"a", 1);
    store.SetString(u"a", u"1");
    // An empty vector is still an entry, so Clear has something to remove from this table too.
    store.SetStringVector(u"a", {});
    store.Clear();
    EXPECT_FALSE(store.HasBoolean(u"a") || store.HasInteger(u"a") || store.HasDouble(u"a") || store.HasString(u"a") ||
                 store.HasStringVector(u"a"));
}
