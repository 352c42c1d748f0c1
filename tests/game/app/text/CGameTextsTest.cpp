/*
 * Checks how the text table's file becomes texts looked up by id, across encodings, line forms and
 * files that hold nothing usable. Load takes no path, so a test writes the bytes under kFileName
 * in a temporary folder and makes that the working folder before it loads. The results are then
 * read through Has, Get and GetAll, and one test also compares the log lines that Load writes.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/text/CGameTexts.h"
#include "support/CapturingLogSink.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::CGameTexts;

namespace {

// Writes each 16-bit unit low byte first and adds no byte-order mark: U+0416 becomes the bytes 16
// 04. A character beyond 16 bits goes out as its two surrogates.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Locals are destroyed in reverse order, so the scope ends before the folder it points at. The
// returned table is read after both are gone and must answer from what Load kept.
CGameTexts LoadFrom(const std::string& bytes) {
    const TempFolder folder;
    folder.write(CGameTexts::kFileName, bytes);
    const WorkingFolderScope scope(folder.path());
    CGameTexts texts;
    texts.Load();
    return texts;
}

using Entries = std::vector<std::pair<int32_t, std::u16string>>;

void ExpectEntries(const CGameTexts& texts, const Entries& entries, const std::string& label) {
    for (const auto& [id, text] : entries) {
        // Has is asked as well because Get gives an empty text for an unknown id, which would pass
        // for an entry whose text is empty. Entries beyond the listed ones go unnoticed here.
        EXPECT_TRUE(texts.Has(id)) << label << " id " << id;
        EXPECT_EQ(texts.Get(id), text) << label << " id " << id;
    }
}

TEST(CGameTexts, ReadsEntriesByTheLineRules) {
    struct Case {
        std::u16string source;
        Entries entries;
        std::vector<int32_t> absent;
    };
    // A line counts when it starts with a number other than 0: "name 4" and "0 zero" leave no
    // entry. The later of two equal ids wins, a written backslash and n become a line break, and a
    // lone backslash at the end stays. In "+15x trailing" the x stuck to the number is dropped,
    // and the tab after 8 leaves three blanks.
    const std::vector<Case> cases = {
            {u"12 Hello\n-1 Title\n", {{12, u"Hello"}, {-1, u"Title"}}, {}},
            {u"5\n6 after\n", {{5, u""}, {6, u"after"}}, {}},
            {u"7 A\\nB\n", {{7, u"A\nB"}}, {}},
            {u"8\tx\n", {{8, u"   x"}}, {}},
            {u"\n\n3 three\n\n\n4 four", {{3, u"three"}, {4, u"four"}}, {}},
            {u"# heading\nname 4\n0 zero\n9 nine\n", {{9, u"nine"}}, {0, 4}},
            {u"2 first\n2 second\n", {{2, u"second"}}, {}},
            {u"+15x trailing\n", {{15, u"trailing"}}, {}},
            {u"n at the start\n10 n\\\n", {{10, u"n\\"}}, {}},
            {u"11 \u0416\u00e9 \U0001F600\n", {{11, u"\u0416\u00e9 \U0001F600"}}, {}},
    };
    for (const Case& c : cases) {
        // Narrows the characters, which is good enough for a label in failure messages.
        const std::string label(c.source.begin(), c.source.end());
        // The same text must read alike without and with the little-endian byte-order mark.
        for (const std::string& bytes : {Utf16Le(c.source), "\xFF\xFE" + Utf16Le(c.source)}) {
            const CGameTexts texts = LoadFrom(bytes);
            ExpectEntries(texts, c.entries, label);
            for (const int32_t id : c.absent) {
                EXPECT_FALSE(texts.Has(id)) << label;
            }
        }
    }
}

TEST(CGameTexts, ReadsUtf8AndCrLfAndMissingFiles) {
    // The literal is split after the mark because a hex escape takes in all hex digits that
    // follow, so the 1 would become part of \xBF.
    ExpectEntries(LoadFrom("\xEF\xBB\xBF"
                           "1 \xD0\x96\r\n2 b\r\n"),
                  {{1, u"\u0416"}, {2, u"b"}}, "utf-8");
    // Only a carriage return right before the line feed is dropped; the one between b and c stays
    // in the text.
    ExpectEntries(LoadFrom(Utf16Le(u"1 a\r\n2 b\rc\r\n")), {{1, u"a"}, {2, u"b\rc"}}, "crlf");
    // A file of one byte, too short for even one UTF-16 unit, gives an empty table.
    const CGameTexts none = LoadFrom(Utf16Le(u"").append("x"));
    EXPECT_FALSE(none.Has(1));
    EXPECT_EQ(none.Get(1), u"");

    const TempFolder folder;
    const WorkingFolderScope scope(folder.path());
    CGameTexts missing;
    missing.Load();
    EXPECT_FALSE(missing.Has(-1));
}

// A text file written by iconv, as a translator's tools would write it.
TEST(CGameTexts, ReadsTheOutputOfIconv) {
    const TempFolder folder;
    folder.write("source.txt", "-1 Vellmarsh \xD0\x96\n150 Player\n");
    // The shell's redirection creates the output file but not the folder it lies in.
    std::filesystem::create_directories(folder.path() / "data");
    // With plain UTF-16 as the target, iconv chooses the byte order itself.
    const std::string command =
            "iconv -f UTF-8 -t UTF-16 " + folder.file("source.txt") + " > " + folder.file(CGameTexts::kFileName);
    // Without a converted file the checks below would mean nothing, so the test stops here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const WorkingFolderScope scope(folder.path());
    CGameTexts texts;
    texts.Load();
    ExpectEntries(texts, {{-1, u"Vellmarsh \u0416"}, {150, u"Player"}}, "iconv");
}

// What the table says of its file, for each way it can be found: one line naming the file, what
// is wrong and what the game does instead, or none for a table that reads as it should.
TEST(CGameTexts, AFileMissingEmptyOrNotUtf16IsSaidInOneLineAndPlainUtf8IsRead) {
    const std::string file = CGameTexts::kFileName;
    const std::string blank = "; every text is blank";
    // Digits, blanks and Latin letters each have a zero byte in UTF-16, so a table with ids but no
    // zero byte cannot be in that encoding.
    const std::string notUtf16 =
            "Text table " + file + " has no byte-order mark and is plainly not UTF-16 (no zero byte in its ";
    const std::string utf8 = "-1 Vellmarsh \xD0\x96\r\n902 Skip\n903 Click to continue\n";
    struct Case {
        std::string what;
        // The file's bytes; none is written without them.
        std::optional<std::string> bytes;
        Entries entries;
        // The line said; none when empty.
        std::string said;
    };
    // The byte counts are those of the files: the utf8 text has lines of 17, 9 and 22 bytes, 48
    // together. In the 8-bit row C6 at offset 2 would open a two-byte character, but E8 cannot
    // continue it.
    const std::vector<Case> cases = {
            {"missing", std::nullopt, {}, "Text table " + file + " cannot be read (there is no such file)" + blank},
            {"empty", "", {}, "Text table " + file + " is empty" + blank},
            {"UTF-8 without a byte-order mark",
             utf8,
             {{-1, u"Vellmarsh \u0416"}, {902, u"Skip"}, {903, u"Click to continue"}},
             notUtf16 + "48 bytes); it is read as UTF-8"},
            {"8-bit text without a byte-order mark",
             "1 \xC6\xE8\n",
             {},
             notUtf16 + "5 bytes), nor UTF-8 (the byte at offset 2 starts no UTF-8 character)" + blank},
            {"UTF-8 without a mark or an id",
             "Skip\n",
             {},
             notUtf16 + "5 bytes); read as UTF-8, it holds no line that starts with an id: every text is blank"},
            {"UTF-16 without an id",
             Utf16Le(u"# texts\n"),
             {},
             "Text table " + file + " holds no line that starts with an id" + blank},
            {"UTF-16 with its mark", "\xFF\xFE" + Utf16Le(u"902 Skip\r\n"), {{902, u"Skip"}}, ""},
            {"UTF-16 without its mark", Utf16Le(u"902 Skip\r\n"), {{902, u"Skip"}}, ""},
            {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, {{-1, u"Vellmarsh \u0416"}, {902, u"Skip"}}, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const TempFolder folder;
        // No value means that no file is written, while an empty string writes an empty file; the
        // two are reported differently.
        if (row.bytes) {
            folder.write(CGameTexts::kFileName, *row.bytes);
        }
        const WorkingFolderScope scope(folder.path());
        // Must exist before Load, which is when the line is logged.
        const CapturingLogSink log;
        CGameTexts texts;
        texts.Load();
        ExpectEntries(texts, row.entries, row.what);
        // Rows with entries may list only some of them, as the last one leaves out 903, so the
        // full table is checked only where nothing is expected.
        if (row.entries.empty()) {
            EXPECT_TRUE(texts.GetAll().empty());
        }
        EXPECT_EQ(log.lines(), row.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.said});
    }
}

}  // namespace
