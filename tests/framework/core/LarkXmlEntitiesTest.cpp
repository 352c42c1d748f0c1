/*
 * Checks the encoder and decoder for this format's text entities, by tables of exact results and
 * by a round trip. Besides XML's five entities there are "&nbsp;" for repeated blanks and "&cr;"
 * for line feeds.
 */
#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"
#include "framework/core/LarkXmlEntities.h"

namespace {

TEST(LarkXmlEntities, EncodeTable) {
    // The first blank of a run stays plain and only those after it become "&nbsp;". Tabs and
    // carriage returns are left as they are.
    const std::pair<std::u16string, std::u16string> cases[] = {
            {u"plain", u"plain"},
            {u"   ", u" &nbsp;&nbsp;"},
            {u"a  b c", u"a &nbsp;b c"},
            {u"<a href=\"x\">", u"&lt;a href=&quot;x&quot;&gt;"},
            {u"Tom & Jerry's", u"Tom &amp; Jerry&apos;s"},
            {u"one\ntwo\r\n", u"one&cr;two\r&cr;"},
            {u"\t x", u"\t x"},
            {u"\u00e9\u0436", u"\u00e9\u0436"},
            {u"", u""},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(Lark::EncodeXmlEntities(text), encoded) << Lark::NarrowString(text);
    }
}

TEST(LarkXmlEntities, DecodeTable) {
    // Names are case-sensitive, and an unknown one leaves just the ampersand: "&foo;x" gives "&x".
    // Decoding is a single pass, so "&amp;lt;" stops at "&lt;".
    const std::pair<std::u16string, std::u16string> cases[] = {
            {u" &nbsp;&nbsp;", u"   "},
            {u"a&b", u"a&b"},
            {u"&foo;x", u"&x"},
            {u"&lt;&amp;&gt;&quot;&apos;&nbsp;&cr;", u"<&>\"' \n"},
            {u"&amp;lt;", u"&lt;"},
            {u"Tom & Jerry; x", u"Tom & x"},
            {u"&;", u"&"},
            {u"&LT;", u"&"},
            {u"trailing &", u"trailing &"},
            // The first ampersand takes everything up to the next semicolon as its name.
            {u"&& &lt;", u"&"},
            {u"", u""},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(Lark::DecodeXmlEntities(text), decoded) << Lark::NarrowString(text);
    }
}

TEST(LarkXmlEntities, EncodedTextDecodesToTheOriginal) {
    const std::u16string texts[] = {
            u"   ",
            u"a  \"quoted\"  & 'single' <tag> \n next\r\n",
            u"&amp; already encoded &lt;",
            u"x;y&z; & ;",
            u"\u00e9\u0436 \u20ac",
    };
    for (const std::u16string& text : texts) {
        EXPECT_EQ(Lark::DecodeXmlEntities(Lark::EncodeXmlEntities(text)), text);
    }
}

TEST(LarkXmlEntities, ManyAmpersandsWithoutSemicolonAreCopied) {
    // Searching to the end again for each ampersand would take about 20 billion steps here.
    const std::u16string text(200000, u'&');
    EXPECT_EQ(Lark::DecodeXmlEntities(text), text);
}

}  // namespace
