/*
 * Builds documents through the writer's calls and compares the bytes of the resulting file. The
 * writer remembers which elements are open; CloseFile, or the destructor in its place, ends them
 * and puts the file on disk. A wrong call makes the writer fail, and further writing calls are
 * refused until OpenFile is called again. After such an error closing still writes the file, but
 * does not complete the document.
 */
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"
#include "framework/core/XMLWriter.h"
#include "support/ArchiveFixtures.h"
#include "support/TempFolder.h"

namespace {

// The UTF-8 byte-order mark, which starts a written file even when it has no elements.
const std::string kBom = "\xEF\xBB\xBF";

class XMLWriterTest : public testing::Test {
protected:
    // The file a writer leaves after the steps and CloseFile.
    std::string written(const std::function<void(Lark::XMLWriter&)>& steps) {
        // A new name for each call, so no result can come from an earlier file.
        const std::string path = folder.file("out" + std::to_string(count++) + ".xml");
        Lark::XMLWriter writer;
        EXPECT_TRUE(writer.OpenFile(Lark::WidenString(path)));
        steps(writer);
        EXPECT_TRUE(writer.CloseFile());
        // Read while the writer still lives, so the bytes come from CloseFile and not from the
        // destructor.
        return fixtures::readBytes(path);
    }

    TempFolder folder;
    int count = 0;
};

}  // namespace

TEST_F(XMLWriterTest, WritesIndentedElements) {
    struct Case {
        const char* what;
        std::function<void(Lark::XMLWriter&)> steps;
        std::string text;  // after the byte-order mark
    };
    // What follows a start decides its form: a child or text, even empty text, gives a separate
    // end tag, while an immediate stop gives the short form. Attribute values are escaped, with
    // the second blank of a run as &nbsp; and a line feed as &cr;, but element text goes out
    // untouched, so the caller must escape it. A bad name is written anyway and only earns a
    // warning.
    const Case cases[] = {
            {"an element with text inside another",
             [](Lark::XMLWriter& w) {
                 // Two starts but one stop: a is left for CloseFile to end.
                 w.StartElement(u"a"), w.StartElement(u"b"), w.WriteElementText(u"x"), w.StopElement();
             },
             "<a>\n\t<b>x</b>\n</a>\n"},
            {"an empty element", [](Lark::XMLWriter& w) { w.StartElement(u"a"), w.StopElement(); }, "<a/>\n"},
            {"attributes in call order",
             [](Lark::XMLWriter& w) {
                 w.StartElement(u"a"), w.WriteAttribute(u"n", u"1"), w.WriteAttribute(u"m", u"2"), w.StopElement();
             },
             "<a n=\"1\" m=\"2\"/>\n"},
            {"attribute values are encoded",
             [](Lark::XMLWriter& w) { w.StartElement(u"a"), w.WriteAttribute(u"v", u"x  y\"<&\n"), w.StopElement(); },
             "<a v=\"x &nbsp;y&quot;&lt;&amp;&cr;\"/>\n"},
            {"element text is written as it is",
             [](Lark::XMLWriter& w) { w.StartElement(u"a"), w.WriteElementText(u"<&> &lt;"); }, "<a><&> &lt;</a>\n"},
            {"end tags are indented by depth",
             [](Lark::XMLWriter& w) {
                 w.StartElement(u"a"), w.StartElement(u"b"), w.StartElement(u"c"), w.WriteElementText(u"t");
                 // Ends c, writes d beside it, then ends b; a is left for CloseFile.
                 w.StopElement(), w.StartElement(u"d"), w.StopElement(), w.StopElement();
             },
             "<a>\n\t<b>\n\t\t<c>t</c>\n\t</b>\n\t<d/>\n</a>\n"},
            {"closing ends what is open",
             [](Lark::XMLWriter& w) { w.StartElement(u"a"), w.StartElement(u"b"), w.WriteAttribute(u"k", u"v"); },
             "<a>\n\t<b k=\"v\"/>\n</a>\n"},
            {"a bad element name leaves a warning", [](Lark::XMLWriter& w) { w.StartElement(u"a-b"), w.StopElement(); },
             "<!--  WARNING: a-b is an Invalid Node Name. -->\n<a-b/>\n"},
            {"bad attribute names are warned about after the tag, newest first",
             [](Lark::XMLWriter& w) {
                 // A comment cannot stand inside a start tag, so the warnings wait until the
                 // child's start has completed the tag of p. A later entry shows them lost when no
                 // further element starts.
                 w.StartElement(u"p"), w.WriteAttribute(u"q-1", u"1"), w.WriteAttribute(u"q.2", u"2");
                 w.StartElement(u"c"), w.StopElement(), w.StopElement();
             },
             "<p q-1=\"1\" q.2=\"2\">\n<!--  WARNING: q.2 is an invalid Attribute Name. -->\n"
             "<!--  WARNING: q-1 is an invalid Attribute Name. -->\n\t<c/>\n</p>\n"},
            {"warnings after the last element are dropped",
             [](Lark::XMLWriter& w) { w.StartElement(u"a"), w.WriteAttribute(u"b-c", u""), w.WriteElementText(u""); },
             "<a b-c=\"\"></a>\n"},
            {"characters in UTF-8, a surrogate pair as one four-byte character",
             [](Lark::XMLWriter& w) { w.StartElement(u"a"), w.WriteElementText(u"\u00E9\u20AC\U0001F600"); },
             "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>\n"},
            {"nothing at all", [](Lark::XMLWriter&) {}, ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(written(test.steps), kBom + test.text) << test.what;
    }
}

TEST_F(XMLWriterTest, LongTextsPassThroughTheStagingAreaWhole) {
    // U+00E9 takes two bytes in UTF-8, so the 300 units become 600 bytes.
    const std::u16string text(300, u'\u00E9');
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        expected += "\xC3\xA9";
    }
    EXPECT_EQ(written([&](Lark::XMLWriter& w) { w.StartElement(u"a"), w.WriteElementText(text); }),
              kBom + "<a>" + expected + "</a>\n");
    // Beyond the formatter's limit of 1,310,720 units nothing is cut either.
    const std::u16string huge(1400000, u'z');
    // The 8 stands for three bytes of start tag and five of end tag with its line feed.
    EXPECT_EQ(written([&](Lark::XMLWriter& w) { w.StartElement(u"a"), w.WriteElementText(huge); }).size(),
              kBom.size() + 1400000 + 8);
}

TEST_F(XMLWriterTest, MisuseFailsUntilTheFileIsOpenedAgain) {
    struct Case {
        const char* what;
        // Returns the result of the wrong call itself, which must be false.
        std::function<bool(Lark::XMLWriter&)> misuse;
        std::u16string error;
    };
    const Case cases[] = {
            {"a stop too many", [](Lark::XMLWriter& w) { return w.StopElement(); },
             u"Stop Element Calls do not match StartElement Calls."},
            {"text with nothing open", [](Lark::XMLWriter& w) { return w.WriteElementText(u"x"); },
             u"Stop Element Calls do not match StartElement Calls."},
            {"an attribute with nothing open", [](Lark::XMLWriter& w) { return w.WriteAttribute(u"n", u"1"); },
             u"No Element Nodes Open for Writing Attributes."},
            {"an attribute after the element's text",
             [](Lark::XMLWriter& w) {
                 w.StartElement(u"a"), w.StartElement(u"b"), w.WriteElementText(u"x");
                 return w.WriteAttribute(u"n", u"1");
             },
             u"Attributes Section already closed for a"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Lark::XMLWriter writer;
        ASSERT_TRUE(writer.OpenFile(Lark::WidenString(folder.file("misuse.xml"))));
        EXPECT_FALSE(test.misuse(writer));
        EXPECT_TRUE(writer.HasFailed());
        EXPECT_EQ(writer.GetErrorText(), test.error);
        // Even calls that would be right on a freshly opened writer are refused now.
        EXPECT_FALSE(writer.StartElement(u"z"));
        EXPECT_FALSE(writer.WriteAttribute(u"n", u"1"));
        EXPECT_FALSE(writer.WriteElementText(u"x"));
        EXPECT_FALSE(writer.StopElement());
        // Opening again clears the failure but keeps the old error text, so ask HasFailed, not the
        // text, whether something went wrong.
        EXPECT_TRUE(writer.OpenFile(Lark::WidenString(folder.file("misuse.xml"))));
        EXPECT_FALSE(writer.HasFailed());
        EXPECT_EQ(writer.GetErrorText(), test.error);
        EXPECT_TRUE(writer.StartElement(u"z"));
    }
}

TEST_F(XMLWriterTest, ClosingAfterAnErrorEndsAndLeavesTheRestOpen) {
    const std::string path = folder.file("broken.xml");
    Lark::XMLWriter writer;
    writer.OpenFile(Lark::WidenString(path));
    writer.StartElement(u"a");
    writer.StartElement(u"b");
    writer.WriteElementText(u"x");
    EXPECT_FALSE(writer.WriteAttribute(u"n", u"1"));
    // True although the document is incomplete: b is ended, a is not. Success here does not mean
    // that the XML is whole.
    EXPECT_TRUE(writer.CloseFile());
    EXPECT_EQ(fixtures::readBytes(path), kBom + "<a>\n\t<b>x</b>\n");
}

TEST_F(XMLWriterTest, FileIsWrittenOnceByCloseOrDestructor) {
    Lark::XMLWriter unopened;
    unopened.StartElement(u"a");
    EXPECT_FALSE(unopened.CloseFile());
    EXPECT_TRUE(unopened.HasFailed());
    EXPECT_EQ(unopened.GetErrorText(), u"File not Open");
    // The first close reports the missing open; the second returns true although no file was ever
    // opened.
    EXPECT_TRUE(unopened.CloseFile());

    const std::string kept = folder.file("deeper/kept.xml");
    {
        // The inner block makes the destructor run before the file is read.
        Lark::XMLWriter writer;
        writer.OpenFile(Lark::WidenString(kept));
        writer.StartElement(u"a");
    }
    EXPECT_EQ(fixtures::readBytes(kept), kBom + "<a/>\n");

    const std::string once = folder.file("once.xml");
    Lark::XMLWriter writer;
    writer.OpenFile(Lark::WidenString(once));
    EXPECT_TRUE(writer.CloseFile());
    std::filesystem::remove(once);
    // A second close succeeds without writing, so the removed file does not come back.
    EXPECT_TRUE(writer.CloseFile());
    EXPECT_FALSE(std::filesystem::exists(once));
}

TEST_F(XMLWriterTest, AFileThatCannotBeWrittenKeepsTheOldOne) {
    const std::string path = folder.write("old.xml", "old");
    Lark::XMLWriter writer;
    // old.xml is a file and not a folder, so nothing can be created below it and the write must
    // fail.
    writer.OpenFile(Lark::WidenString(path + "/below.xml"));
    writer.StartElement(u"a");
    EXPECT_FALSE(writer.CloseFile());
    EXPECT_EQ(fixtures::readBytes(path), "old");
}

// The rule differs from XML's own: a leading digit and even the empty name pass, while hyphens,
// colons and letters outside ASCII do not.
TEST(XMLWriterNames, OnlyLettersDigitsAndUnderscores) {
    for (const std::u16string_view good : {u"", u"a", u"Z_9", u"9lives", u"_"}) {
        EXPECT_TRUE(Lark::XMLWriter::IsValidName(good)) << Lark::NarrowString(good);
    }
    for (const std::u16string_view bad : {u"a-b", u"a b", u"a:b", u"\u00E9", u"a\"", u"<"}) {
        EXPECT_FALSE(Lark::XMLWriter::IsValidName(bad)) << Lark::NarrowString(bad);
    }
}
