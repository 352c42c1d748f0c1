#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/text/CGameTexts.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::CGameTexts;

namespace {

std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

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
        const std::string label(c.source.begin(), c.source.end());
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
    ExpectEntries(LoadFrom("\xEF\xBB\xBF"
                           "1 \xD0\x96\r\n2 b\r\n"),
                  {{1, u"\u0416"}, {2, u"b"}}, "utf-8");
    ExpectEntries(LoadFrom(Utf16Le(u"1 a\r\n2 b\rc\r\n")), {{1, u"a"}, {2, u"b\rc"}}, "crlf");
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
    std::filesystem::create_directories(folder.path() / "data");
    const std::string command =
            "iconv -f UTF-8 -t UTF-16 " + folder.file("source.txt") + " > " + folder.file(CGameTexts::kFileName);
    ASSERT_EQ(std::system(command.c_str()), 0);
    const WorkingFolderScope scope(folder.path());
    CGameTexts texts;
    texts.Load();
    ExpectEntries(texts, {{-1, u"Vellmarsh \u0416"}, {150, u"Player"}}, "iconv");
}

}  // namespace
