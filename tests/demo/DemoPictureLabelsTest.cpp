#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoTree.h"
#include "LabelLines.h"
#include "LabelledPictures.h"
#include "demo/demogen/FontFiles.h"
#include "demo/demogen/GlyphFace.h"
#include "demo/demogen/WcagContrast.h"
#include "framework/core/LarkFormat.h"
#include "game/scenes/CAnimation.h"
#include "support/DemoProgramFolder.h"

// The labels the picture generator draws into the demo's pictures, read from the pictures
// themselves: every labelled cel of its tables (each variant, each file and frame of a sequence,
// each atlas entry) against the same cel drawn without its label. Each line of a label reads on
// its own face as WCAG 2 asks of text (4.5, or 3 for large text), lies on that face with room to
// spare, and, where the game draws the picture translucent, still reads over what lies behind
// it. Persons are drawn mirrored when they walk left, so their marks read the same mirrored.
namespace {

using Cel = LabelledPictures::Cel;

// A glyph reads the same mirrored when, rendered at this size, it differs from its mirror image by
// less than the tolerance (the coverage that moves, over the coverage there is). Glyphs drawn
// symmetric stay well below it, letters such as B, R or 2 well above.
constexpr int32_t kGlyphPixels = 48;
constexpr double kMirrorTolerance = 0.12;
// The store's caption stands at least this high.
constexpr int32_t kCaptionRows = 12;

std::string Hex(uint32_t word) {
    return Lark::Format("%02x%02x%02x%02x", word & 0xFFu, (word >> 8) & 0xFFu, (word >> 16) & 0xFFu, word >> 24);
}

double Wanted(const LabelLine& line) {
    return IsLarge(line) ? wcag::kLargeTextContrast : wcag::kTextContrast;
}

class DemoPictureLabels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        pictures = std::make_unique<LabelledPictures>(VELLMARSH_DEMO_TABLES, VELLMARSH_DEMO_TOOLS, demo::gameFolder());
    }
    static void TearDownTestSuite() { pictures.reset(); }

    void SetUp() override {
        ASSERT_EQ(pictures->Problem(), "");
        ASSERT_FALSE(pictures->Cels().empty());
    }

    // The lines of the cel's label; a labelled cel that shows none is a failure of its own.
    static std::vector<LabelLine> Lines(const Cel& cel, std::vector<std::string>& failures) {
        const std::vector<LabelLine> lines =
                ReadLabelLines(pictures->Drawn(cel.file), pictures->Bare(cel.file), cel.rect);
        if (lines.empty()) {
            failures.push_back(cel.picture + ": its label \"" + cel.label + "\" does not show");
        }
        return lines;
    }

    static std::unique_ptr<LabelledPictures> pictures;
};

std::unique_ptr<LabelledPictures> DemoPictureLabels::pictures;

std::string Describe(const Cel& cel, const LabelLine& line, double contrast) {
    return Lark::Format("%s: \"%s\" in %s on %s at (%d, %d), %.2f (wants %.1f)", cel.picture.c_str(), cel.label.c_str(),
                        Hex(line.inkColour).c_str(), Hex(line.face).c_str(), line.ink.x, line.ink.y, contrast,
                        Wanted(line));
}

TEST_F(DemoPictureLabels, EveryLabelReadsOnItsOwnFace) {
    std::vector<std::string> failures;
    std::set<std::string> failingPictures;
    for (const Cel& cel : pictures->Cels()) {
        for (const LabelLine& line : Lines(cel, failures)) {
            if ((line.face >> 24) != 0xFFu) {
                failures.push_back(cel.picture + ": \"" + cel.label + "\" lies on a see-through face " +
                                   Hex(line.face) + ", which reads only by what happens to lie behind it");
                failingPictures.insert(cel.picture);
                continue;
            }
            const double contrast = SeenContrast(line);
            if (contrast < Wanted(line)) {
                failures.push_back(Describe(cel, line, contrast));
                failingPictures.insert(cel.picture);
            }
        }
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " label lines of " << failingPictures.size()
                                  << " pictures do not read:\n"
                                  << demo::report(failures);
}

TEST_F(DemoPictureLabels, EveryLabelLiesInsideItsFaceWithRoom) {
    std::vector<std::string> failures;
    for (const Cel& cel : pictures->Cels()) {
        for (const LabelLine& line : Lines(cel, failures)) {
            if (!line.roomy) {
                failures.push_back(Lark::Format(
                        "%s: \"%s\", inked at (%d, %d) %d x %d in the cel (%d, %d) %d x %d, "
                        "has not %d pixels of its face %s around it",
                        cel.picture.c_str(), cel.label.c_str(), line.ink.x, line.ink.y, line.ink.width, line.ink.height,
                        cel.rect.x, cel.rect.y, cel.rect.width, cel.rect.height, kLabelRoom, Hex(line.face).c_str()));
            }
        }
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " label lines without room:\n" << demo::report(failures);
}

// The colours that make up at least a hundredth of the picture: what a picture drawn over it
// may have behind it.
std::vector<uint32_t> MainColours(const PicturePixels& picture) {
    std::map<uint32_t, size_t> counts;
    for (const uint32_t word : picture.words) {
        ++counts[word];
    }
    std::vector<uint32_t> colours;
    for (const auto& [word, count] : counts) {
        if (count * 100 >= picture.words.size()) {
            colours.push_back(word);
        }
    }
    return colours;
}

// The level won writes its rating word over its panel, faded in by an animation whose last key
// frame the word rests on: the word is seen at that alpha over the panel.
TEST_F(DemoPictureLabels, EveryRatingWordReadsOverTheLevelWonPanel) {
    const DemoProgramFolder folder(demo::gameFolder());
    CAnimation fade("data/animations/statistics/text.anm", nullptr);
    ASSERT_GT(fade.GetFrameCount(), 1);
    fade.GoToLastFrame();
    const double alpha = fade.GetAlpha();
    const std::string panel = "images/statistic/statistics";
    const std::vector<uint32_t> grounds = MainColours(pictures->Drawn(panel + ".png"));
    ASSERT_FALSE(grounds.empty());
    std::vector<std::string> failures;
    int32_t read = 0;
    for (const char* const word : {"excellent", "well_done", "good", "complete"}) {
        const std::string picture = std::string("images/statistic/") + word;
        for (const Cel& cel : pictures->Cels()) {
            if (cel.picture != picture) {
                continue;
            }
            for (const LabelLine& line : Lines(cel, failures)) {
                ++read;
                for (const uint32_t ground : grounds) {
                    const double contrast = SeenContrast(line, alpha, ground);
                    if (contrast < Wanted(line)) {
                        failures.push_back(Describe(cel, line, contrast) + Lark::Format(", at alpha %.2f over %s of %s",
                                                                                        alpha, Hex(ground).c_str(),
                                                                                        panel.c_str()));
                    }
                }
            }
        }
    }
    EXPECT_EQ(read, 4);
    EXPECT_TRUE(failures.empty()) << demo::report(failures);
}

bool DrawnMirrored(const std::string& picture) {
    for (const char* const folder : {"images/persons/", "images/town_persons/", "images/animals/"}) {
        if (picture.rfind(folder, 0) == 0) {
            return true;
        }
    }
    return false;
}

// How far the character's glyph differs from its mirror image, rendered large in the face.
double GlyphMirrorDifference(const demogen::GlyphFace& face, char c) {
    const std::optional<demogen::RenderedGlyph> glyph = face.render(static_cast<unsigned char>(c));
    if (!glyph) {
        return 2;
    }
    std::vector<double> coverage;
    for (const uint8_t value : glyph->coverage) {
        coverage.push_back(value / 255.0);
    }
    return MirrorDifference(coverage, glyph->width, glyph->rows);
}

// A person walking left is drawn mirrored: each mark on a person's frames is a row of glyphs that
// reads the same backwards, each glyph symmetric in the face the generator sets labels in.
TEST_F(DemoPictureLabels, EveryMarkOfAPersonReadsTheSameMirrored) {
    const demogen::GlyphFace face(demogen::findFontFile("DejaVuSans-Bold.ttf"), kGlyphPixels);
    ASSERT_TRUE(face.isOpen());
    std::vector<std::string> failures;
    std::set<std::string> marks;
    for (const Cel& cel : pictures->Cels()) {
        if (DrawnMirrored(cel.picture) && !Lines(cel, failures).empty()) {
            marks.insert(cel.label);
        }
    }
    EXPECT_FALSE(marks.empty());
    for (const std::string& mark : marks) {
        if (!std::equal(mark.begin(), mark.end(), mark.rbegin())) {
            failures.push_back("\"" + mark + "\" reads otherwise backwards");
        }
        for (const char c : std::set<char>(mark.begin(), mark.end())) {
            const double difference = GlyphMirrorDifference(face, c);
            if (difference > kMirrorTolerance) {
                failures.push_back(Lark::Format("\"%s\": %c mirrored differs by %.2f", mark.c_str(), c, difference));
            }
        }
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " marks read otherwise mirrored:\n" << demo::report(failures);
}

TEST_F(DemoPictureLabels, TheStoreCaptionStandsTwelvePixelsHigh) {
    std::vector<std::string> failures;
    int32_t read = 0;
    for (const Cel& cel : pictures->Cels()) {
        if (cel.picture != "images/town_hud/store/panel_store_up") {
            continue;
        }
        for (const LabelLine& line : Lines(cel, failures)) {
            ++read;
            EXPECT_GE(line.ink.height, kCaptionRows) << cel.picture << " \"" << cel.label << "\"";
        }
    }
    EXPECT_EQ(read, 1);
    EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
