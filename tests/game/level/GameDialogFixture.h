#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "../scenes/OpeningBoardTest.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameDialog.h"

// In-level dialogs read from small files the test writes, in a started game whose text table
// holds the caption (126), a text of 100 characters (900), one of 20 (901) and a letter's (902).
// The box is 500 x 180, the letter 600 x 400; the speaker scene data/game_dialogs/speaker.xml
// holds one object playing speaker_stay.anm (with its talking twin speaker_talk.anm).
class GameDialogFixture : public OpeningBoardTest {
protected:
    GameDialogFixture();

    // A dialog of the file whose root carries the attributes and holds the phrase elements.
    std::unique_ptr<CGameDialog> Dialog(const std::string& phrases, const std::string& rootAttributes = std::string(),
                                        CLevelContext* owner = nullptr);
    // Updates until the condition holds (at most limit); the number of updates run.
    static int32_t UpdatesUntil(CGameDialog& dialog, const std::function<bool()>& condition, int32_t limit = 5000);
    // Updates until the current phrase's background is fully shown and its own time runs.
    static void ShowFirstPhrase(CGameDialog& dialog);

    static constexpr const char* kPath = "data/game_dialogs/test_dialog.xml";
    static constexpr const char* kSpeaker = "data/game_dialogs/speaker.xml";
    Lark::CMyButton skipButton{12, nullptr};
};
