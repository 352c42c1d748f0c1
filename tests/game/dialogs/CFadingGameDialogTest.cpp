/*
 * Checks how the common base of the game dialogs fades in and out and how it leads its adopted
 * widgets through a widget manager. StepFade advances the fade by one update and returns false
 * once there is no step left; the step that ends a closing fade calls FadeOutEnded, which
 * CountingDialog counts. The FadeEnd rule decides whether that happens on update 40 or 41.
 * FamilyDialog is put into a real manager instead, to show the order, the alpha and the hearing of
 * its children.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/Checkbox.h"
#include "framework/ui/widgets/Slider.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyEditWidget.h"
#include "game/app/widgets/CMyListWidget.h"
#include "game/app/widgets/CScrollbarWidget.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "support/RecordingApp.h"

using Lark::CFadingGameDialog;
using Lark::Widget;

namespace {

// A game dialog that counts how often its closing fade ended.
class CountingDialog : public CFadingGameDialog {
public:
    explicit CountingDialog(FadeEnd fadeEnd) : CFadingGameDialog(nullptr, 5, fadeEnd) {}

    using CFadingGameDialog::StartClosing;
    using CFadingGameDialog::StepFade;

    // A count and not a flag, so that a fade that ended twice would show as 2.
    int32_t ended = 0;

private:
    // Leaves the dialog alive and in place, so a test can go on stepping it after the end.
    void FadeOutEnded() override { ++ended; }
};

// A game dialog with one widget of every kind a dialog adopts; the second button hears even while
// the dialog fades. Adopting them is all it does with them.
class FamilyDialog : public CFadingGameDialog {
public:
    // The order of these calls is the order in which the widgets stand in the manager, and
    // Adopted() has to list them in the same order.
    FamilyDialog() : CFadingGameDialog(nullptr, 5, FadeEnd::Reached) {
        AdoptChild(button);
        AdoptChild(hearingButton, Hearing::Always);
        AdoptChild(box);
        AdoptChild(list);
        AdoptChild(bar);
        AdoptChild(slider);
        AdoptChild(check);
    }

    using CFadingGameDialog::ApplyChildHearing;
    using CFadingGameDialog::FadeChildren;
    using CFadingGameDialog::StepFade;

    // The adopted widgets in the order adopted.
    std::vector<Widget*> Adopted() { return {&button, &hearingButton, &box, &list, &bar, &slider, &check}; }

    Lark::CMyButton button{1, nullptr};
    Lark::CMyButton hearingButton{2, nullptr};
    Lark::CMyEditWidget box{1, nullptr};
    Lark::CMyListWidget list{1, nullptr, nullptr};
    Lark::CScrollbarWidget bar{1, nullptr, nullptr};
    Lark::Slider slider{nullptr, nullptr, 1, nullptr};
    Lark::Checkbox check{nullptr, nullptr, 1, nullptr};

private:
    void FadeOutEnded() override {}
};

// The manager's children, back to front.
std::vector<Widget*> Children(const Lark::WidgetManager& manager) {
    return {manager.GetChildren().begin(), manager.GetChildren().end()};
}

class AdoptedWidgetsTest : public ::testing::Test {
protected:
    AdoptedWidgetsTest() { manager.Resize(Lark::Rect{0, 0, 1024, 768}, Lark::Rect{0, 0, 1024, 768}); }
    // Empties the manager first: the body runs before the members are destroyed, and the dialog
    // goes before the manager, which must not be left with pointers to it.
    ~AdoptedWidgetsTest() override { manager.RemoveAllWidgets(false, false); }

    RecordingApp app;
    // Takes the address of the app, which is declared above it and so outlives it.
    Lark::WidgetManager manager{&app};
    // Declared after the manager, so that it goes first.
    std::unique_ptr<FamilyDialog> dialog = std::make_unique<FamilyDialog>();
};

struct FadeCase {
    const char* name;
    CFadingGameDialog::FadeEnd fadeEnd;
    // Updates of the closing fade after which the dialog acts.
    int32_t closingUpdates;
};

// Forty updates bring the fade exactly to its length, which is enough for Reached; Exceeded acts
// on the update after that.
const FadeCase kFadeCases[] = {
        {"reached", CFadingGameDialog::FadeEnd::Reached, 40},
        {"exceeded", CFadingGameDialog::FadeEnd::Exceeded, 41},
};

// 0.4 seconds in 40 updates make 0.01 seconds for each; the counts in the other tests rest on this
// pair.
TEST(CFadingGameDialog, AFadeOfPointFourSecondsTakesFortyUpdates) {
    EXPECT_FLOAT_EQ(Lark::gDialogFadeTime, 0.4f);
    EXPECT_EQ(CFadingGameDialog::GetFadeLength(), 40);
}

TEST(CFadingGameDialog, TheOpeningFadeRisesOneFortiethPerUpdateAndThenHolds) {
    for (const FadeCase& row : kFadeCases) {
        CountingDialog dialog(row.fadeEnd);
        EXPECT_EQ(dialog.GetFadeProgress(), 0.0f) << row.name;
        for (int32_t update = 1; update <= 40; ++update) {
            ASSERT_TRUE(dialog.IsFading()) << row.name << update;
            ASSERT_TRUE(dialog.StepFade()) << row.name << update;
            EXPECT_FLOAT_EQ(dialog.GetFadeProgress(), update < 40 ? static_cast<float>(update) / 40 : 1.0f)
                    << row.name << update;
        }
        // Under both rules the fade counts as over after 40 updates, even where StepFade still has
        // one step to take.
        EXPECT_FALSE(dialog.IsFading()) << row.name;
        EXPECT_FLOAT_EQ(dialog.GetFadeTime(), 0.4f) << row.name;
        // The one extra step of "exceeds" changes nothing a player sees.
        while (dialog.StepFade()) {
        }
        EXPECT_EQ(dialog.GetFadeProgress(), 1.0f) << row.name;
        EXPECT_EQ(dialog.ended, 0) << row.name;
    }
}

TEST(CFadingGameDialog, TheClosingFadeActsOnceAfterItsLastUpdateAndNeverShowsWholeAgain) {
    for (const FadeCase& row : kFadeCases) {
        CountingDialog dialog(row.fadeEnd);
        // Runs the opening to its end, so that the closing starts from a progress of 1.
        while (dialog.StepFade()) {
        }
        dialog.StartClosing();
        EXPECT_TRUE(dialog.IsClosing()) << row.name;
        EXPECT_TRUE(dialog.IsFading()) << row.name;
        EXPECT_EQ(dialog.GetFadeProgress(), 1.0f) << row.name;
        for (int32_t update = 1; update < row.closingUpdates; ++update) {
            ASSERT_TRUE(dialog.StepFade()) << row.name << update;
            EXPECT_EQ(dialog.ended, 0) << row.name << update;
            // Falls by 1/40 for each update, to 0.75 after 10, and stays at 0 from update 40 on,
            // which only the Exceeded row reaches inside this loop.
            EXPECT_FLOAT_EQ(dialog.GetFadeProgress(), update < 40 ? 1.0f - static_cast<float>(update) / 40 : 0.0f)
                    << row.name << update;
        }
        ASSERT_TRUE(dialog.StepFade()) << row.name;
        EXPECT_EQ(dialog.ended, 1) << row.name;
        EXPECT_EQ(dialog.GetFadeProgress(), 0.0f) << row.name;
        // The step that acted still returned true; the one after it returns false and must not
        // call the hook again.
        EXPECT_FALSE(dialog.StepFade()) << row.name;
        EXPECT_EQ(dialog.ended, 1) << row.name;
    }
}

TEST(CFadingGameDialog, ClosingAgainKeepsTheRunningFade) {
    CountingDialog dialog(CFadingGameDialog::FadeEnd::Reached);
    dialog.StartClosing();
    for (int32_t update = 0; update < 30; ++update) {
        dialog.StepFade();
    }
    // 30 updates are done and 10 follow. Had this call started the fade afresh, only 10 of 40
    // would have run and the count would still be 0.
    dialog.StartClosing();
    for (int32_t update = 0; update < 10; ++update) {
        dialog.StepFade();
    }
    EXPECT_EQ(dialog.ended, 1);
}

TEST(CFadingGameDialog, AFadeOfNoLengthStillClosesAfterOneUpdate) {
    // The fade time is global, so it is kept here and put back at the end for the tests that count
    // on 0.4.
    const float kept = Lark::gDialogFadeTime;
    Lark::gDialogFadeTime = 0;
    CountingDialog dialog(CFadingGameDialog::FadeEnd::Reached);
    EXPECT_EQ(dialog.GetFadeProgress(), 1.0f);
    dialog.StartClosing();
    EXPECT_TRUE(dialog.StepFade());
    EXPECT_EQ(dialog.ended, 1);
    Lark::gDialogFadeTime = kept;
}

TEST(CFadingGameDialog, NeitherAPressNorADragMovesTheDialog) {
    CountingDialog dialog(CFadingGameDialog::FadeEnd::Reached);
    dialog.Resize(100, 100, 200, 100);
    dialog.MouseDown(10, 10, 1);
    EXPECT_FALSE(dialog.IsDragging());
    // A dialog that followed the pointer from (10, 10) to (60, 60) would end 50 pixels further
    // right and down.
    dialog.MouseDrag(60, 60);
    EXPECT_EQ(dialog.GetRect(), (Lark::Rect{100, 100, 200, 100}));
}

TEST_F(AdoptedWidgetsTest, TheyJoinAndLeaveTheManagerWithTheDialogInTheOrderAdopted) {
    // Only the dialog is handed to the manager; its children come and go with it.
    manager.AddWidget(dialog.get());
    std::vector<Widget*> expected = {dialog.get()};
    for (Widget* const widget : dialog->Adopted()) {
        expected.push_back(widget);
    }
    EXPECT_EQ(Children(manager), expected);
    for (Widget* const widget : dialog->Adopted()) {
        EXPECT_EQ(widget->GetManager(), &manager);
    }

    manager.RemoveWidget(dialog.get());
    EXPECT_TRUE(manager.GetChildren().empty());
    for (Widget* const widget : dialog->Adopted()) {
        EXPECT_EQ(widget->GetManager(), nullptr);
    }
}

TEST_F(AdoptedWidgetsTest, AfterItsZOrderChangesTheyStandJustInFrontOfTheDialogInTheOrderAdopted) {
    manager.AddWidget(dialog.get());
    Lark::CMyButton later(9, nullptr);
    manager.AddWidget(&later);
    // Brought to the front, the dialog passes the widget added after it; its own follow it.
    manager.BringToFront(dialog.get());
    std::vector<Widget*> expected = {&later, dialog.get()};
    for (Widget* const widget : dialog->Adopted()) {
        expected.push_back(widget);
    }
    EXPECT_EQ(Children(manager), expected);
    // Sent behind the other widget, they go with it.
    manager.MoveBehind(dialog.get(), &later);
    // The other button changes from the back of the row to its front, while the dialog and its
    // children keep their order.
    expected.erase(expected.begin());
    expected.push_back(&later);
    EXPECT_EQ(Children(manager), expected);
    // The button is a local of this test and is destroyed before the fixture clears the manager,
    // so it has to leave now.
    manager.RemoveWidget(&later);
}

TEST_F(AdoptedWidgetsTest, EachTakesTheAlphaItIsHandedInItsOwnWay) {
    // 0.25 has an exact binary form, so the comparisons need no tolerance, not even the one with a
    // double.
    dialog->FadeChildren(0.25f);
    EXPECT_EQ(dialog->button.GetAlphaFactor(), 0.25f);
    EXPECT_EQ(dialog->hearingButton.GetAlphaFactor(), 0.25f);
    EXPECT_EQ(dialog->box.GetOpacity(), 0.25);
    EXPECT_EQ(dialog->bar.GetAlpha(), 0.25f);
}

TEST_F(AdoptedWidgetsTest, OnlyThoseThatHearWhileStillAreDeafWhileTheDialogFades) {
    const auto hearing = [this] {
        std::vector<bool> hears;
        for (const Widget* const widget : dialog->Adopted()) {
            hears.push_back(widget->IsMouseVisible());
        }
        return hears;
    };
    // A new dialog is already in its opening fade, so this holds before the first step; the single
    // true is the button adopted with Hearing::Always.
    EXPECT_EQ(hearing(), (std::vector<bool>{false, true, false, false, false, false, false}));
    while (dialog->StepFade()) {
    }
    // Called by hand, since the test steps the fade directly and does not run the dialog's update.
    dialog->ApplyChildHearing();
    EXPECT_EQ(hearing(), std::vector<bool>(7, true));
}

}  // namespace
