/*
 * Checks that a property store written to disk has the expected bytes and can be read back. The
 * file name decides the form: ".xml" in lower or upper case gives XML, while the other names used
 * here, such as ".bin", ".props" or one without extension, give the binary form. The fixture
 * writes into a temporary folder, returns the bytes for exact comparison, and hands files to a
 * fresh parser whose store is compared through text dumps. Later tests cover refused writes, where
 * an existing file must keep its content, and a run of Python's XML parser over the output.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PropertiesTestSupport.h"
#include "fixtures/PropertiesFileBuilder.h"
#include "framework/core/LarkPropertiesParser.h"
#include "framework/core/LarkPropertiesWriter.h"
#include "framework/core/LarkStrings.h"
#include "support/ArchiveFixtures.h"
#include "support/CapturingLogSink.h"
#include "support/FileRegistryScope.h"
#include "support/TempFolder.h"

using propertiestest::dump;
using Lines = std::vector<std::string>;

namespace {

// The UTF-8 byte order mark, expected in front of the root element of the XML files.
const std::string kBom = "\xEF\xBB\xBF";

class LarkPropertiesWriterTest : public testing::Test {
protected:
    // The bytes the writer leaves in a file of that name.
    std::string written(Lark::LarkProperties& store, const std::string& name) {
        // A new writer for each call keeps HasFailed about this write alone.
        Lark::LarkPropertiesWriter writer(&store);
        EXPECT_TRUE(writer.WritePropertiesFile(Lark::WidenString(folder.file(name)))) << name;
        EXPECT_FALSE(writer.HasFailed());
        return fixtures::readBytes(folder.file(name));
    }

    // What a fresh parser reads back from the file.
    Lark::LarkProperties readBack(const std::string& name) {
        // Nothing of the written store is reused, so a match can come only from the file.
        Lark::LarkProperties store;
        Lark::LarkPropertiesParser parser(&store);
        EXPECT_TRUE(parser.ParsePropertiesFile(Lark::WidenString(folder.file(name))))
                << Lark::NarrowString(parser.GetErrorText());
        return store;
    }

    // Must stay above scope, whose initializer calls folder.path(): members are built in
    // declaration order and destroyed in reverse.
    TempFolder folder;
    FileRegistryScope scope{folder.path().string()};
};

// A store holding a boolean and an integer under one id, a double, a string and two vectors.
Lark::LarkProperties smallStore() {
    Lark::LarkProperties store;
    // Setting "count" ahead of "a" lets the expected bytes show that entries come out ordered by
    // id, not by insertion.
    store.SetInteger(u"count", 5);
    store.SetBoolean(u"count", true);
    store.SetInteger(u"a", -1);
    store.SetDouble(u"ratio", 0.1234567);
    store.SetString(u"title", u"a<b");
    store.SetStringVector(u"list", {u"x&y", u"\u00E9"});
    store.SetStringVector(u"none", {});
    return store;
}

}  // namespace

TEST_F(LarkPropertiesWriterTest, XmlGoldenBytes) {
    Lark::LarkProperties store = smallStore();
    // The types follow a fixed order: integers, booleans, doubles, strings, vectors. Doubles are
    // rounded to six decimals, so 0.1234567 becomes 0.123457, and a vector without items closes in
    // its own tag. Both "count" entries appear, because the id exists in two tables.
    EXPECT_EQ(written(store, "small.xml"), kBom + "<Properties>\n"
                                                  "\t<Integer id=\"a\">-1</Integer>\n"
                                                  "\t<Integer id=\"count\">5</Integer>\n"
                                                  "\t<Boolean id=\"count\">true</Boolean>\n"
                                                  "\t<Double id=\"ratio\">0.123457</Double>\n"
                                                  "\t<String id=\"title\">a&lt;b</String>\n"
                                                  "\t<StringVector id=\"list\">\n"
                                                  "\t\t<String>x&amp;y</String>\n"
                                                  "\t\t<String>\xC3\xA9</String>\n"
                                                  "\t</StringVector>\n"
                                                  "\t<StringVector id=\"none\"/>\n"
                                                  "</Properties>\n");
    Lark::LarkProperties one;
    one.SetInteger(u"count", 5);
    EXPECT_EQ(written(one, "one.XML"), kBom + "<Properties>\n\t<Integer id=\"count\">5</Integer>\n</Properties>\n");
    Lark::LarkProperties empty;
    EXPECT_EQ(written(empty, "empty.xml"), kBom + "<Properties/>\n");
}

TEST_F(LarkPropertiesWriterTest, BinaryGoldenBytes) {
    Lark::LarkProperties store = smallStore();
    // Each section starts with a type number and an entry count, in the same type order as the XML
    // form: 2 for integers, 1 for booleans, 3 for doubles, 0 for strings, 4 for vectors. Texts
    // carry the XML entities here too, while the double keeps its full value. The last list item
    // takes two bytes in UTF-8 but is given a length of 1, so lengths do not count bytes.
    const std::string expected = PropertiesFileBuilder()
                                         .magic()
                                         .section(2, 2)
                                         .text("a")
                                         .int32(-1)
                                         .text("count")
                                         .int32(5)
                                         .section(1, 1)
                                         .text("count")
                                         .byte(1)
                                         .section(3, 1)
                                         .text("ratio")
                                         .float64(0.1234567)
                                         .section(0, 1)
                                         .text("title")
                                         .text("a&lt;b")
                                         .section(4, 2)
                                         .text("list")
                                         .int32(2)
                                         .text("x&amp;y")
                                         .text("\xC3\xA9", 1)
                                         .text("none")
                                         .int32(0)
                                         .bytes();
    EXPECT_EQ(written(store, "small.props"), expected);
    Lark::LarkProperties empty;
    // An empty store still produces the magic and five section headers with a count of 0, not an
    // empty file.
    const std::string nothing = written(empty, "empty");
    EXPECT_EQ(nothing.size(), 44u);
    EXPECT_EQ(nothing, PropertiesFileBuilder()
                               .magic()
                               .section(2, 0)
                               .section(1, 0)
                               .section(3, 0)
                               .section(0, 0)
                               .section(4, 0)
                               .bytes());
}

TEST_F(LarkPropertiesWriterTest, EveryValueTypeRoundTrips) {
    Lark::LarkProperties store = propertiestest::everyType();
    for (const char* name : {"every.xml", "every.bin"}) {
        // Called for the file it leaves; the returned bytes are not needed.
        written(store, name);
        EXPECT_EQ(dump(readBack(name)), dump(store)) << name;
    }
}

TEST_F(LarkPropertiesWriterTest, TheBinaryFormKeepsWhatXmlCannot) {
    // XML collapses white space and keeps six decimals; the binary form keeps everything.
    Lark::LarkProperties store;
    store.SetString(u"edges", u" leading and trailing ");
    store.SetString(u"controls", u"tab\there\r\n");
    store.SetStringVector(u"items", {u"  ", u"\t"});
    store.SetDouble(u"ratio", 0.1234567);
    // The smallest positive double and, on the next line, the most negative finite one: the two
    // ends that a rounded text form would strain most.
    store.SetDouble(u"tiny", 4.9e-324);
    store.SetDouble(u"huge", -1.7976931348623157e308);
    store.SetDouble(u"nan", std::nan(""));
    written(store, "exact.bin");
    const Lark::LarkProperties back = readBack("exact.bin");
    // Comparing dumps also covers the NaN entry, which would never equal itself as a double.
    EXPECT_EQ(dump(back), dump(store));
    EXPECT_EQ(back.GetDouble(u"ratio"), 0.1234567);

    written(store, "rounded.xml");
    const Lark::LarkProperties xml = readBack("rounded.xml");
    EXPECT_EQ(xml.GetString(u"edges"), u"leading and trailing");
    // The tab and the carriage return each become a blank. The line feed survives because it is
    // written as an entity, which is decoded only after white space has been collapsed and
    // trimmed.
    EXPECT_EQ(xml.GetString(u"controls"), u"tab here \n");
    // Two blanks are written as a blank and "&nbsp;"; trimming takes the plain one and the entity
    // gives one back. A lone tab has no entity, so nothing is left of it.
    EXPECT_EQ(xml.GetStringVector(u"items"), (Lark::LarkProperties::StringVector{u" ", u""}));
    EXPECT_EQ(xml.GetDouble(u"ratio"), 0.123457);
    EXPECT_EQ(xml.GetDouble(u"tiny"), 0.0);
    // Compared as a ratio, since the decimal text of some 300 digits need not read back to the
    // very last bit.
    EXPECT_NEAR(xml.GetDouble(u"huge") / -1.7976931348623157e308, 1.0, 1e-12);
    // Not a number is written as printf writes it, and read back.
    EXPECT_TRUE(std::isnan(xml.GetDouble(u"nan")));
}

TEST_F(LarkPropertiesWriterTest, InfinitiesAreReadBackFromXml) {
    Lark::LarkProperties store;
    store.SetDouble(u"up", HUGE_VAL);
    store.SetDouble(u"down", -HUGE_VAL);
    // The minus sets the sign bit, which is what makes the text "-nan" below.
    store.SetDouble(u"nan", -std::nan(""));
    store.SetString(u"after", u"kept");
    const std::string text = written(store, "infinite.xml");
    EXPECT_NE(text.find("<Double id=\"up\">inf</Double>"), std::string::npos);
    EXPECT_NE(text.find("<Double id=\"nan\">-nan</Double>"), std::string::npos);
    const Lark::LarkProperties back = readBack("infinite.xml");
    EXPECT_EQ(back.GetDouble(u"up"), HUGE_VAL);
    EXPECT_EQ(back.GetDouble(u"down"), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(back.GetDouble(u"nan")));
    // Strings follow doubles in the file, so this shows that the parser gets past the words "inf"
    // and "nan" to the entries after them.
    EXPECT_EQ(back.GetString(u"after"), u"kept");
}

TEST_F(LarkPropertiesWriterTest, NoStoreIsAnError) {
    CapturingLogSink log;
    Lark::LarkPropertiesWriter writer(nullptr);
    EXPECT_FALSE(writer.WritePropertiesFile(Lark::WidenString(folder.file("none.xml"))));
    EXPECT_FALSE(writer.WritePropertiesFileBinary(Lark::WidenString(folder.file("none.bin"))));
    EXPECT_TRUE(writer.HasFailed());
    EXPECT_EQ(writer.GetErrorText(), u"Error: Cannot write NULL Properties Pointer.");
    // Two calls failed but one line was logged: the repeated error is not reported again. The
    // error text already begins with "Error:", and the log line carries that word a second time.
    EXPECT_EQ(log.lines(), Lines{"Error: Error: Cannot write NULL Properties Pointer."});
    EXPECT_FALSE(std::filesystem::exists(folder.file("none.xml")));
    Lark::LarkProperties store;
    // An earlier failure does not block the writer; once it has a store, the next write goes
    // through.
    writer.SetProperties(&store);
    EXPECT_EQ(writer.GetProperties(), &store);
    EXPECT_TRUE(writer.WritePropertiesFile(Lark::WidenString(folder.file("some.xml"))));
}

TEST_F(LarkPropertiesWriterTest, FoldersAreMadeAndFailedWritesKeepTheOldFile) {
    Lark::LarkProperties store = propertiestest::everyType();
    for (const char* name : {"new/folder/settings.xml", "new/folder/settings.bin"}) {
        written(store, name);
        EXPECT_EQ(dump(readBack(name)), dump(store)) << name;
    }
    Lark::LarkPropertiesWriter writer(&store);
    for (const char* name : {"old.xml", "old.bin"}) {
        const std::string old = folder.write(name, "old");
        // The parent in this path is a regular file, so the folder for the new file cannot be
        // made.
        EXPECT_FALSE(writer.WritePropertiesFile(Lark::WidenString(old + "/below.xml"))) << name;
        std::filesystem::create_directories(folder.file(std::string(name) + ".d"));
        // Here the target name is taken by a folder, so the finished file cannot be put in place.
        EXPECT_FALSE(writer.WritePropertiesFile(Lark::WidenString(folder.file(std::string(name) + ".d")))) << name;
        EXPECT_EQ(fixtures::readBytes(old), "old") << name;
    }
    // Failures of the file system show only in the return value; they do not set the writer's
    // failed state, so callers have to check the result of each write.
    EXPECT_FALSE(writer.HasFailed());
}

TEST_F(LarkPropertiesWriterTest, TextsTooLongForTheBinaryFormAreRefused) {
    CapturingLogSink log;
    Lark::LarkProperties store;
    // Integers come before vectors in the file, so the write has begun with a valid entry by the
    // time the long text is refused.
    store.SetInteger(u"a", 1);
    // 10,000 '<' become 40,000 units once encoded, more than a string's count can hold.
    store.SetStringVector(u"v", {std::u16string(10000, u'<')});
    const std::string old = folder.write("long.bin", "old");
    Lark::LarkPropertiesWriter writer(&store);
    EXPECT_FALSE(writer.WritePropertiesFile(Lark::WidenString(old)));
    EXPECT_EQ(fixtures::readBytes(old), "old");
    // Unlike the file system failures in the test above, this refusal leaves an error text.
    EXPECT_EQ(writer.GetErrorText(), u"Error: A Text is too long for a Binary Properties File.");
    // XML has no such limit.
    written(store, "long.xml");
    EXPECT_EQ(dump(readBack("long.xml")), dump(store));
}

TEST_F(LarkPropertiesWriterTest, PythonsXmlParserReadsTheXmlForm) {
    // Texts without runs of blanks or line feeds, whose entities ("&nbsp;", "&cr;") are this
    // format's own and not XML's.
    Lark::LarkProperties store;
    store.SetInteger(u"count", -42);
    store.SetBoolean(u"full", true);
    store.SetDouble(u"scale", 1.25);
    // Covers the five characters XML reserves, letters outside ASCII, and a last character that
    // needs two UTF-16 units.
    store.SetString(u"title", u"Tom & Jerry's <game> \"\u00E9t\u00E9\" \u20AC \U0001F600");
    // Ids are written as attribute values, so a quote left as it is would end the attribute early.
    store.SetString(u"id \"quoted\" & <marked>", u"x");
    store.SetStringVector(u"names", {u"one", u"", u"<three>"});
    written(store, "ours.xml");
    // The script prints one line per entry: tag, id, then the text, or the items joined by bars
    // when the entry has children. Escaping to ASCII keeps the output independent of the console's
    // encoding.
    const std::string script = folder.write("read.py", R"(import sys
import xml.etree.ElementTree as ET
def shown(text):
    return (text or "").encode("ascii", "backslashreplace").decode()
for entry in ET.parse(sys.argv[1]).getroot():
    items = "|".join(shown(item.text) for item in entry)
    print(entry.tag, shown(entry.get("id")), shown(entry.text).strip() if len(entry) == 0 else "[" + items + "]")
)");
    const std::string listing = folder.file("listing.txt");
    // Needs python3 and a shell. The paths are in single quotes to allow blanks, and ASSERT stops
    // the test before a missing listing is read.
    ASSERT_EQ(std::system(("python3 '" + script + "' '" + folder.file("ours.xml") + "' > '" + listing + "'").c_str()),
              0);
    // The id starting with "id" precedes "title" although it was set later. The empty item shows
    // as nothing between two bars, and the last character of the title arrives as a single code
    // point, not as two halves.
    EXPECT_EQ(fixtures::readBytes(listing),
              "Integer count -42\n"
              "Boolean full true\n"
              "Double scale 1.250000\n"
              "String id \"quoted\" & <marked> x\n"
              "String title Tom & Jerry's <game> \"\\xe9t\\xe9\" \\u20ac \\U0001f600\n"
              "StringVector names [one||<three>]\n");
}
