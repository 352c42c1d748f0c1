#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "DemoTree.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImageHandlerPng.h"
#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/Checkbox.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/Slider.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyListWidget.h"
#include "game/dialogs/COptionsDialog.h"
#include "game/dialogs/COptionsDialogLayout.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/town/CSelectLevelMenu.h"
#include "support/AppEnvironment.h"
#include "support/DemoProgramFolder.h"
#include "support/RecordingGraphic.h"

// The demo's menu pictures against what the game places on them: the level select's buttons in
// their columns beside the stars, the options dialog's widgets and texts on its panel, the
// players' list with its selected line, and the panels of the dialogs that write their own title.
namespace {

using Lark::Rect;

constexpr Rect kScreen{0, 0, 1024, 768};

// The picture's pixels as the engine decodes it (red in the low byte); empty when it is no PNG.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Picture ReadPicture(const std::string& name) {
    const std::string bytes = demo::readGameFile(name + ".png");
    KImageBufferHolder holder;
    KImageHandlerPng handler;
    Picture picture;
    if (bytes.empty() || !handler.decode(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         static_cast<uint32_t>(bytes.size()), holder.image)) {
        return picture;
    }
    picture.width = holder.image.width;
    picture.height = holder.image.height;
    picture.pixels.assign(holder.image.pixels, holder.image.pixels + picture.width * picture.height);
    return picture;
}

double Channel(uint32_t value) {
    const double c = static_cast<double>(value & 0xffu) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of a decoded pixel (red in the low byte).
double Luminance(uint32_t pixel) {
    return 0.2126 * Channel(pixel) + 0.7152 * Channel(pixel >> 8) + 0.0722 * Channel(pixel >> 16);
}

uint32_t PixelOf(const Lark::Color& colour) {
    return static_cast<uint32_t>(colour.red) | static_cast<uint32_t>(colour.green) << 8 |
           static_cast<uint32_t>(colour.blue) << 16;
}

// The contrast ratio of two colours, 1 to 21; text wants at least 4.5.
double Contrast(uint32_t first, uint32_t second) {
    const double a = Luminance(first) + 0.05;
    const double b = Luminance(second) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

std::string Describe(const char* what, const Rect& rect) {
    return Lark::Format("%s (%d, %d, %d x %d)", what, rect.x, rect.y, rect.width, rect.height);
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Each pair of the named rectangles that overlaps.
struct Placed {
    std::string what;
    Rect rect;
};

std::vector<std::string> Overlaps(const std::vector<Placed>& placed) {
    std::vector<std::string> found;
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            if (placed[i].rect.Intersects(placed[j].rect)) {
                found.push_back(Describe(placed[i].what.c_str(), placed[i].rect) + " and " +
                                Describe(placed[j].what.c_str(), placed[j].rect));
            }
        }
    }
    return found;
}

TEST(DemoMenuFit, TheLevelButtonsLieOnTheScreenClearOfEachOtherAndOfEveryStar) {
    using Lark::CSelectLevelMenu;
    const Picture star = ReadPicture(CSelectLevelMenu::kStarImage);
    ASSERT_GT(star.width, 0);
    std::vector<Placed> placed;
    for (const char* name : {"images/select_level/level_icon", "images/select_level/level_icon_over",
                             "images/select_level/level_icon_down", "images/select_level/level_unavailable_icon"}) {
        const Picture icon = ReadPicture(name);
        ASSERT_GT(icon.width, 0) << name;
        placed.clear();
        std::vector<std::string> offScreen;
        for (int32_t level = 0; level < CSelectLevelMenu::kLevelCount; ++level) {
            const int32_t column = level / CSelectLevelMenu::kRowsPerColumn;
            const int32_t row = level % CSelectLevelMenu::kRowsPerColumn;
            const Rect button{CSelectLevelMenu::kButtonLeft + CSelectLevelMenu::kColumnStep * column,
                              CSelectLevelMenu::kButtonTop + CSelectLevelMenu::kRowStep * row, icon.width, icon.height};
            const std::string what = Lark::Format("level %d", level);
            if (!Inside(button, kScreen)) {
                offScreen.push_back(Describe(what.c_str(), button));
            }
            placed.push_back({what, button});
            // Every level may show all its stars.
            for (int32_t k = 0; k < CSelectLevelMenu::kMaxStars; ++k) {
                const int32_t centreX = CSelectLevelMenu::kStarLeft + CSelectLevelMenu::kColumnStep * column +
                                        CSelectLevelMenu::kStarStep * k;
                const int32_t centreY = CSelectLevelMenu::kStarTop + CSelectLevelMenu::kRowStep * row;
                placed.push_back({Lark::Format("star %d of level %d", k, level),
                                  Rect{centreX - star.width / 2, centreY - star.height / 2, star.width, star.height}});
            }
        }
        EXPECT_EQ(offScreen, std::vector<std::string>{}) << name << " off the screen";
        EXPECT_EQ(Overlaps(placed), std::vector<std::string>{}) << name;
    }
}

// The demo's program folder with the game's application started on a copy of it.
class DemoMenuDialogs : public testing::Test, protected AppEnvironment {
protected:
    DemoMenuDialogs() {
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("DemoMenuDialogs-%d-%d", getpid(), ++started)));
        EXPECT_TRUE(app.Init());
        Lark::gGameApp = &app;
    }
    ~DemoMenuDialogs() override {
        Lark::gGameApp = nullptr;
        app.Shutdown();
        app.DeleteQueuedWidgets();
    }

    Lark::Dialog* Slot(int32_t slot) { return app.GetWidgetManager()->GetDialog(slot); }

    // A text as the dialog writes it: its width in the font, centred across the dialog or from
    // its left edge, from the baseline up by the font's ascent and down by the rest of its height.
    Placed Text(Lark::ImageFont& font, int32_t textId, int32_t dialogWidth, int32_t left, int32_t baseline) {
        const std::u16string text = app.GetText(textId);
        const int32_t width = font.StringWidth(text);
        const int32_t x = left < 0 ? dialogWidth / 2 - width / 2 : left;
        return {Lark::Format("text %d", textId), Rect{x, baseline - font.GetAscent(), width, font.GetHeight()}};
    }

    // Pictures as large as their files.
    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
};

TEST_F(DemoMenuDialogs, EachLayoutOfTheOptionsHoldsItsWidgetsAndTextsOnItsPanelApart) {
    ASSERT_NE(app.GetWidgetManager(), nullptr);
    Lark::ImageFont* const title = app.GetFont(Lark::CGameApp::MainMenuFont);
    Lark::ImageFont* const simple = app.GetFont(Lark::CGameApp::SimpleFont);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(simple, nullptr);
    struct Case {
        const char* name;
        bool fromTown;
        bool fromLevel;
    };
    for (const Case& row :
         {Case{"town", true, false}, Case{"level", false, true}, Case{"without town", false, false}}) {
        app.ShowOptionsDialog(row.fromTown, row.fromLevel);
        auto* const dialog = dynamic_cast<Lark::COptionsDialog*>(Slot(Lark::CGameApp::Options));
        ASSERT_NE(dialog, nullptr) << row.name;
        const Rect panel = dialog->GetRect();
        ASSERT_GT(panel.height, 0) << row.name;
        std::vector<Placed> placed;
        const auto add = [&](const char* what, Lark::Widget* widget) {
            if (widget != nullptr && widget->IsVisible()) {
                placed.push_back({what, Rect{widget->GetX() - panel.x, widget->GetY() - panel.y, widget->GetWidth(),
                                             widget->GetHeight()}});
            }
        };
        add("ok", dialog->GetOkButton());
        add("restart", dialog->GetRestartButton());
        add("town", dialog->GetTownButton());
        add("credits", dialog->GetCreditsButton());
        add("hard", dialog->GetHardButton());
        add("normal", dialog->GetNormalButton());
        add("music", dialog->GetMusicSlider());
        add("sound", dialog->GetSoundSlider());
        add("full screen", dialog->GetFullScreenBox());
        add("custom cursors", dialog->GetCustomCursorBox());
        add("scaling", dialog->GetScalingBox());
        // The caption, the sliders' titles and the check boxes' labels (gametexts 9, 13 to 17).
        const int32_t v = dialog->GetVerticalOffset();
        placed.push_back(Text(*title, 9, panel.width, -1, v + Lark::kOptionsCaptionY));
        placed.push_back(Text(*simple, 13, panel.width, -1, v + Lark::kOptionsMusicTextY));
        placed.push_back(Text(*simple, 14, panel.width, -1, v + Lark::kOptionsSoundTextY));
        placed.push_back(Text(*simple, 15, panel.width, Lark::kOptionsLabelX, v + Lark::kOptionsFullScreenTextY));
        placed.push_back(Text(*simple, 16, panel.width, Lark::kOptionsLabelX, v + Lark::kOptionsCustomCursorTextY));
        placed.push_back(Text(*simple, 17, panel.width, Lark::kOptionsLabelX, v + Lark::kOptionsScalingTextY));
        for (const Placed& each : placed) {
            EXPECT_GT(each.rect.width, 0) << row.name << ": " << each.what;
            EXPECT_TRUE(Inside(each.rect, Rect{0, 0, panel.width, panel.height}))
                    << row.name << ": " << Describe(each.what.c_str(), each.rect) << " off the panel of " << panel.width
                    << " x " << panel.height;
        }
        EXPECT_EQ(Overlaps(placed), std::vector<std::string>{}) << row.name;
    }
}

TEST_F(DemoMenuDialogs, EveryLevelButtonsLabelFitsInsideItsButton) {
    Lark::ImageFont* const simple = app.GetFont(Lark::CGameApp::SimpleFont);
    ASSERT_NE(simple, nullptr);
    const Picture icon = ReadPicture("images/select_level/level_icon");
    ASSERT_GT(icon.width, 0);
    // The label "Level <n>" (gametext 116 and the number), clear of the button's frame.
    constexpr int32_t kFrame = 2;
    for (int32_t level = 1; level <= Lark::CSelectLevelMenu::kLevelCount; ++level) {
        const std::u16string label = app.GetText(116) + Lark::WidenString(std::to_string(level));
        EXPECT_LE(simple->StringWidth(label), icon.width - 4 * kFrame) << level;
        EXPECT_GT(simple->StringWidth(label), 0) << level;
    }
    EXPECT_LE(simple->GetHeight(), icon.height - 2 * kFrame);
}

TEST_F(DemoMenuDialogs, ThePlayersListReadsOnItsPanelAndItsSelectedLineIsOneLineHigh) {
    ASSERT_NE(app.GetWidgetManager(), nullptr);
    app.ShowUserManagerDialog();
    auto* const dialog = dynamic_cast<Lark::CUserManagerDialog*>(Slot(Lark::CGameApp::UserManager));
    ASSERT_NE(dialog, nullptr);
    Lark::CMyListWidget& list = *dialog->GetList();
    const Picture line = ReadPicture("images/user_manager/select_line");
    ASSERT_GT(line.width, 0);
    EXPECT_EQ(line.height, list.GetLineHeight()) << "the selected line against the list's lines";
    EXPECT_LE(line.width, list.GetWidth());

    // The names, written in the list's text colour on the panel and on the selected line.
    const Picture panel = ReadPicture("images/user_manager/change_player");
    ASSERT_GT(panel.width, 0);
    const uint32_t text = PixelOf(list.GetColor(2));
    const uint32_t underList = panel.At(Lark::CUserManagerDialog::kListLeft + Lark::CUserManagerDialog::kListWidth / 2,
                                        Lark::CUserManagerDialog::kListTop + Lark::CUserManagerDialog::kListHeight / 2);
    EXPECT_GE(Contrast(text, underList), 4.5) << "on the panel";
    EXPECT_GE(Contrast(text, line.At(line.width / 2, line.height / 2)), 4.5) << "on the selected line";
}

// A panel whose inside, within its frame, is all of one colour.
bool PlainInside(const Picture& picture, int32_t frame) {
    const uint32_t fill = picture.At(picture.width / 2, picture.height / 2);
    for (int32_t y = frame; y < picture.height - frame; ++y) {
        for (int32_t x = frame; x < picture.width - frame; ++x) {
            if (picture.At(x, y) != fill) {
                return false;
            }
        }
    }
    return true;
}

TEST(DemoMenuFit, TheDialogsThatWriteTheirOwnTitleHavePanelsWithoutACaption) {
    // The options (caption), the players (title), the name entry (its prompt in the title font),
    // the difficulty (title) and the level won (caption).
    for (const char* name : {"images/options_dialog/options_menu_2", "images/options_dialog/options_menu_3",
                             "images/user_manager/change_player", "images/user_manager/new_player",
                             "images/user_manager/select_difficulty", "images/statistic/statistics"}) {
        const Picture picture = ReadPicture(name);
        ASSERT_GT(picture.width, 4) << name;
        EXPECT_TRUE(PlainInside(picture, 2)) << name;
    }
}

}  // namespace
