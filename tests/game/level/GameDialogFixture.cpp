/*
 * Writes the small files the dialog tests need, starts the game on them and moves dialogs forward
 * by plain updates. The constructor puts texts, pictures and speaker animations in place before
 * the game starts. Each dialog is then read from one path that is rewritten for every call, and
 * all of them share one skip button.
 */
#include "GameDialogFixture.h"

#include <optional>

#include "demo/demogen/GameTextsFile.h"
#include "game/app/text/CGameTexts.h"

GameDialogFixture::GameDialogFixture() {
    const std::optional<std::string> texts =
            demogen::gameTextsFile("123 Skip\n126 Click to continue\n900 " + std::string(100, 'a') + "\n901 " +
                                   std::string(20, 'b') + "\n902 A letter from the mayor.\n");
    program.write(Lark::CGameTexts::kFileName, texts.value_or(""));
    sound.files = {"sounds/dialog_click.ogg"};
    WritePicture("images/dialogs/back", 500, 180);
    WritePicture("images/dialogs/letter_back", 600, 400);
    WritePicture("images/dialogs/arrow_tutorial", 48, 64);
    WritePicture("images/speakers/mayor", 40, 40);
    // Four key frames of a still object, a second long.
    program.write("data/animations/speakers/speaker_stay.anm", "3\n15\n0 0\n0.1 0\n0.2 0\n0.3 0\n");
    program.write("data/animations/speakers/speaker_talk.anm", "3\n15\n0 0\n0.1 0\n0.2 0\n0.3 0\n");
    program.write(kSpeaker,
                  "<speaker><Object image=\"images/speakers/mayor\" center_pos=\"20 20\" "
                  "animation=\"data/animations/speakers/speaker_stay.anm\"/></speaker>");
    skipButton.Resize(0, 0, 110, 36);
    StartGame();
}

std::unique_ptr<CGameDialog> GameDialogFixture::Dialog(const std::string& phrases, const std::string& rootAttributes,
                                                       CLevelContext* owner) {
    program.write(kPath, "<dialog " + rootAttributes + ">" + phrases + "</dialog>");
    return std::make_unique<CGameDialog>(kPath, &skipButton, owner);
}

// The condition is tested before each update, so the result is 0 when it already holds. It equals
// limit when the condition did not come true in time; nothing fails here, so the caller has to
// check.
int32_t GameDialogFixture::UpdatesUntil(CGameDialog& dialog, const std::function<bool()>& condition, int32_t limit) {
    int32_t updates = 0;
    while (!condition() && updates < limit) {
        dialog.Update();
        ++updates;
    }
    return updates;
}

void GameDialogFixture::ShowFirstPhrase(CGameDialog& dialog) {
    UpdatesUntil(dialog, [&] {
        const CDialogPhrase* const phrase = dialog.GetCurrentPhrase();
        return phrase != nullptr && phrase->talkElapsed > 0;
    });
}
