#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoPicture.h"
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
// A town building's look: its parts in the file's objects, drawn by render queue, in file order
// within one queue.
constexpr const char* kTownLooks = "data/town/buildings/";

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

// A sign's mark is what the player takes in at a glance: the town's attention sign over a
// resident with something to say and the level's medals, which stand for the stars still to be
// won and so must not read as a count of them.
TEST_F(DemoPictureLabels, TheMarkOfEachSignStandsLargeOnItAndCountsNothing) {
    struct Sign {
        std::string picture;
        int32_t leastWidth;
        int32_t leastHeight;
    };
    const Sign signs[] = {
            // Half the sign's height, and a stroke of four pixels.
            {"images/town_hud/attention_icon", 4, 20},
            // Most of the medal inside its rim, as wide as high.
            {"images/hud/medal", 12, 12},
    };
    std::vector<std::string> failures;
    for (const Sign& sign : signs) {
        int32_t cels = 0;
        for (const Cel& cel : pictures->Cels()) {
            if (cel.picture != sign.picture) {
                continue;
            }
            ++cels;
            if (std::any_of(cel.label.begin(), cel.label.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                failures.push_back(cel.picture + ": its mark \"" + cel.label + "\" reads as a count");
            }
            // A mark of parts apart, as "!", reads as lines apart: the mark is all of them.
            int32_t left = cel.rect.x + cel.rect.width;
            int32_t top = cel.rect.y + cel.rect.height;
            int32_t right = cel.rect.x;
            int32_t bottom = cel.rect.y;
            for (const LabelLine& line : Lines(cel, failures)) {
                left = std::min(left, line.ink.x);
                top = std::min(top, line.ink.y);
                right = std::max(right, line.ink.x + line.ink.width);
                bottom = std::max(bottom, line.ink.y + line.ink.height);
            }
            if (right - left < sign.leastWidth || bottom - top < sign.leastHeight) {
                failures.push_back(Lark::Format("%s: \"%s\" inks %d x %d, wants %d x %d at least", cel.picture.c_str(),
                                                cel.label.c_str(), std::max(right - left, 0), std::max(bottom - top, 0),
                                                sign.leastWidth, sign.leastHeight));
            }
        }
        EXPECT_EQ(cels, 1) << sign.picture;
    }
    EXPECT_TRUE(failures.empty()) << demo::report(failures);
}

// One part of a town building's look: its picture, or the frames of its sequence, centred on its
// place.
struct LookPart {
    std::string image;
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t queue = 0;
};

std::vector<LookPart> LookParts(const std::string& look) {
    std::vector<LookPart> parts;
    const demo::XmlDocument document = demo::loadXml(look);
    if (document.root == nullptr) {
        return parts;
    }
    for (const Lark::CXmlNode* const object : demo::children(*document.root)) {
        const std::string* const image = demo::attribute(*object, "image");
        const std::string* const centre = demo::attribute(*object, "center_pos");
        const std::string* const queue = demo::attribute(*object, "render_queue");
        const std::vector<std::string> place = centre != nullptr ? demo::words(*centre) : std::vector<std::string>{};
        if (image != nullptr && place.size() == 2) {
            parts.push_back(
                    {*image, std::stoi(place[0]), std::stoi(place[1]), queue != nullptr ? std::stoi(*queue) : 0});
        }
    }
    // The game draws a look's parts by their render queue, in file order within one.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const LookPart& a, const LookPart& b) { return a.queue < b.queue; });
    return parts;
}

// The part's pictures: the one picture, or each frame of its numbered sequence.
std::vector<demo::Picture> PicturesOf(const LookPart& part) {
    std::vector<demo::Picture> frames;
    const std::string first = "_0000";
    const bool sequence = part.image.size() > first.size() && part.image.compare(part.image.size() - 5, 5, first) == 0;
    for (int32_t index = 0; index < (sequence ? 10000 : 1); ++index) {
        const std::string name =
                sequence ? part.image.substr(0, part.image.size() - 4) + Lark::Format("%04d", index) : part.image;
        demo::Picture picture = demo::readPicture(name);
        if (picture.width == 0) {
            break;
        }
        frames.push_back(std::move(picture));
    }
    return frames;
}

// The label of a town building's picture lies clear of every part its look draws over it (the
// fountain's water, a part of another queue): no pixel of such a part within the room a label
// keeps around its ink.
TEST_F(DemoPictureLabels, EveryLabelOfATownBuildingIsClearOfThePartsItsLookDrawsOverIt) {
    std::vector<std::string> failures;
    int32_t partsOver = 0;
    for (const std::string& file : demo::gameFiles()) {
        if (file.rfind(kTownLooks, 0) != 0 || file.size() < 9 || file.compare(file.size() - 9, 9, "/back.xml") != 0) {
            continue;
        }
        const std::vector<LookPart> parts = LookParts(file);
        for (size_t under = 0; under < parts.size(); ++under) {
            const demo::Picture picture = demo::readPicture(parts[under].image);
            const int32_t left = parts[under].centreX - picture.width / 2;
            const int32_t top = parts[under].centreY - picture.height / 2;
            for (const Cel& cel : pictures->Cels()) {
                if (cel.picture != parts[under].image) {
                    continue;
                }
                for (const LabelLine& line : Lines(cel, failures)) {
                    const Lark::Rect clear{left + line.ink.x - cel.rect.x - kLabelRoom,
                                           top + line.ink.y - cel.rect.y - kLabelRoom, line.ink.width + 2 * kLabelRoom,
                                           line.ink.height + 2 * kLabelRoom};
                    for (size_t over = under + 1; over < parts.size(); ++over) {
                        const LookPart& part = parts[over];
                        for (const demo::Picture& frame : PicturesOf(part)) {
                            ++partsOver;
                            int32_t covered = 0;
                            for (int32_t y = 0; y < frame.height; ++y) {
                                for (int32_t x = 0; x < frame.width; ++x) {
                                    covered +=
                                            !frame.Clear(x, y) && clear.Contains(part.centreX - frame.width / 2 + x,
                                                                                 part.centreY - frame.height / 2 + y);
                                }
                            }
                            if (covered > 0) {
                                failures.push_back(Lark::Format(
                                        "%s: %s covers %d pixels of \"%s\" of %s and its room (%d, %d) %d x %d",
                                        file.c_str(), part.image.c_str(), covered, cel.label.c_str(),
                                        cel.picture.c_str(), clear.x, clear.y, clear.width, clear.height));
                                break;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(partsOver, 0) << "no look draws a part over a labelled picture";
    EXPECT_TRUE(failures.empty()) << demo::report(failures);
}

}  // namespace
