#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoScreens.h"
#include "FrameReplay.h"
#include "demo/demogen/WcagContrast.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CDialogPhrase.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/scenes/CCutScene.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "platform/window/WindowConstants.h"
#include "support/FakeSoundBackend.h"

// Every text the game writes on the demo's screens, read in frames as the game draws them: each
// glyph of its image fonts, in the colour the code draws it with, against the pixels drawn behind
// it before. WCAG 2 asks a contrast of 4.5 of text and 3 of large text; large here is a font of 24
// pixels and more (WCAG also counts bold text from 18.67 pixels as large: such text is held to 4.5
// here). A button's label is read on the button as it stands and with the pointer over it; its
// pressed picture is its normal one darkened, under which white reads better still.
namespace {

using Lark::CMyButton;

// The picture of each font's glyphs and the font's size, from the descriptors in the program's
// fonts folder.
std::map<std::string, int32_t> FontSizes(const std::filesystem::path& fonts) {
    std::map<std::string, int32_t> sizes;
    const std::regex image(R"(LayerSetImage\s+\w+\s+'([^']+)')");
    const std::regex size(R"(SetDefaultPointSize\s+(\d+))");
    for (const auto& entry : std::filesystem::directory_iterator(fonts)) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::smatch picture;
        std::smatch points;
        if (std::regex_search(text, picture, image) && std::regex_search(text, points, size)) {
            sizes["fonts/" + picture[1].str()] = std::stoi(points[1].str());
        }
    }
    return sizes;
}

// The bounds of both.
Lark::Rect Bounds(const Lark::Rect& a, const Lark::Rect& b) {
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    return Lark::Rect{left, top, std::max(a.x + a.width, b.x + b.width) - left,
                      std::max(a.y + a.height, b.y + b.height) - top};
}

std::string Hex(uint32_t word) {
    return Lark::Format("%02x%02x%02x", word & 0xFFu, (word >> 8) & 0xFFu, (word >> 16) & 0xFFu);
}

class DemoTextContrast : public DemoScreens {
protected:
    DemoTextContrast() : fontSizes(FontSizes(program.path() / "fonts")) {}

    // The frame drawn now (only the region of it), every glyph of it read; each text whose
    // contrast falls short is described in failures. The glyphs read.
    std::vector<FrameReplay::Glyph> ReadFrame(const std::string& screen, const Lark::Rect* region = nullptr) {
        FrameReplay replay(app.GetWidth(), app.GetHeight(),
                           region != nullptr ? *region : Lark::Rect{0, 0, app.GetWidth(), app.GetHeight()});
        const std::vector<FrameReplay::Glyph> glyphs = DrawnGlyphs(replay);
        EXPECT_EQ(replay.Unreplayed(), (std::map<std::string, int32_t>{})) << screen;
        ++framesRead;
        std::string last;
        for (const FrameReplay::Glyph& glyph : glyphs) {
            // Text behind a dialog, or under the shade it casts, belongs to what the dialog
            // holds off: WCAG asks nothing of such text.
            if (glyph.covered) {
                continue;
            }
            ++glyphsRead;
            const auto size = fontSizes.find(glyph.font);
            const double wanted = size != fontSizes.end() && size->second >= wcag::kLargeTextPixels
                                          ? wcag::kLargeTextContrast
                                          : wcag::kTextContrast;
            if (glyph.contrast >= wanted) {
                continue;
            }
            // One line for a run of glyphs of one font, colour and background.
            const std::string line = Lark::Format("%s: %s, %s on %s, %.2f (wants %.1f) at y %d", screen.c_str(),
                                                  glyph.font.c_str(), Hex(glyph.colour).c_str(),
                                                  Hex(glyph.background).c_str(), glyph.contrast, wanted, glyph.box.y);
            if (line != last) {
                failures.push_back(Lark::Format("%s, from x %d", line.c_str(), glyph.box.x));
                last = line;
            }
        }
        return glyphs;
    }

    // The frame as it stands, then again with the pointer resting on each labelled button.
    void ReadScreen(const std::string& screen) {
        ReadFrame(screen);
        for (CMyButton* const button : LabelledButtons()) {
            const Lark::Rect rect = RectOf(*button);
            app.GetWidgetManager()->MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
            Passes(2);
            ReadFrame(screen + " under the pointer", &rect);
        }
        app.GetWidgetManager()->MouseMove(0, 0);
        Passes(2);
    }

    void ExpectEveryTextReadable() {
        EXPECT_GT(framesRead, 0);
        EXPECT_GT(glyphsRead, 0);
        std::string described;
        for (const std::string& failure : failures) {
            described += "\n  " + failure;
        }
        EXPECT_TRUE(failures.empty()) << failures.size() << " texts below their contrast:" << described;
    }

    const std::map<std::string, int32_t> fontSizes;
    std::vector<std::string> failures;
    int32_t framesRead = 0;
    int32_t glyphsRead = 0;
};

TEST_F(DemoTextContrast, EveryGameDialogReadsOverTheTown) {
    VisitGameDialogs([&](const std::string& screen) { ReadScreen(screen); });
    ExpectEveryTextReadable();
}

TEST_F(DemoTextContrast, EveryMenuScreenReads) {
    VisitMenuScreens([&](const std::string& screen) { ReadScreen(screen); });
    ExpectEveryTextReadable();
}

TEST_F(DemoTextContrast, EveryPhraseOfTheCutScenesReads) {
    Player(1);
    for (const char* const path : {"data/cut_scenes/start_cut_scene/start_cut_scene.xml",
                                   "data/cut_scenes/finish_cut_scene/finish_cut_scene.xml"}) {
        ASSERT_NO_FATAL_FAILURE(OpenBoard(path));
        auto* const scene = dynamic_cast<Lark::CCutScene*>(app.GetBoard());
        ASSERT_NE(scene, nullptr) << path;
        // After its last phrase the scene asks for the next board, which may replace it at once.
        const std::vector<Lark::CCutScenePhrase>& phrases = scene->GetPhrases();
        const auto count = static_cast<int32_t>(phrases.size());
        EXPECT_GT(count, 0) << path;
        for (int32_t index = 0; index < count; ++index) {
            const Lark::CCutScenePhrase& phrase = phrases[static_cast<size_t>(index)];
            // Each phrase once it is written whole.
            ASSERT_TRUE(UpdateUntil(
                    [&] {
                        return scene->GetCurrentPhrase() == index && phrase.alpha >= 1 &&
                               phrase.elapsed >= phrase.revealTime;
                    },
                    3000))
                    << path << " phrase " << index;
            // A spoken phrase goes once its voice has ended.
            FakeSound* const voice = sound.find(phrase.voicePath + ".ogg");
            Passes(1);
            ReadScreen(Lark::Format("%s phrase %d", path, index));
            if (voice != nullptr) {
                voice->playing = false;
            }
        }
    }
    ExpectEveryTextReadable();
}

// The designed levels as a new player meets each: the loading screen with its tip, the level's
// opening dialog, the HUD in hard mode, and the panel of each building and producer under the
// pointer.
class DemoLevelTextContrast : public DemoTextContrast, public testing::WithParamInterface<int32_t> {};

TEST_P(DemoLevelTextContrast, EveryTextOfTheLevelReads) {
    const auto read = [&](const std::string& screen) {
        ReadScreen(screen);
    };
    ASSERT_TRUE(VisitLevel(GetParam(), read, read));
    // The opening dialog has been read: it goes, so that its phrases do not fade under the panels.
    if (CGameDialog* const opening = Level()->gameDialog) {
        opening->Close();
    }
    ASSERT_TRUE(UpdateUntil([&] { return Level()->gameDialog == nullptr; }, 500));
    const std::string name = Lark::Format("level %d under the pointer, ", GetParam());
    const auto hover = [&](const std::string& what, int32_t x, int32_t y) {
        app.GetWidgetManager()->MouseMove(x, y);
        // A panel fades in over a second.
        Passes(200);
        ReadFrame(name + what);
    };
    for (CBuilding* const building : Level()->buildingOrder) {
        const Lark::Rect bounds = building->GetLayoutBoard()->GetBoundsOnScreen();
        hover(building->typeName, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    for (const std::unique_ptr<CResourceProducer>& producer : Level()->producerOrder) {
        const CFloatPoint at = producer->sceneObject->GetPosition();
        hover("a producer", static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    }
    ExpectEveryTextReadable();
}

INSTANTIATE_TEST_SUITE_P(DesignedLevels, DemoLevelTextContrast, testing::Range(0, 5));

// The picture's rectangle when drawn with its top-left corner at (x, y).
Lark::Rect PictureAt(const Lark::CImageInfo& picture, int32_t x, int32_t y) {
    return Lark::Rect{x, y, picture.image != nullptr ? picture.image->GetWidth() : 0,
                      picture.image != nullptr ? picture.image->GetHeight() : 0};
}

// Every phrase of every dialog file of the demo, written whole in level 1: its text and the
// caption under it read, and both lie on the box (or the letter) they are written on.
TEST_F(DemoTextContrast, EveryPhraseOfEveryDialogFileReadsInsideItsBox) {
    Lark::CUserProfile& user = Player(40);
    user.SetLevelResult(1, 3);
    user.SetFlag("game_tutor_completed", "yes");
    app.LoadBoard("data/levels/level_1.xml");
    app.DeleteQueuedWidgets();
    // The loading screen's tip waits for a click.
    ASSERT_TRUE(UpdateUntil(
            [&] {
                ClickAt(app, 20, 120);
                return Level() != nullptr && !Level()->loadScreenShown;
            },
            4000));
    const Lark::CImageInfo box = app.GetImage("images/dialogs/back", false);
    const Lark::CImageInfo letter = app.GetImage("images/dialogs/letter_back", false);
    ASSERT_NE(box.image, nullptr);
    ASSERT_NE(letter.image, nullptr);
    const Lark::Rect letterRect = PictureAt(letter, app.GetWidth() / 2 - letter.image->GetWidth() / 2,
                                            app.GetHeight() / 2 - letter.image->GetHeight() / 2);
    std::vector<std::string> outside;
    int32_t phrasesRead = 0;
    for (const auto& entry : std::filesystem::directory_iterator(program.path() / "data" / "game_dialogs")) {
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (text.rfind("<dialog", 0) != 0) {
            continue;
        }
        const std::string path = "data/game_dialogs/" + entry.path().filename().string();
        CGameDialog* const dialog = Level()->OpenGameDialog(path);
        ASSERT_NE(dialog, nullptr) << path;
        for (int32_t index = 0; index < dialog->GetPhraseCount(); ++index) {
            CDialogPhrase& phrase = *dialog->GetPhrase(index);
            // Tutorial steps wait for play: each phrase is shown whole, then ended.
            ASSERT_TRUE(
                    UpdateUntil([&] { return dialog->GetCurrentPhraseIndex() == index && phrase.alpha >= 1; }, 2000))
                    << path << " phrase " << index;
            phrase.CompleteText();
            Passes(2);
            const std::string screen = Lark::Format("%s phrase %d", path.c_str(), index);
            const CFloatPoint at = dialog->GetPosition();
            const Lark::Rect onto = phrase.letterPhrase
                                            ? letterRect
                                            : PictureAt(box, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
            for (const FrameReplay::Glyph& glyph : ReadFrame(screen)) {
                const bool phraseFont = glyph.font == "fonts/dialog_font.png" || glyph.font == "fonts/letterfont.png";
                if (phraseFont && !DemoScreens::Inside(glyph.box, onto)) {
                    outside.push_back(Lark::Format("%s: a glyph at (%d, %d) off its box", screen.c_str(), glyph.box.x,
                                                   glyph.box.y));
                }
            }
            ++phrasesRead;
            phrase.End();
        }
    }
    EXPECT_GT(phrasesRead, 20);
    EXPECT_EQ(outside, std::vector<std::string>{});
    ExpectEveryTextReadable();
}

// The level's view of cheat mode while F1 is held with instant actions on, on level 0 (the map up
// to the top edge) and level 1 (under the resources panel): the play time, the board's path and the
// cheat line each on a line of its own, apart from the others, and each reads over the level.
TEST_F(DemoTextContrast, TheCheatViewsLinesLieApartAndReadOverTheLevel) {
    std::vector<std::string> apart;
    const auto read = [&](const std::string& screen) {
        if (CGameDialog* const opening = Level()->gameDialog) {
            opening->Close();
        }
        ASSERT_TRUE(UpdateUntil([&] { return Level()->gameDialog == nullptr; }, 500));
        Passes(2);
        // The view's glyphs are those the frame shows only with it.
        const std::vector<FrameReplay::Glyph> without = ReadFrame(screen);
        Lark::gCheatMode = true;
        Lark::gCheatInstantActions = true;
        platformWindows.pressKey(platform::VK_F1);
        const std::vector<FrameReplay::Glyph> with = ReadFrame(screen + " with the cheat view");
        platformWindows.releaseKey(platform::VK_F1);
        Lark::gCheatMode = false;
        Lark::gCheatInstantActions = false;
        // The view's lines by the top of their glyphs' boxes, each with the bounds of its ink.
        std::map<int32_t, Lark::Rect> lines;
        for (const FrameReplay::Glyph& glyph : with) {
            const bool before = std::any_of(without.begin(), without.end(), [&](const FrameReplay::Glyph& other) {
                return other.font == glyph.font && other.box.x == glyph.box.x && other.box.y == glyph.box.y;
            });
            if (before) {
                continue;
            }
            EXPECT_FALSE(glyph.covered) << screen << ": a glyph of the view at (" << glyph.box.x << ", " << glyph.box.y
                                        << ") lies under what is drawn later";
            const auto line = lines.find(glyph.box.y);
            lines[glyph.box.y] = line == lines.end() ? glyph.ink : Bounds(line->second, glyph.ink);
        }
        EXPECT_EQ(lines.size(), 3u) << screen << ": the time, the path and the cheat line";
        for (auto one = lines.begin(); one != lines.end(); ++one) {
            for (auto other = std::next(one); other != lines.end(); ++other) {
                if (one->second.Intersects(other->second)) {
                    apart.push_back(Lark::Format("%s: the lines at y %d and %d run into each other", screen.c_str(),
                                                 one->first, other->first));
                }
            }
        }
    };
    for (const int32_t level : {0, 1}) {
        ASSERT_TRUE(VisitLevel(
                level, [](const std::string&) {}, read));
    }
    EXPECT_EQ(apart, std::vector<std::string>{});
    ExpectEveryTextReadable();
}

}  // namespace
