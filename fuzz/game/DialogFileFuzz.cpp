// An in-level dialog read from the input with no application behind it, then played: clicks,
// HUD presses, tutorial events, the updates to its end and a draw. Aborts when the reading breaks
// its promises: the phrase cap, the box's corner and the arrows within their bounds, times that are
// numbers, and a dialog that closes within the updates its fades need.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/FuzzFiles.h"
#include "game/level/CGameDialog.h"
#include "game/scenes/CDrawableObject.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool Within(float value) {
    return std::isfinite(value) && std::fabs(value) <= CDialogPhrase::kMaxCoordinate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::ScratchFile scratch("dialog_file", ".xml");
    const std::string& path = scratch.write(data, size);
    CGameDialog dialog(path, nullptr, nullptr);
    Check(static_cast<size_t>(dialog.GetPhraseCount()) <= CGameDialog::kMaxPhrases);
    Check(Within(dialog.GetPosition().x) && Within(dialog.GetPosition().y));
    for (int32_t index = 0; index < dialog.GetPhraseCount(); ++index) {
        const CDialogPhrase& phrase = *dialog.GetPhrase(index);
        Check(std::isfinite(phrase.showTime) && phrase.showTime >= 7 - 1e-3f);
        Check(std::isfinite(phrase.talkDuration) && phrase.talkDuration >= 0);
        if (phrase.arrow != nullptr) {
            Check(Within(phrase.arrow->GetPosition().x) && Within(phrase.arrow->GetPosition().y));
        }
    }
    static_cast<void>(dialog.HandleClick(nullptr));
    static_cast<void>(dialog.IsClickAllowed(nullptr));
    dialog.OnClickSkip();
    dialog.OnWolfTutorial();
    dialog.OnWorkerBought();
    dialog.OnWorkerAdded(nullptr);
    static_cast<void>(dialog.AllowsPersonsUpdate());
    dialog.Update();
    dialog.Close();
    // The box, then the speaker, each fade out in 50 updates.
    int32_t updates = 0;
    while (!dialog.Update()) {
        ++updates;
        Check(updates < 200);
    }
    return 0;
}
