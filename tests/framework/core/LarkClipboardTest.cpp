/*
 * Runs the clipboard functions against a FakeClipboard, whose contents and availability the tests
 * set and inspect.
 */
#include <gtest/gtest.h>

#include "framework/core/LarkClipboard.h"
#include "support/FakeDesktop.h"

namespace {

TEST(LarkClipboard, TextTravelsAsLatin1) {
    FakeClipboard clipboard;
    EXPECT_TRUE(Lark::SetClipboardText(u"caf\u00e9 \u00ff", nullptr));
    EXPECT_EQ(clipboard.contents, std::optional<std::string>("caf\xe9 \xff"));
    EXPECT_EQ(Lark::GetClipboardText(nullptr), u"caf\u00e9 \u00ff");
}

TEST(LarkClipboard, TextThatCannotBeNarrowedLeavesAnEmptyText) {
    FakeClipboard clipboard;
    clipboard.contents = "old";
    // The call still reports success although U+0436 has no Latin-1 byte, and the old text is
    // replaced by an empty one.
    EXPECT_TRUE(Lark::SetClipboardText(u"\u0436", nullptr));
    EXPECT_EQ(clipboard.contents, std::optional<std::string>(""));
}

TEST(LarkClipboard, UnavailableOrEmptyClipboard) {
    FakeClipboard clipboard;
    EXPECT_EQ(Lark::GetClipboardText(nullptr), u"");
    clipboard.contents = "kept";
    // Unavailable, the clipboard refuses the write, reads as empty and keeps its contents.
    clipboard.available = false;
    EXPECT_FALSE(Lark::SetClipboardText(u"new", nullptr));
    EXPECT_EQ(Lark::GetClipboardText(nullptr), u"");
    EXPECT_EQ(clipboard.contents, std::optional<std::string>("kept"));
}

}  // namespace
