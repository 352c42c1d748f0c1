/*
 * Feeds whole properties files, XML and binary, to Lark::LarkPropertiesParser and compares the
 * entries left in the store, the error text and the result. The tables describe each file as a
 * Case; expectOutcomes has parse write the bytes to the temporary folder and read them with a
 * fresh store and parser, then matches the Outcome. Other tests keep one parser across several
 * files to pin down what it remembers. Two more let Python write the XML, so the reader also meets
 * the output of a foreign writer.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PropertiesTestSupport.h"
#include "fixtures/PropertiesFileBuilder.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkPropertiesParser.h"
#include "framework/core/LarkStrings.h"
#include "support/CapturingLogSink.h"
#include "support/FileRegistryScope.h"
#include "support/TempFolder.h"

using propertiestest::dump;
using Lines = std::vector<std::string>;

namespace {

// A file's expected outcome: the store it leaves and the error text, where "{file}" stands for
// the file's path.
struct Outcome {
    Lines store;
    // Empty exactly when the file is expected to parse, since expectOutcomes derives the expected
    // result from it.
    std::string error;
};

struct Case {
    const char* what;
    std::string bytes;
    Outcome expected;
};

class LarkPropertiesParserTest : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) { return folder.write(name, bytes); }

    // Parses the bytes as a new file with a new parser and store.
    Outcome parse(const std::string& name, const std::string& bytes, bool& result) {
        const std::string path = write(name, bytes);
        Lark::LarkProperties store;
        // The parser keeps a pointer to the store, so the store is declared first and outlives it.
        Lark::LarkPropertiesParser parser(&store);
        result = parser.ParsePropertiesFile(Lark::WidenString(path));
        std::string error = Lark::NarrowString(parser.GetErrorText());
        // The tables cannot know the temporary path, so it is swapped for the placeholder. An
        // error without the path, such as an empty one, stays as it is.
        if (const size_t at = error.find(path); at != std::string::npos) {
            error.replace(at, path.size(), "{file}");
        }
        return {dump(store), error};
    }

    // Each case as a file of its own with the extension, parsed by a fresh parser.
    void expectOutcomes(const std::vector<Case>& cases, const char* extension) {
        int index = 0;
        for (const Case& item : cases) {
            SCOPED_TRACE(item.what);
            bool result = false;
            // The running number gives each case its own file. The extension decides which form
            // the parser reads, so one table can hold only one form.
            const std::string name = "case" + std::to_string(index++) + "." + extension;
            const Outcome outcome = parse(name, item.bytes, result);
            EXPECT_EQ(outcome.store, item.expected.store);
            EXPECT_EQ(outcome.error, item.expected.error);
            // A false result must come with an error text and a true one without. Files that fail
            // with no recorded error, such as one with a bad mark, do not fit these tables and
            // have a test of their own.
            EXPECT_EQ(result, item.expected.error.empty());
        }
    }

    // Runs the Python script, which writes the file its first argument names in the encoding its
    // second names, for UTF-8 and UTF-16; each file must parse into the expected store.
    void expectPythonFiles(const std::string& script, const Lines& expected) {
        for (const char* encoding : {"utf-8", "utf-16"}) {
            SCOPED_TRACE(encoding);
            const std::string path = folder.file("python-" + std::string(encoding) + ".xml");
            // Needs python3 on the command path. The single quotes keep paths with blanks
            // together, and a non-zero status leaves this helper before the parser is given a
            // missing or partial file.
            ASSERT_EQ(std::system(("python3 '" + script + "' '" + path + "' " + encoding).c_str()), 0);
            Lark::LarkProperties store;
            Lark::LarkPropertiesParser parser(&store);
            EXPECT_TRUE(parser.ParsePropertiesFile(Lark::WidenString(path)))
                    << Lark::NarrowString(parser.GetErrorText());
            EXPECT_EQ(dump(store), expected);
        }
    }

    TempFolder folder;
    // Built from the path of folder, so folder must stay declared above it: members are
    // initialized in order of declaration.
    FileRegistryScope scope{folder.path().string()};
    // Each test gets a new fixture object, so the lines held here come from that test alone.
    CapturingLogSink log;
};

}  // namespace

TEST_F(LarkPropertiesParserTest, XmlFiles) {
    // The first row shows what a store keeps. Ids are separate for each type, so Integer a and
    // String a coexist, while the second String a replaces the first. A missing id becomes an
    // empty one, text after a comment replaces the text before it, and a second Properties element
    // is read as well. In the error rows reading stops at the first fault: the entry kept stays
    // and the entry after is not stored. A refused boolean is quoted in capitals, ENABLED for
    // enabled.
    const std::vector<Case> cases = {
            {"every entry type",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<Properties>\n"
             "  <String id=\"a\">x</String>\n"
             "  <Integer id=\"a\">5</Integer>\n"
             "  <Integer id=\"hex\">0x1F</Integer>\n"
             "  <Integer id=\"neg\">-12</Integer>\n"
             "  <Boolean id=\"yes\">yes</Boolean><Boolean id=\"off\">Off</Boolean><Boolean id=\"t\">TRUE</Boolean>\n"
             "  <Double id=\"d\">-0.25</Double>\n"
             "  <StringArray id=\"arr\"><String>one</String><String>two &amp; three</String></StringArray>\n"
             "  <StringVector id=\"vec\"><String x=\"ignored\">v</String><String/></StringVector>\n"
             "  <StringArray id=\"none\"/>\n"
             "  <String>no id</String>\n"
             "  <String id=\"empty\"/>\n"
             "  <String id=\"split\">first<!-- a note -->second</String>\n"
             "  <String id=\"a\">replaced</String>\n"
             "</Properties>\n"
             "<Properties><Integer id=\"later\">1</Integer></Properties>\n",
             {{"I a=5", "I hex=31", "I later=1", "I neg=-12", "B off=0", "B t=1", "B yes=1", "D d=-0.25", "S =no id",
               "S a=replaced", "S empty=", "S split=second", "V arr=[one|two & three]", "V none=[]", "V vec=[v|]"},
              ""}},
            {"entities are decoded once",
             "<Properties><String id=\"e\">&amp;lt; &lt;b&gt; &amp;amp;</String></Properties>",
             {{"S e=&lt; <b> &amp;"}, ""}},
            {"an empty Properties element", "<Properties/>", {{}, ""}},
            {"an unclosed Properties element keeps what it read",
             "<Properties><Integer id=\"i\">1</Integer>",
             {{"I i=1"}, ""}},
            {"a bad boolean, after an entry that stays",
             "<Properties>\n<Integer id=\"kept\">1</Integer>\n<Boolean id=\"b\">enabled</Boolean>\n"
             "<Integer id=\"after\">2</Integer></Properties>",
             {{"I kept=1"}, "Invalid Boolean Value: 'ENABLED' on Line 3 in File '{file}'"}},
            {"a bad integer",
             "<Properties>\n<Integer id=\"i\">1.5</Integer>\n</Properties>",
             {{}, "Invalid Integer Value: '1.5' on Line 2 in File '{file}'"}},
            {"an empty integer",
             "<Properties><Integer id=\"i\"/></Properties>",
             {{}, "Invalid Integer Value: '' on Line 1 in File '{file}'"}},
            {"an empty boolean",
             "<Properties><Boolean id=\"b\"></Boolean></Properties>",
             {{}, "Invalid Boolean Value: '' on Line 1 in File '{file}'"}},
            {"a double with an exponent",
             "<Properties><Double id=\"d\">1e5</Double></Properties>",
             {{}, "Invalid Double Value: '1e5' on Line 1 in File '{file}'"}},
            {"an element inside a value",
             "<Properties><String id=\"s\"><b>x</b></String></Properties>",
             {{}, "Unexpected Section: 'b' on Line 1 in File '{file}'"}},
            {"an unknown entry",
             "<Properties><Color id=\"c\">1</Color></Properties>",
             {{}, "Invalid Section 'Color' on Line 1 in File '{file}'"}},
            {"an unknown top-level element",
             "<Settings/>",
             {{}, "Invalid Section 'Settings' on Line 1 in File '{file}'"}},
            {"text at top level",
             "hello <Properties/>",
             {{}, "Element Not Expected 'hello' on Line 1 in File '{file}'"}},
            {"text among the entries",
             "<Properties>stray<Integer id=\"i\">1</Integer></Properties>",
             {{}, "Element Not Expected 'stray' on Line 1 in File '{file}'"}},
            {"an unknown element in an array",
             "<Properties><StringArray id=\"v\"><Item>x</Item></StringArray>",
             {{}, "Invalid Section 'Item' on Line 1 in File '{file}'"}},
            {"text in an array",
             "<Properties><StringArray id=\"v\">x</StringArray>",
             {{}, "Element Not Expected 'x' on Line 1 in File '{file}'"}},
            {"a reader error",
             "<Properties>\n<Integer id=\"a\">1</Integr>\n</Properties>",
             {{}, "End 'Integr' Doesn't Match Start 'Integer' on Line 2 in File '{file}'"}},
    };
    expectOutcomes(cases, "xml");
}

// The rows rely on this layout: a four-byte mark, then sections of a four-byte type, a four-byte
// count and that many entries. Type 0 holds strings, 1 booleans, 2 integers, 3 doubles and 4
// vectors. A text is a two-byte length and its bytes, but the length counts UTF-16 units: the euro
// sign takes three bytes and has length 1, hence the second argument of text. A boolean is one
// byte, and 2 reads as true.
TEST_F(LarkPropertiesParserTest, BinaryFiles) {
    using Builder = PropertiesFileBuilder;
    // Offsets in the messages can be summed from the builder calls. For the negative type after a
    // kept section, 4 for the mark, 8 for the section head, 3 for the text i and 4 for its integer
    // make 19. A number cut short is reported where it begins, at 22, and a bad character at its
    // own first byte, at 15. Counts are checked against the remaining bytes before any entry is
    // stored, so 0x7FFFFFFF leaves the store empty although one whole entry follows.
    const std::vector<Case> cases = {
            {"only the mark", Builder().magic().bytes(), {{}, ""}},
            {"every section type",
             Builder()
                     .magic()
                     .section(2, 2)
                     .text("i")
                     .int32(-7)
                     .text("j")
                     .int32(0x12345678)
                     .section(1, 2)
                     .text("f")
                     .byte(0)
                     .text("t")
                     .byte(2)
                     .section(3, 1)
                     .text("d")
                     .float64(0.1234567)
                     .section(0, 2)
                     .text("amp")
                     .text("a&amp;b")
                     .text("\xC3\xA9", 1)
                     .text("\xE2\x82\xAC", 1)
                     .section(4, 2)
                     .text("v")
                     .int32(2)
                     .text("x&lt;")
                     .text("")
                     .text("w")
                     .int32(0)
                     .bytes(),
             {{"I i=-7", "I j=305419896", "B f=0", "B t=1", "D d=0.1234567", "S amp=a&b", "S \\u00E9=\\u20AC",
               "V v=[x<|]", "V w=[]"},
              ""}},
            {"sections in any order and number",
             Builder()
                     .magic()
                     .section(0, 1)
                     .text("s")
                     .text("first")
                     .section(0, 0)
                     .section(0, 1)
                     .text("s")
                     .text("second")
                     .bytes(),
             {{"S s=second"}, ""}},
            {"surrogate halves as the writer stores them",
             Builder().magic().section(0, 1).text("e").text("\xED\xA0\xBD\xED\xB8\x80\xEF\xBF\xBF", 3).bytes(),
             {{"S e=\\uD83D\\uDE00\\uFFFF"}, ""}},
            {"a section type out of range",
             Builder().magic().section(7, 0).bytes(),
             {{}, "Invalid Section '7' at Offset 4 in File '{file}'"}},
            {"a negative section type, after a section that stays",
             Builder().magic().section(2, 1).text("i").int32(1).section(-1, 0).bytes(),
             {{"I i=1"}, "Invalid Section '-1' at Offset 19 in File '{file}'"}},
            {"a negative count",
             Builder().magic().section(2, -1).bytes(),
             {{}, "Invalid Entry Count '-1' at Offset 8 in File '{file}'"}},
            {"a count beyond the data",
             Builder().magic().section(2, 0x7FFFFFFF).text("i").int32(1).bytes(),
             {{}, "Invalid Entry Count '2147483647' at Offset 8 in File '{file}'"}},
            {"an item count beyond the data",
             Builder().magic().section(4, 1).text("v").int32(1000).text("x").bytes(),
             {{}, "Invalid Item Count '1000' at Offset 15 in File '{file}'"}},
            {"a negative item count",
             Builder().magic().section(4, 1).text("v").int32(-2).text("x").bytes(),
             {{}, "Invalid Item Count '-2' at Offset 15 in File '{file}'"}},
            {"a value cut short",
             Builder().magic().section(2, 2).text("a").int32(1).text("b").raw("\x01\x02").bytes(),
             {{"I a=1"}, "Unexpected End of File at Offset 22 in File '{file}'"}},
            {"a string longer than the data",
             Builder().magic().section(0, 1).text("ab", 5).bytes(),
             {{}, "Unexpected End of File at Offset 16 in File '{file}'"}},
            {"a negative string length",
             Builder().magic().section(1, 1).text("abc", -32768).bytes(),
             {{}, "Invalid String Length '-32768' at Offset 12 in File '{file}'"}},
            {"a bad character in a string",
             Builder().magic().section(1, 1).text("a\xC0\x80", 2).byte(1).bytes(),
             {{}, "Invalid String Character at Offset 15 in File '{file}'"}},
            {"a section head cut short",
             Builder().magic().int32(2).raw("\x01").bytes(),
             {{}, "Unexpected End of File at Offset 8 in File '{file}'"}},
            {"bytes left after the last section",
             Builder().magic().section(1, 0).raw("\x01\x02").bytes(),
             {{}, "Unexpected End of File at Offset 12 in File '{file}'"}},
    };
    expectOutcomes(cases, "props");
}

TEST_F(LarkPropertiesParserTest, TheExtensionChoosesTheForm) {
    const std::string xml = "<Properties><Integer id=\"i\">1</Integer></Properties>";
    const std::string binary = PropertiesFileBuilder().magic().section(2, 1).text("i").int32(1).bytes();
    // The XML and the binary bytes hold the same single entry, so the rows differ only in whether
    // the chosen form can read them. The extension is compared without regard to case and the last
    // one counts: binary.xml.bin is read as binary. The file xml.props fails because XML text
    // lacks the binary mark.
    const struct {
        const char* name;
        std::string bytes;
        bool read;
    } files[] = {
            {"upper.XML", xml, true},       {"mixed.Xml", xml, true},  {"binary.props", binary, true},
            {"no-extension", binary, true}, {"xml.props", xml, false}, {"binary.xml.bin", binary, true},
    };
    for (const auto& file : files) {
        bool result = false;
        const Outcome outcome = parse(file.name, file.bytes, result);
        EXPECT_EQ(result, file.read) << file.name;
        EXPECT_EQ(outcome.store, file.read ? Lines{"I i=1"} : Lines{}) << file.name;
    }
    EXPECT_TRUE(log.contains("ParsePropertiesFileBinary :Error: Failed to Parse Binary Properties File \"" +
                             folder.file("xml.props") + "\" with Bad Header."));
}

TEST_F(LarkPropertiesParserTest, MissingFilesAndBadMarksRecordNoError) {
    Lark::LarkProperties store;
    Lark::LarkPropertiesParser parser(&store);
    const std::string missing = folder.file("missing.xml");
    EXPECT_FALSE(parser.ParsePropertiesFile(Lark::WidenString(missing)));
    // A missing binary file returns false without a log line, unlike the missing XML file; the
    // expected lines below hold none for it.
    EXPECT_FALSE(parser.ParsePropertiesFile(Lark::WidenString(folder.file("missing.bin"))));
    EXPECT_FALSE(parser.ParsePropertiesFile(Lark::WidenString(write("short.bin", "skb"))));
    EXPECT_FALSE(parser.ParsePropertiesFile(Lark::WidenString(write("other.bin", "skbq"))));
    // HasFailed speaks of recorded errors only, so callers must look at the result as well to
    // notice a missing file or a bad mark.
    EXPECT_FALSE(parser.HasFailed());
    EXPECT_EQ(log.lines(), (Lines{
                                   "ParsePropertiesFile :Warning: Properties File not found: \"" + missing + "\".",
                                   "ParsePropertiesFileBinary :Error: Failed to Parse Binary Properties File \"" +
                                           folder.file("short.bin") + "\" with Bad Header.",
                                   "ParsePropertiesFileBinary :Error: Failed to Parse Binary Properties File \"" +
                                           folder.file("other.bin") + "\" with Bad Header.",
                           }));
}

TEST_F(LarkPropertiesParserTest, TheFirstErrorStaysForTheParsersLife) {
    Lark::LarkProperties store;
    Lark::LarkPropertiesParser parser(&store);
    const std::string bad = write("bad.xml", "<Properties><Integer id=\"i\">x</Integer></Properties>");
    const std::string worse = write("worse.xml", "<Other/>");
    const std::string good = write("good.xml", "<Properties><Integer id=\"g\">2</Integer></Properties>");
    const std::string goodBinary =
            write("good.bin", PropertiesFileBuilder().magic().section(2, 1).text("b").int32(3).bytes());
    EXPECT_FALSE(parser.ParsePropertiesFile(Lark::WidenString(bad)));
    EXPECT_FALSE(parser.ParsePropertiesFile(Lark::WidenString(worse)));
    EXPECT_FALSE(parser.ParsePropertiesFile(Lark::WidenString(good)));
    // The binary form answers for its own file.
    EXPECT_TRUE(parser.ParsePropertiesFile(Lark::WidenString(goodBinary)));
    EXPECT_EQ(dump(store), (Lines{"I b=3", "I g=2"}));
    // The fault in worse.xml neither replaces the first error nor reaches the log, so both still
    // name bad.xml.
    const std::string error = "Invalid Integer Value: 'x' on Line 1 in File '" + bad + "'";
    EXPECT_EQ(parser.GetErrorText(), Lark::WidenString(error));
    EXPECT_EQ(log.lines(), Lines{"Error: " + error});
}

TEST_F(LarkPropertiesParserTest, WithoutAStoreFilesAreStillChecked) {
    // A null store is allowed: each file brings a warning, values are still checked, and a good
    // file still returns true.
    Lark::LarkPropertiesParser parser(nullptr);
    const std::string good = write("good.xml", "<Properties><Integer id=\"i\">1</Integer></Properties>");
    const std::string binary =
            write("good.bin", PropertiesFileBuilder().magic().section(2, 1).text("i").int32(1).bytes());
    EXPECT_TRUE(parser.ParsePropertiesFile(Lark::WidenString(good)));
    EXPECT_TRUE(parser.ParsePropertiesFile(Lark::WidenString(binary)));
    // This file has to follow the good XML file, because its error stays with the parser and would
    // make a later XML file return false.
    const std::string bad = write("bad.xml", "<Properties><Boolean id=\"b\">maybe</Boolean></Properties>");
    EXPECT_FALSE(parser.ParsePropertiesFile(Lark::WidenString(bad)));
    EXPECT_EQ(log.lines(), (Lines{
                                   "ParsePropertiesFile :Warning: Attempting to Parse Properties File \"" + good +
                                           "\" with NULL Properties Pointer.",
                                   "ParsePropertiesFileBinary :Warning: Attempting to Parse Properties File \"" +
                                           binary + "\" with NULL Properties Pointer.",
                                   "ParsePropertiesFile :Warning: Attempting to Parse Properties File \"" + bad +
                                           "\" with NULL Properties Pointer.",
                                   "Error: Invalid Boolean Value: 'MAYBE' on Line 1 in File '" + bad + "'",
                           }));
    Lark::LarkProperties store;
    parser.SetProperties(&store);
    EXPECT_EQ(parser.GetProperties(), &store);
}

TEST_F(LarkPropertiesParserTest, ReadsFilesPythonsElementTreeWrote) {
    // Python's standard XML writer: single-quoted declaration, two-blank indentation, blanks
    // before "/>", its own escaping of text and attributes.
    const std::string script = folder.write("write.py", R"(import codecs, sys
import xml.etree.ElementTree as ET
root = ET.Element("Properties")
def entry(tag, id, text):
    ET.SubElement(root, tag, id=id).text = text
entry("Integer", "count", "-42")
entry("Integer", "mask", "0xff")
entry("Boolean", "full", "true")
entry("Boolean", "muted", "No")
entry("Double", "scale", "1.25")
entry("String", "title", "Tom & Jerry's <game> \u00e9t\u00e9 \u20ac \U0001F600")
entry("String", "id \"quoted\" & <marked>", "x")
ET.SubElement(root, "String", id="empty")
names = ET.SubElement(root, "StringArray", id="names")
for text in ["one", "two & three", None]:
    ET.SubElement(names, "String").text = text
ET.indent(root)
path, encoding = sys.argv[1], sys.argv[2]
with open(path, "wb") as out:
    if encoding == "utf-8":
        out.write(codecs.BOM_UTF8)
    ET.ElementTree(root).write(out, encoding=encoding, xml_declaration=True)
)");
    // Ids and texts come back unescaped and 0xff becomes 255. The item whose text was None is the
    // empty last one in names, and U+1F600 shows as its two UTF-16 units, D83D and DE00.
    const Lines expected = {"I count=-42",
                            "I mask=255",
                            "B full=1",
                            "B muted=0",
                            "D scale=1.25",
                            "S empty=",
                            "S id \"quoted\" & <marked>=x",
                            "S title=Tom & Jerry's <game> \\u00E9t\\u00E9 \\u20AC \\uD83D\\uDE00",
                            "V names=[one|two & three|]"};
    expectPythonFiles(script, expected);
}

// XML leaves quotes in text alone, and so does Python's writer: a lone double quote or apostrophe
// in a value, or one before an escaped bracket, is text and ends nothing.
TEST_F(LarkPropertiesParserTest, QuotesInTextThatPythonWroteAreText) {
    // Unlike the script in the test before, this one puts no byte order mark before utf-8, so the
    // reader also has to manage without one.
    const std::string script = folder.write("quotes.py", R"(import sys
import xml.etree.ElementTree as ET
root = ET.Element("Properties")
for id, text in [("inch", '5" of rope'), ("its", "it's"), ("open", '"'), ("bracket", 'a "<b> c'),
                 ("mixed", "'\"'\"")]:
    ET.SubElement(root, "String", id=id).text = text
ET.SubElement(root, "Integer", id="after").text = "7"
names = ET.SubElement(root, "StringArray", id="names")
for text in ['"', "x'", '""y']:
    ET.SubElement(names, "String").text = text
ET.indent(root)
ET.ElementTree(root).write(sys.argv[1], encoding=sys.argv[2], xml_declaration=True)
)");
    // The integer after and the array come behind the strings with lone quotes, so their presence
    // shows that no quote swallowed the elements that follow. The array holds three items: a
    // double quote, x with an apostrophe, and two double quotes before y.
    const Lines expected = {"I after=7",      "S bracket=a \"<b> c", "S inch=5\" of rope",   "S its=it's",
                            "S mixed='\"'\"", "S open=\"",           "V names=[\"|x'|\"\"y]"};
    expectPythonFiles(script, expected);
}
