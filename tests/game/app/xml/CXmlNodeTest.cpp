/*
 * Builds small node trees in memory and checks lookups by index and by name, then reads attribute
 * text as bool, int, rectangle and string. Failed node lookups give null, while the typed readers
 * fall back to false, 0, an empty string or an empty rectangle. Callers therefore check pointers
 * in the first case and get a usable value in the second.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlAttributes.h"

using Lark::CXmlNode;

namespace {

TEST(CXmlNode, LooksUpByIndexAndName) {
    CXmlNode root("root");
    EXPECT_EQ(root.GetChild(0), nullptr);
    EXPECT_EQ(root.GetAttribute(0), nullptr);
    CXmlNode* const first = root.AddChild("item");
    // A ready-made node can be handed over as well. The tree takes ownership, so the returned
    // pointer is for use and not for deletion.
    CXmlNode* const second = root.AddChild(std::make_unique<CXmlNode>("item"));
    root.AddChild("Other");
    EXPECT_EQ(root.GetChild(-1), nullptr);
    EXPECT_EQ(root.GetChild(0), first);
    EXPECT_EQ(root.GetChild(1), second);
    EXPECT_EQ(root.GetChild(3), nullptr);
    EXPECT_EQ(second->GetParent(), &root);
    // Names need not be unique. The first match in insertion order wins, and case matters, so
    // "other" does not find "Other".
    EXPECT_EQ(root.FindChild("item"), first);
    EXPECT_EQ(root.FindChild("other"), nullptr);
    EXPECT_EQ(root.FindChild(nullptr), nullptr);

    root.SetAttribute("a", "1");
    // Setting a name again appends a second attribute instead of replacing the first, and lookup
    // by name still finds the older value "1".
    root.SetAttribute("a", "2");
    EXPECT_EQ(root.GetAttributeCount(), 2);
    EXPECT_EQ(root.FindAttribute("a")->value, "1");
    EXPECT_EQ(root.GetAttribute(1)->value, "2");
    EXPECT_EQ(root.GetAttribute(2), nullptr);
    EXPECT_EQ(root.FindAttribute(nullptr), nullptr);
}

// Numbers are read from the front: leading spaces are skipped and trailing text is ignored, so "
// -7px" is -7. A value too large for the type stops at 2147483647. The bool is true when that
// number is not zero. A rectangle needs exactly four numbers; three or five give an empty one.
TEST(GameXmlAttributes, ReadValuesAsNumbersAndWords) {
    struct Case {
        std::string value;
        bool asBool;
        int32_t asInt;
        Lark::Rect asRect;
    };
    const std::vector<Case> cases = {
            {"2", true, 2, {}},
            {"x", false, 0, {}},
            {"  -7px", true, -7, {}},
            {"0", false, 0, {}},
            {"10 20 30", true, 10, {}},
            {"10 20 30 40", true, 10, {10, 20, 30, 40}},
            {"10 20 30 40 50", true, 10, {}},
            {"99999999999", true, 2147483647, {}},
    };
    for (const Case& c : cases) {
        CXmlNode node("n");
        node.SetAttribute("v", c.value);
        EXPECT_EQ(Lark::GetBoolAttribute(node, "v"), c.asBool) << c.value;
        EXPECT_EQ(Lark::GetIntAttribute(node, "v"), c.asInt) << c.value;
        EXPECT_EQ(Lark::GetRectAttribute(node, "v"), c.asRect) << c.value;
        EXPECT_EQ(Lark::GetStringAttribute(node, "v"), c.value);
    }
    const CXmlNode empty("n");
    EXPECT_FALSE(Lark::GetBoolAttribute(empty, "v"));
    EXPECT_EQ(Lark::GetIntAttribute(empty, "v"), 0);
    EXPECT_EQ(Lark::GetStringAttribute(empty, "v"), "");
    EXPECT_EQ(Lark::GetRectAttribute(empty, "v"), Lark::Rect{});
}

}  // namespace
