/*
 * Checks the demo's text table against what uses it: the XML data, the ids the screens ask for,
 * the numbers put into formatted texts and the glyphs of the fonts. The table, file list and
 * parsed documents come from the demo helpers. The first three tests gather offenders and report
 * them together at the end, so one run names each fault found instead of stopping at the first.
 * The last test looks for set sentences in the credits and in the readme.
 */
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoTree.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/ImageFont.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

// The text table: every id the data or the screens use, the shape of the texts that are
// formatted, and a glyph for every character in the fonts that draw texts.
namespace {

using Lark::CXmlNode;

// The ids the screens ask for by number.
std::vector<int32_t> fixedIds() {
    std::vector<int32_t> ids = {-2, -1, 49, 53, 54, 607, 620, 1100};
    const std::pair<int32_t, int32_t> ranges[] = {{1, 6},     {9, 19},    {100, 103}, {105, 117},
                                                  {121, 131}, {150, 157}, {230, 233}, {600, 605}};
    // Both ends belong to a range: {1, 6} adds the six ids 1 to 6.
    for (const auto& [first, last] : ranges) {
        for (int32_t id = first; id <= last; ++id) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Counts finds that do not overlap, as each search resumes behind the last find. The part must not
// be empty, since the search moves on by its length.
int32_t countOf(const std::u16string& text, const std::u16string& part) {
    int32_t count = 0;
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Makes a text printable in a failure message: each UTF-16 unit outside ASCII becomes one question
// mark, so a character stored as a surrogate pair shows as two.
std::string shown(const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) {
        out += c < 128 ? static_cast<char>(c) : '?';
    }
    return out;
}

}  // namespace

TEST(DemoTexts, EveryIdTheDataAndTheScreensUseExists) {
    const std::map<int32_t, std::u16string>& texts = demo::gameTexts();
    ASSERT_FALSE(texts.empty()) << "data/gametexts.txt is not a text table";
    std::vector<std::string> offenders;
    for (const int32_t id : fixedIds()) {
        if (texts.count(id) == 0) {
            offenders.push_back("asked for by the code: " + std::to_string(id));
        }
    }
    for (const auto& [file, document] : demo::dataXml()) {
        // A document without a root has no tree to walk, and the XML files under images/ are left
        // out of the check.
        if (!document.root || file.rfind("images/", 0) == 0) {
            continue;
        }
        demo::walk(*document.root, "", [&](const CXmlNode& node, const std::string& path) {
            for (const char* key : {"draw_name", "broken_draw_name", "build_action_string", "text"}) {
                const std::string* value = demo::attribute(node, key);
                // A node without the attribute passes. A value that does not start with a number
                // becomes 0 here, so it is reported unless the table holds an entry 0.
                if (value != nullptr && texts.count(std::atoi(value->c_str())) == 0) {
                    offenders.push_back(file + ": " + path + " " + key + "=\"" + *value + "\"");
                }
            }
        });
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoTexts, FormattedTextsCarryExactlyTheirNumbers) {
    // Goal templates carry the numbers of their goal type: three for building, collecting and
    // hiring, two for the mini-game, none for the fire.
    const std::map<int32_t, int32_t> numbers = {{53, 1},  {156, 2}, {300, 3}, {301, 3}, {302, 3}, {303, 3},
                                                {304, 0}, {305, 3}, {306, 3}, {307, 3}, {309, 2}};
    const std::map<int32_t, std::u16string>& texts = demo::gameTexts();
    std::vector<std::string> offenders;
    for (const auto& [id, text] : texts) {
        const auto expected = numbers.find(id);
        // Comparing the two counts finds a percent sign that does not begin "%i". "%i of %i"
        // counts 2 and 2, which suits id 156; "%i%%" counts 3 against 1 and is reported whatever
        // its id.
        const int32_t directives = countOf(text, u"%");
        const int32_t counts = countOf(text, u"%i");
        // An id that is not listed above must carry no number at all, so a new formatted text has
        // to be entered there with its count.
        if (directives != counts || counts != (expected == numbers.end() ? 0 : expected->second)) {
            offenders.push_back(std::to_string(id) + " \"" + shown(text) + "\"");
        }
    }
    // The loop above sees only ids the table holds, so a listed id that is absent needs this
    // second pass.
    for (const auto& [id, count] : numbers) {
        if (texts.count(id) == 0) {
            offenders.push_back(std::to_string(id) + " is missing");
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
    // The characters a player's name may hold: no control character among them.
    ASSERT_EQ(texts.count(-2), 1u);
    for (const char16_t c : texts.at(-2)) {
        EXPECT_GE(c, 32) << "text -2";
    }
}

TEST(DemoTexts, EveryDescriptorLoadsAndEveryTextHasItsGlyphs) {
    RecordingApp app;
    // Glyph rectangles are checked against the sizes of the real sheets.
    const RecordingGraphic::RealSizes realSizes;
    std::vector<std::string> offenders;
    const std::map<int32_t, std::u16string>& texts = demo::gameTexts();
    ASSERT_FALSE(texts.empty());
    // The fonts that draw the table's texts; digits_font draws only numbers.
    const std::set<std::string> textFonts = {"simplefont.txt",   "hint_font.txt",      "hudfont.txt",
                                             "mainmenufont.txt", "hud_headerFont.txt", "dialog_font.txt",
                                             "letterFont.txt"};
    for (const char* name : {"simplefont.txt", "hint_font.txt", "digits_font.txt", "hudfont.txt", "mainmenufont.txt",
                             "hud_headerFont.txt", "dialog_font.txt", "letterFont.txt"}) {
        Lark::ImageFont font(&app, (demo::gameFolder() / "fonts" / name).string());
        // A message box raised while the font loads counts as a failure too, even if the font data
        // calls itself initialized.
        if (!font.GetFontData().IsInitialized() || !app.messageBoxes.empty()) {
            offenders.push_back(std::string(name) + " does not load: " +
                                (app.messageBoxes.empty() ? "" : Lark::NarrowString(app.messageBoxes[0].second)));
            // The app is shared by all the fonts, so a box left here would be blamed on the next
            // one.
            app.messageBoxes.clear();
            continue;
        }
        // A font outside the set is held only to the digits and the few signs written with
        // numbers, not to the table's texts.
        if (textFonts.count(name) == 0) {
            for (const char16_t c : std::u16string(u"0123456789+-/ ")) {
                if (font.CharWidth(c) <= 0) {
                    offenders.push_back(std::string(name) + ": no glyph for '" + static_cast<char>(c) + "'");
                }
            }
            continue;
        }
        for (const auto& [id, text] : texts) {
            for (const char16_t c : text) {
                // A line break is not drawn and needs no glyph. Every other unit, the blank
                // included, must have a width above 0.
                if (c != u'\n' && font.CharWidth(c) <= 0) {
                    offenders.push_back(std::string(name) + ": text " + std::to_string(id) + ": no glyph for unit " +
                                        std::to_string(static_cast<int32_t>(c)));
                }
            }
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoTexts, TheCreditsAndTheReadmeSayTheContentIsGenerated) {
    const std::map<int32_t, std::u16string>& texts = demo::gameTexts();
    std::u16string credits;
    // The map is ordered by id, so the credits are every text from 1100 to the table's end. A new
    // text with a higher id joins them.
    for (auto it = texts.lower_bound(1100); it != texts.end(); ++it) {
        credits += it->second + u"\n";
    }
    EXPECT_NE(credits.find(u"generated by the project's tools"), std::u16string::npos);
    EXPECT_NE(credits.find(u"Levels 5 to 39 are generated practice levels"), std::u16string::npos);
    std::ifstream readme(std::string(VELLMARSH_DATA_SOURCE) + "/README.md");
    // A readme that cannot be opened reads as an empty string, and both searches below then fail.
    // Each sentence must also stand on one line of the readme, as a line break inside it would
    // defeat the search.
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("data of any other game is used"), std::string::npos);
    EXPECT_NE(text.find("Levels 5 to 39 are generated practice levels"), std::string::npos);
}
