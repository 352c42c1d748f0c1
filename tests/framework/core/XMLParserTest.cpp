/*
 * Runs small XML documents through the pull parser and compares what it delivers with the expected
 * items. Each text is written to a temporary file, opened, and drained by calling NextElement
 * until it returns false; the error text, the failure flag and the line number are then read as
 * the state at the end. In the table and encoding tests items become strings, so one vector
 * comparison covers a whole document and a mismatch prints readably. Other tests cover failed
 * openings, reuse of one parser and the nesting limit.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"
#include "framework/core/XMLParser.h"
#include "support/FileRegistryScope.h"
#include "support/ShownText.h"
#include "support/TempFolder.h"

namespace {

using Attributes = std::map<std::u16string, std::u16string>;

// One expected element. The tables and readAll fill it by position in braces, so a changed field
// order would shift the values everywhere.
struct Item {
    int32_t kind;
    // Path of open elements, joined by '/'. A start tag names only its parents, while text and end
    // tags include their own element: for b inside a, the start has "a" and the end has "a/b".
    std::u16string section;
    std::u16string value;
    // What follows an instruction's name, with its leading blank and its quotes kept; empty for
    // the other kinds.
    std::u16string instruction;
    Attributes attributes;
};

struct Document {
    const char* what;
    // Raw file content. It may hold a zero byte, and such an entry must give its length, or the
    // string would stop there.
    std::string bytes;
    std::vector<Item> items;
    std::u16string error;  // empty for a clean end
    int32_t line;          // the line number at the end
};

std::string shown(std::u16string_view text) {
    return shownText(text);
}

std::string shown(const Item& item) {
    std::string out = std::to_string(item.kind) + " [" + shown(item.section) + "] '" + shown(item.value) + "' '" +
                      shown(item.instruction) + "'";
    for (const auto& [name, value] : item.attributes) {
        out += " " + shown(name) + "=" + shown(value);
    }
    return out;
}

constexpr int32_t kStart = Lark::XMLElement::KindStart;
constexpr int32_t kEnd = Lark::XMLElement::KindEnd;
constexpr int32_t kText = Lark::XMLElement::KindText;
constexpr int32_t kInstruction = Lark::XMLElement::KindInstruction;

// The reader is looser than standard XML, and this table fixes how. Single quotes do not delimit,
// so b='x y' gives b the value 'x and a second attribute y'. Text glued to a closing quote joins
// the value: e="x"f=3 gives xf=3. A slash at the end of the last value closes the element even
// inside quotes, so path="images/" yields images and an end item. A comment opener without white
// space after it is read as a tag. An element still open at the end of the file is no error, but a
// cut tag is.
std::vector<Document> documents() {
    return {
            {"a self-closing tag with an unquoted value",
             "<a b=1/><c/>",
             {{kStart, u"", u"a", u"", {{u"b", u"1"}}},
              {kEnd, u"a", u"a", u"", {}},
              {kStart, u"", u"c", u"", {}},
              {kEnd, u"c", u"c", u"", {}}},
             u"",
             1},
            {"a self-closing tag with a quoted value",
             "<a b=\"1\"/>",
             {{kStart, u"", u"a", u"", {{u"b", u"1"}}}, {kEnd, u"a", u"a", u"", {}}},
             u"",
             1},
            {"self-closing after a blank, and with a value ending in a slash",
             "<a /><p href=x/><q path=\"images/\">",
             {{kStart, u"", u"a", u"", {}},
              {kEnd, u"a", u"a", u"", {}},
              {kStart, u"", u"p", u"", {{u"href", u"x"}}},
              {kEnd, u"p", u"p", u"", {}},
              {kStart, u"", u"q", u"", {{u"path", u"images"}}},
              {kEnd, u"q", u"q", u"", {}}},
             u"",
             1},
            {"white space in text is collapsed",
             "<a>  Hello \t\n  world   </a>",
             {{kStart, u"", u"a", u"", {}}, {kText, u"a", u"Hello world", u"", {}}, {kEnd, u"a", u"a", u"", {}}},
             u"",
             2},
            {"quotes in text are text and mark nothing",
             "<a>5\" of 'rope'</a><b>\"</b>\n<c>it's \"  x<d/>\"</c>",
             {{kStart, u"", u"a", u"", {}},
              {kText, u"a", u"5\" of 'rope'", u"", {}},
              {kEnd, u"a", u"a", u"", {}},
              {kStart, u"", u"b", u"", {}},
              {kText, u"b", u"\"", u"", {}},
              {kEnd, u"b", u"b", u"", {}},
              {kStart, u"", u"c", u"", {}},
              {kText, u"c", u"it's \" x", u"", {}},
              {kStart, u"c", u"d", u"", {}},
              {kEnd, u"c/d", u"d", u"", {}},
              {kText, u"c", u"\"", u"", {}},
              {kEnd, u"c", u"c", u"", {}}},
             u"",
             2},
            {"attributes without values, blanks around '=' and glued values",
             "<a b c=1 d = 2 e=\"x\"f=3 g=\"\" h>",
             {{kStart,
               u"",
               u"a",
               u"",
               {{u"b", u""}, {u"c", u"1"}, {u"d", u"2"}, {u"e", u"xf=3"}, {u"g", u""}, {u"h", u""}}}},
             u"",
             1},
            {"single quotes do not delimit values",
             "<a b='x y'>",
             {{kStart, u"", u"a", u"", {{u"b", u"'x"}, {u"y'", u""}}}},
             u"",
             1},
            {"a repeated attribute keeps its later value",
             "<a z=1 b=2 z=3>",
             {{kStart, u"", u"a", u"", {{u"b", u"2"}, {u"z", u"3"}}}},
             u"",
             1},
            {"a comment opener needs white space", "<!--x-->", {{kStart, u"", u"!--x--", u"", {}}}, u"", 1},
            {"comments are skipped",
             "<!-- x\n y --><a>t<!-- in text -->u</a>",
             {{kStart, u"", u"a", u"", {}},
              {kText, u"a", u"t", u"", {}},
              {kText, u"a", u"u", u"", {}},
              {kEnd, u"a", u"a", u"", {}}},
             u"",
             2},
            {"an instruction", "<?xml version=1.0?>", {{kInstruction, u"", u"xml", u" version=1.0", {}}}, u"", 1},
            {"an instruction keeps its quotes",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>",
             {{kInstruction, u"", u"xml", u" version=\"1.0\" encoding=\"utf-8\"", {}},
              {kStart, u"", u"r", u"", {}},
              {kEnd, u"r", u"r", u"", {}}},
             u"",
             1},
            {"nested sections",
             "<a><b><c/></b></a>",
             {{kStart, u"", u"a", u"", {}},
              {kStart, u"a", u"b", u"", {}},
              {kStart, u"a/b", u"c", u"", {}},
              {kEnd, u"a/b/c", u"c", u"", {}},
              {kEnd, u"a/b", u"b", u"", {}},
              {kEnd, u"a", u"a", u"", {}}},
             u"",
             1},
            {"entities in text, names and values",
             "<a k=\"&lt;&amp;&gt;\" &quot;=1>&lt;b&gt; &amp;lt; &nbsp;&cr;&apos; &x; a&b</a>",
             {{kStart, u"", u"a", u"", {{u"\"", u"1"}, {u"k", u"<&>"}}},
              {kText, u"a", u"<b> &lt;  \n' & a&b", u"", {}},
              {kEnd, u"a", u"a", u"", {}}},
             u"",
             1},
            {"an end tag that does not match",
             "<a>\n</b>",
             {{kStart, u"", u"a", u"", {}}},
             u"End 'b' Doesn't Match Start 'a'",
             2},
            {"an end tag first", "</a>", {}, u"Unexpected End", 1},
            {"text alone", "hello", {}, u"Unexpected End of File", 1},
            {"white space alone", "  \n\t \r\n", {}, u"", 3},
            {"an unclosed element ends cleanly", "<a>", {{kStart, u"", u"a", u"", {}}}, u"", 1},
            {"a tag cut by the end", "<a b", {}, u"Unexpected End of File", 1},
            {"an instruction cut by the end", "<?xml a", {}, u"Unexpected End of File", 1},
            {"'>' in text", "<a>x > y</a>", {{kStart, u"", u"a", u"", {}}}, u"Unexpected '>'", 1},
            {"'<' in a tag", "<a <b>", {}, u"Unexpected '<'", 1},
            {"a control character", "<a>\x01</a>", {{kStart, u"", u"a", u"", {}}}, u"Illegal Character", 1},
            {"a control character inside quotes",
             "<a b=\"\x01\">",
             {{kStart, u"", u"a", u"", {{u"b", u"\x01"}}}},
             u"",
             1},
            {"the line of an error after a comment", "<!-- a\nb -->\n</x>", {}, u"Unexpected End", 3},
            {"a zero byte ends the document",
             std::string("<a/>\0<b/>", 9),
             {{kStart, u"", u"a", u"", {}}, {kEnd, u"a", u"a", u"", {}}},
             u"",
             1},
            {"bytes without a byte-order mark are characters",
             "<a>\xC3\xA9</a>",
             {{kStart, u"", u"a", u"", {}}, {kText, u"a", u"\u00C3\u00A9", u"", {}}, {kEnd, u"a", u"a", u"", {}}},
             u"",
             1},
            {"a two-byte file with a mark is 8-bit text", "\xFF\xFE", {}, u"Unexpected End of File", 1},
            {"UTF-8 cut inside a character ends the decoding",
             "\xEF\xBB\xBF<a/>\xE2\x82",
             {{kStart, u"", u"a", u"", {}}, {kEnd, u"a", u"a", u"", {}}},
             u"",
             1},
    };
}

// The same document in four encodings, with characters of one, two, three and four UTF-8 bytes.
const std::u32string kUnicodeDocument = U"<t n=\"\u00E9\">x \u20AC \U0001F600\uFEFF</t>";

// An encoding of 1 gives UTF-8, 3 gives UTF-16 with the low byte first, and any other value gives
// UTF-16 with the high byte first. No mark is written; the caller puts it in front.
std::string encoded(const std::u32string& text, int32_t encoding) {
    std::string bytes;
    for (const char32_t c : text) {
        if (encoding == 1) {
            if (c < 0x80) {
                bytes += static_cast<char>(c);
            } else if (c < 0x800) {
                // Shifts bind tighter than |, so the lead bits are joined to the top bits of c.
                // U+00E9 gives C3 A9.
                bytes += static_cast<char>(0xC0 | c >> 6);
                bytes += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                bytes += static_cast<char>(0xE0 | c >> 12);
                bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                bytes += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                bytes += static_cast<char>(0xF0 | c >> 18);
                bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
                bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                bytes += static_cast<char>(0x80 | (c & 0x3F));
            }
            continue;
        }
        std::u16string units;
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            // Surrogate pair: U+1F600 less 0x10000 is 0xF600, whose top ten bits, 0x3D, give D83D,
            // and whose low ten bits, 0x200, give DE00. The second unit can use c itself, since
            // the subtraction leaves the low ten bits alone.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        for (const char16_t unit : units) {
            const char low = static_cast<char>(unit & 0xFF);
            const char high = static_cast<char>(unit >> 8);
            bytes += encoding == 3 ? std::string{low, high} : std::string{high, low};
        }
    }
    return bytes;
}

class XMLParserTest : public ::testing::Test {
protected:
    XMLParserTest() : scope(folder.path().string()) {}

    std::u16string write(const std::string& name, const std::string& bytes) const {
        const std::string path = folder.write(name, bytes);
        return Lark::WidenString(path);
    }

    // Every item until the end, shown as text, then the error and the line.
    std::vector<std::string> readAll(Lark::XMLParser& parser) const {
        std::vector<std::string> seen;
        Lark::XMLElement element;
        // False means either a clean end or an error; the last string tells them apart by its
        // suffix.
        while (parser.NextElement(&element)) {
            seen.push_back(
                    shown(Item{element.kind, element.section, element.value, element.instruction, element.attributes}));
        }
        seen.push_back("end: " + shown(parser.GetErrorText()) + " at line " +
                       std::to_string(parser.GetCurrentLineNum()) + (parser.HasFailed() ? " (failed)" : ""));
        return seen;
    }

    // Keep folder declared before scope: the scope is built from the folder's path and, as members
    // are destroyed in reverse order, ends while the folder object still exists.
    TempFolder folder;
    FileRegistryScope scope;
};

}  // namespace

TEST_F(XMLParserTest, DocumentsGiveTheirItemsOrErrors) {
    int index = 0;
    for (const Document& document : documents()) {
        SCOPED_TRACE(document.what);
        Lark::XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(write("doc" + std::to_string(index++) + ".xml", document.bytes)));
        std::vector<std::string> expected;
        for (const Item& item : document.items) {
            expected.push_back(shown(item));
        }
        // The suffix follows from the expected error text, so a parser that sets a text without
        // failing, or fails without a text, breaks the comparison.
        expected.push_back("end: " + shown(document.error) + " at line " + std::to_string(document.line) +
                           (document.error.empty() ? "" : " (failed)"));
        EXPECT_EQ(readAll(parser), expected);
    }
}

TEST_F(XMLParserTest, EveryEncodingWithItsMarkGivesTheSameItems) {
    // The kinds print as 1 for start, 3 for text and 2 for end. The U+FEFF before the end tag is
    // missing here on purpose: it is dropped inside a document too. The two blanks after "end:"
    // enclose an empty error text.
    const std::vector<std::string> expected = {"1 [] 't' '' n=\\u00E9", "3 [t] 'x \\u20AC \\uD83D\\uDE00' ''",
                                               "2 [t] 't' ''", "end:  at line 1"};
    // The mark in front selects the decoding. The last file adds a single byte, half a UTF-16
    // unit, which must be ignored and not read as an opening bracket.
    const std::pair<const char*, std::string> files[] = {
            {"utf8.xml", "\xEF\xBB\xBF" + encoded(kUnicodeDocument, 1)},
            {"utf16le.xml", "\xFF\xFE" + encoded(kUnicodeDocument, 3)},
            {"utf16be.xml", "\xFE\xFF" + encoded(kUnicodeDocument, 4)},
            {"utf16le-odd.xml", "\xFF\xFE" + encoded(kUnicodeDocument, 3) + "<"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        Lark::XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(write(name, bytes)));
        EXPECT_EQ(readAll(parser), expected);
    }
}

// OpenFile returns false both for a failure and for a document without content; HasFailed tells
// the two apart.
TEST_F(XMLParserTest, OpeningFailures) {
    Lark::XMLParser parser;
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    const std::u16string missing = write("present.xml", "<a/>") + u"-missing";
    EXPECT_FALSE(parser.OpenFile(missing));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), u"Unable to open file " + missing);
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    EXPECT_EQ(parser.GetFileName(), "");

    // A file of no bytes counts as one that cannot be opened, unlike the next one, which has bytes
    // but begins with a zero byte.
    const std::u16string empty = write("empty.xml", "");
    EXPECT_FALSE(parser.OpenFile(empty));
    EXPECT_EQ(parser.GetErrorText(), u"Unable to open file " + empty);

    // A file that decodes to nothing is no error.
    const std::u16string nothing = write("nothing.xml", std::string("\0<a/>", 5));
    EXPECT_FALSE(parser.OpenFile(nothing));
    EXPECT_FALSE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), u"");
    EXPECT_EQ(parser.GetCurrentLineNum(), 1);

    const std::u16string good = write("good.xml", "<a>\n</a>");
    ASSERT_TRUE(parser.OpenFile(good));
    EXPECT_EQ(parser.GetFileName(), Lark::NarrowString(good));
    EXPECT_EQ(parser.GetCurrentLineNum(), 1);
    // Without a place to put the item the call returns false, even though an element is waiting.
    EXPECT_FALSE(parser.NextElement(nullptr));
}

// The first document ends with a and b still open. If they leaked into the second, its end tag
// would be reported as not matching b; "Unexpected End" shows that nothing was left open. The
// third shows that opening also clears the failure and the section path.
TEST_F(XMLParserTest, ReopeningStartsAfresh) {
    Lark::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(write("first.xml", "<a>\n<b>")));
    Lark::XMLElement element;
    while (parser.NextElement(&element)) {
    }
    ASSERT_TRUE(parser.OpenFile(write("second.xml", "</x>")));
    EXPECT_FALSE(parser.NextElement(&element));
    EXPECT_EQ(parser.GetErrorText(), u"Unexpected End");
    ASSERT_TRUE(parser.OpenFile(write("third.xml", "<c/>")));
    EXPECT_FALSE(parser.HasFailed());
    ASSERT_TRUE(parser.NextElement(&element));
    EXPECT_EQ(element.section, u"");
}

// 1024 levels read whole; a start tag that would open level 1025, self-closing or not, is an error.
TEST_F(XMLParserTest, NestingStopsBeyond1024Levels) {
    const auto nested = [](int32_t depth, const std::string& innermost) {
        std::string text;
        for (int32_t level = 0; level < depth; ++level) {
            text += "<n>";
        }
        text += innermost;
        for (int32_t level = 0; level < depth; ++level) {
            text += "</n>";
        }
        return text;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int32_t starts;  // start tags delivered
        bool fails;
    };
    // One parser reads all the cases in order, so the last, placed after two failures, also shows
    // that the depth starts from zero again.
    const Case cases[] = {
            {"1024 levels", nested(1024, ""), 1024, false},
            {"1023 levels and a self-closing tag", nested(1023, "<leaf/>"), 1024, false},
            {"1025 levels", nested(1025, ""), 1024, true},
            {"1024 levels and a self-closing tag", nested(1024, "<leaf/>"), 1024, true},
            {"1024 levels again, by the same reader", nested(1024, ""), 1024, false},
    };
    Lark::XMLParser parser;
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_TRUE(parser.OpenFile(write("nested" + std::to_string(index++) + ".xml", test.bytes)));
        Lark::XMLElement element;
        int32_t starts = 0;
        int32_t ends = 0;
        std::u16string deepestSection;
        while (parser.NextElement(&element)) {
            if (element.kind == Lark::XMLElement::KindStart) {
                ++starts;
                // In these documents no start follows an end, so the last start seen is the
                // deepest.
                deepestSection = element.section;
            }
            ends += element.kind == Lark::XMLElement::KindEnd ? 1 : 0;
        }
        EXPECT_EQ(starts, test.starts);
        // The 1024th start has 1023 open parents: 1023 one-letter names and 1022 slashes make
        // 2045. This holds for the failing cases too, because the tag that breaks the limit is not
        // delivered.
        EXPECT_EQ(deepestSection.size(), 1023u * 2 - 1);
        EXPECT_EQ(parser.HasFailed(), test.fails);
        if (test.fails) {
            EXPECT_EQ(ends, 0);
            EXPECT_EQ(parser.GetErrorText(), u"Elements Nested Deeper Than 1024 Levels");
        } else {
            EXPECT_EQ(ends, starts);
        }
    }
}

// Presence is what counts, so an attribute with an empty value is found. Names are case-sensitive,
// and a null element gives false.
TEST(LarkXMLElement, HasAttribute) {
    Lark::XMLElement element;
    EXPECT_EQ(element.kind, Lark::XMLElement::KindNone);
    element.attributes[u"id"] = u"";
    EXPECT_TRUE(Lark::XMLElement::HasAttribute(&element, u"id"));
    EXPECT_FALSE(Lark::XMLElement::HasAttribute(&element, u"ID"));
    EXPECT_FALSE(Lark::XMLElement::HasAttribute(nullptr, u"id"));
}
