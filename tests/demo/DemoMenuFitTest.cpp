#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "DemoPicture.h"
#include "DemoScreens.h"
#include "DemoTree.h"
#include "demo/demogen/WcagContrast.h"
#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/Checkbox.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/ListWidget.h"
#include "framework/ui/widgets/Slider.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyListWidget.h"
#include "game/dialogs/CCreateUserDialog.h"
#include "game/dialogs/COptionsDialog.h"
#include "game/dialogs/COptionsDialogLayout.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/town/CCredistBoard.h"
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

using demo::Picture;

uint32_t PixelOf(const Lark::Color& colour) {
    return static_cast<uint32_t>(colour.red) | static_cast<uint32_t>(colour.green) << 8 |
           static_cast<uint32_t>(colour.blue) << 16;
}

std::string Describe(const char* what, const Rect& rect) {
    return Lark::Format("%s (%d, %d, %d x %d)", what, rect.x, rect.y, rect.width, rect.height);
}

bool Inside(const Rect& inner, const Rect& outer) {
    return DemoScreens::Inside(inner, outer);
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
    const Picture star = demo::readPicture(CSelectLevelMenu::kStarImage);
    ASSERT_GT(star.width, 0);
    std::vector<Placed> placed;
    for (const char* name : {"images/select_level/level_icon", "images/select_level/level_icon_over",
                             "images/select_level/level_icon_down", "images/select_level/level_unavailable_icon"}) {
        const Picture icon = demo::readPicture(name);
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
    const Picture icon = demo::readPicture("images/select_level/level_icon");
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
    const Picture line = demo::readPicture("images/user_manager/select_line");
    ASSERT_GT(line.width, 0);
    EXPECT_EQ(line.height, list.GetLineHeight()) << "the selected line against the list's lines";
    EXPECT_LE(line.width, list.GetWidth());

    // The names, written in the list's text colour on the panel and on the selected line.
    const Picture panel = demo::readPicture("images/user_manager/change_player");
    ASSERT_GT(panel.width, 0);
    const uint32_t text = PixelOf(list.GetColor(2));
    const uint32_t underList = panel.At(Lark::CUserManagerDialog::kListLeft + Lark::CUserManagerDialog::kListWidth / 2,
                                        Lark::CUserManagerDialog::kListTop + Lark::CUserManagerDialog::kListHeight / 2);
    EXPECT_GE(wcag::ContrastRatio(text, underList), wcag::kTextContrast) << "on the panel";
    // Where the selected line's picture is clear, the name lies on the panel.
    const uint32_t onLine =
            line.Clear(line.width / 2, line.height / 2) ? underList : line.At(line.width / 2, line.height / 2);
    EXPECT_GE(wcag::ContrastRatio(text, onLine), wcag::kTextContrast) << "on the selected line";
}

// The players' dialog offers three actions: no two of its buttons read alike, and none reads as
// a plain answer that only closes a dialog (the framework's standard answers, or the cancel of the
// name prompt it opens).
TEST_F(DemoMenuDialogs, ThePlayersButtonsNameThreeActionsAndNoneReadsAsAnAnswer) {
    ASSERT_NE(app.GetWidgetManager(), nullptr);
    app.ShowUserManagerDialog();
    const auto* const players = dynamic_cast<Lark::CUserManagerDialog*>(Slot(Lark::CGameApp::UserManager));
    ASSERT_NE(players, nullptr);
    app.ShowCreateUserDialog(0);
    const auto* const prompt = dynamic_cast<Lark::CCreateUserDialog*>(Slot(Lark::CGameApp::CreateUser));
    ASSERT_NE(prompt, nullptr);
    std::vector<std::u16string> answers;
    for (const std::u16string& answer : {Lark::gDialogYes, Lark::gDialogNo, Lark::gDialogOk, Lark::gDialogCancel,
                                         prompt->GetCancelButton()->GetLabel()}) {
        answers.push_back(Lark::ToUpperCopy(answer));
    }
    std::vector<std::u16string> actions;
    for (const Lark::CMyButton* const button :
         {players->GetChooseButton(), players->GetNewButton(), players->GetDeleteButton()}) {
        const std::u16string label = Lark::ToUpperCopy(button->GetLabel());
        const std::string shown = Lark::NarrowString(button->GetLabel());
        EXPECT_FALSE(label.empty()) << "button " << button->GetId();
        EXPECT_EQ(std::count(answers.begin(), answers.end(), label), 0) << "\"" << shown << "\" answers";
        EXPECT_EQ(std::count(actions.begin(), actions.end(), label), 0) << "\"" << shown << "\" twice";
        actions.push_back(label);
    }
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
        const Picture picture = demo::readPicture(name);
        ASSERT_GT(picture.width, 4) << name;
        EXPECT_TRUE(PlainInside(picture, 2)) << name;
    }
}

// Each picture of the objects file that lies under the area: the rows of it there that carry
// more than one colour (a label, an edge across the area), as "<picture> row <y>".
std::vector<std::string> MarkedRowsUnder(const std::string& objects, const Rect& area) {
    std::vector<std::string> marked;
    const demo::XmlDocument document = demo::loadXml(objects);
    if (document.root == nullptr) {
        return {objects + " cannot be read"};
    }
    for (const Lark::CXmlNode* const object : demo::children(*document.root)) {
        const std::string* const image = demo::attribute(*object, "image");
        const std::string* const centre = demo::attribute(*object, "center_pos");
        const std::vector<std::string> at = centre != nullptr ? demo::words(*centre) : std::vector<std::string>{};
        const demo::Picture picture = image != nullptr ? demo::readPicture(*image) : demo::Picture{};
        if (at.size() != 2 || picture.width == 0) {
            marked.push_back(objects + ": an object without its picture or place");
            continue;
        }
        const Rect placed{std::stoi(at[0]) - picture.width / 2, std::stoi(at[1]) - picture.height / 2, picture.width,
                          picture.height};
        const Rect under = placed.Intersection(area);
        for (int32_t y = under.y; y < under.y + under.height; ++y) {
            for (int32_t x = under.x + 1; x < under.x + under.width; ++x) {
                if (picture.At(x - placed.x, y - placed.y) != picture.At(under.x - placed.x, y - placed.y)) {
                    marked.push_back(Lark::Format("%s row %d", image->c_str(), y));
                    break;
                }
            }
        }
    }
    return marked;
}

TEST_F(DemoMenuDialogs, TheCreditsLinesFitTheirColumnWhereNoOtherTextIsAndTheTitleTheScreen) {
    using Lark::CCredistBoard;
    Lark::ImageFont* const lines = app.GetFont(Lark::CGameApp::DialogFont);
    Lark::ImageFont* const title = app.GetFont(Lark::CGameApp::MainMenuFont);
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(title, nullptr);
    // Each line is centred on kLinesCentreX: the column reaches from the screen's left edge to
    // twice that.
    constexpr int32_t kColumn = 2 * CCredistBoard::kLinesCentreX;
    std::vector<std::string> tooWide;
    int32_t count = 0;
    for (int32_t id = CCredistBoard::kFirstLineText;
         id < CCredistBoard::kFirstLineText + CCredistBoard::kMaxLines && app.HasText(id); ++id, ++count) {
        const int32_t width = lines->StringWidth(app.GetText(id));
        if (width > kColumn) {
            tooWide.push_back(Lark::Format("text %d, %d pixels", id, width));
        }
    }
    EXPECT_GT(count, 0);
    EXPECT_EQ(tooWide, std::vector<std::string>{}) << "wider than the column of " << kColumn;
    // The title's letters with their spacing, centred on kTitleCentreX.
    const std::u16string text = app.GetText(CCredistBoard::kTitleText);
    ASSERT_FALSE(text.empty());
    const Rect row = CCredistBoard::TitleRow(*title, text);
    EXPECT_TRUE(Inside(row, kScreen)) << Describe("the title", row);
    // The lines rise through the whole height of their column, where nothing else is written: not
    // the title, not the back button's label, and no label drawn into the screen's pictures.
    const Rect column{0, 0, kColumn, kScreen.height};
    const Picture button = demo::readPicture("images/credits/button_back");
    ASSERT_GT(button.width, 0);
    const Rect back{CCredistBoard::kBackButtonX, CCredistBoard::kBackButtonY, button.width, button.height};
    std::vector<std::string> crossed = MarkedRowsUnder("data/credits/credits_objects.xml", column);
    for (const Placed& text : {Placed{"the title", row}, Placed{"the back button", back}}) {
        if (text.rect.Intersects(column)) {
            crossed.push_back(Describe(text.what.c_str(), text.rect));
        }
    }
    EXPECT_EQ(crossed, std::vector<std::string>{}) << Describe("under the lines' column", column);
}

TEST(DemoMenuFit, EachLevelsStarsSitOnTheLineOfItsButton) {
    using Lark::CSelectLevelMenu;
    // A row's stars are centred kStarTop - kButtonTop below its buttons' top edge: so is the row's
    // middle when the buttons are twice that high.
    for (const char* name : {"images/select_level/level_icon", "images/select_level/level_icon_over",
                             "images/select_level/level_icon_down", "images/select_level/level_unavailable_icon"}) {
        const Picture icon = demo::readPicture(name);
        ASSERT_GT(icon.height, 0) << name;
        EXPECT_EQ(CSelectLevelMenu::kButtonTop + icon.height / 2, CSelectLevelMenu::kStarTop) << name;
    }
}

// The demo's screens as a player meets them (DemoScreens): the controls each screen adds, and
// the texts written on and beside them.
class DemoScreenLayout : public DemoScreens {
protected:
    // Each control the screen added lies wholly on the screen, and on the dialog's panel when it
    // belongs to a dialog, clear of every other control the screen added.
    void CheckControls(const std::string& screen) {
        std::vector<Placed> placed;
        for (Lark::Widget* const control : layer) {
            const Rect rect = RectOf(*control);
            const std::string what = screen + ": " + ControlName(*control);
            if (!Inside(rect, Rect{0, 0, app.GetWidth(), app.GetHeight()})) {
                faults.push_back(Describe(what.c_str(), rect) + " off the screen");
            }
            // The name box reaches from the typed name's left edge as far as its Part makes it, and
            // draws nothing but the name: its text is held to the panel (CheckTexts).
            if (dialog != nullptr && dynamic_cast<Lark::EditWidget*>(control) == nullptr &&
                !Inside(rect, RectOf(*dialog))) {
                faults.push_back(Describe(what.c_str(), rect) + " off its dialog's panel");
            }
            placed.push_back({what, rect});
        }
        for (const std::string& overlap : Overlaps(placed)) {
            faults.push_back(overlap + " overlap");
        }
        ++screens;
    }

    // Each control's own text (a button's label, a box's name, a list's lines) lies inside the
    // control, clear of a picture button's frame; a dialog's own texts lie on its panel, clear
    // of its frame and of its controls.
    void CheckTexts(const std::string& screen) {
        for (Lark::Widget* const control : layer) {
            const int32_t frame = dynamic_cast<Lark::CMyButton*>(control) != nullptr ? kFrame : 0;
            const Rect rect = RectOf(*control);
            for (const FrameReplay::Glyph& glyph : GlyphsOf(*control)) {
                ++glyphs;
                if (!Inside(glyph.ink, Inset(rect, frame))) {
                    faults.push_back(Describe((screen + ": the text of " + ControlName(*control)).c_str(), rect) +
                                     " reaches " + Describe("to", glyph.ink));
                }
                if (dialog != nullptr && !Inside(glyph.ink, Inset(RectOf(*dialog), kFrame))) {
                    faults.push_back(Describe((screen + ": the text of " + ControlName(*control)).c_str(), glyph.ink) +
                                     " off its dialog's panel");
                }
            }
        }
        if (dialog == nullptr) {
            return;
        }
        const Rect panel = RectOf(*dialog);
        for (const FrameReplay::Glyph& glyph : GlyphsOf(*dialog)) {
            ++glyphs;
            if (!Inside(glyph.ink, Inset(panel, kFrame))) {
                faults.push_back(Describe((screen + ": a text of the dialog").c_str(), glyph.ink) + " off its panel");
            }
            for (Lark::Widget* const control : layer) {
                if (glyph.ink.Intersects(RectOf(*control))) {
                    faults.push_back(Describe((screen + ": a text of the dialog").c_str(), glyph.ink) + " over " +
                                     ControlName(*control));
                }
            }
        }
    }

    void ExpectNoFault(int32_t screensAtLeast) {
        EXPECT_GE(screens, screensAtLeast);
        std::string described;
        for (const std::string& fault : faults) {
            described += "\n  " + fault;
        }
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << described;
    }

    // The frame of the demo's picture buttons and panels.
    static constexpr int32_t kFrame = 2;

    static Rect Inset(const Rect& rect, int32_t by) {
        return Rect{rect.x + by, rect.y + by, rect.width - 2 * by, rect.height - 2 * by};
    }

    static std::string ControlName(Lark::Widget& control) {
        if (const auto* const button = dynamic_cast<Lark::CMyButton*>(&control)) {
            return button->GetLabel().empty() ? Lark::Format("button %d", button->GetId())
                                              : "button \"" + Lark::NarrowString(button->GetLabel()) + "\"";
        }
        if (dynamic_cast<Lark::Slider*>(&control) != nullptr) {
            return "a slider";
        }
        if (dynamic_cast<Lark::Checkbox*>(&control) != nullptr) {
            return "a check box";
        }
        if (dynamic_cast<Lark::EditWidget*>(&control) != nullptr) {
            return "the name box";
        }
        return dynamic_cast<Lark::ListWidget*>(&control) != nullptr ? "the list" : "the scroll bar";
    }

    std::vector<std::string> faults;
    int32_t screens = 0;
    int32_t glyphs = 0;
};

TEST_F(DemoScreenLayout, EveryControlOfTheDialogsAndMenusLiesOnTheScreenApartFromTheOthers) {
    const auto check = [&](const std::string& screen) {
        CheckControls(screen);
    };
    VisitGameDialogs(check);
    VisitMenuScreens(check);
    ExpectNoFault(20);
}

TEST_F(DemoScreenLayout, EveryButtonLabelAndDialogTextOfTheDialogsAndMenusFitsItsBox) {
    const auto check = [&](const std::string& screen) {
        CheckTexts(screen);
        ++screens;
    };
    VisitGameDialogs(check);
    VisitMenuScreens(check);
    EXPECT_GT(glyphs, 0);
    ExpectNoFault(20);
}

TEST_F(DemoScreenLayout, EveryControlOfTheDesignedLevelsLiesOnTheScreenApartAndItsLabelInside) {
    const auto check = [&](const std::string& screen) {
        CheckControls(screen);
        CheckTexts(screen);
    };
    for (int32_t level = 0; level <= 4; ++level) {
        EXPECT_TRUE(VisitLevel(level, check, check)) << level;
    }
    ExpectNoFault(10);
}

}  // namespace
