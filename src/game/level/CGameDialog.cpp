/*
 * Runs one scripted dialog: it loads the phrases, then steps them forward a little on each update
 * until all are done or the dialog is closed. The constructor reads the file first, because the
 * speaker scene, skip button and box all take their place from the position found there. Update
 * then either plays the current phrase or runs the closing fades, and the current index running
 * past the last phrase is what switches between the two. Each phrase waits for its background, box
 * or letter, before its own timers start. The alphas kept here are shared with the drawing code.
 */
#include "game/level/CGameDialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkLog.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/persons/CPerson.h"
#include "game/scenes/BoardAnimations.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CLevelContext.h"

using Lark::CBaseBoard;
using Lark::CGameApp;
using Lark::CImageInfo;
using Lark::CMyButton;
using Lark::CUserProfile;
using Lark::CXmlAttribute;
using Lark::CXmlNode;
using Lark::GetIntAttribute;
using Lark::GetStringAttribute;
using Lark::gGameApp;
using Lark::IsBoardTalking;
using Lark::kUpdateSeconds;
using Lark::LoadXmlFile;
using Lark::LogMessage;
using Lark::PathsEqual;
using Lark::ReadDecimalInt;
using Lark::ResumeBoardAnimations;
using Lark::SetBoardAnimationsFrame;
using Lark::SplitFloats;
using Lark::StartBoardStayAnimations;
using Lark::StartBoardTalkAnimations;

namespace {

// With 10 ms updates this is 0.02 per update, so a full fade takes about fifty updates, or half a
// second.
constexpr float kGameDialogFadeStep = 2 * kUpdateSeconds;
constexpr int32_t kGameDialogCaptionText = 126;
// Scene and button offsets are both measured from the box's corner, so moving the box in the file
// moves all three together.
constexpr float kSceneOffsetX = -150;
constexpr float kSceneOffsetY = 35;
constexpr int32_t kSkipButtonOffsetX = -125;
constexpr int32_t kSkipButtonOffsetY = 191;
// The speakers whose scenes open on their fifteenth frame.
constexpr std::array<const char*, 8> kFrameFifteenSpeakers = {
        "data/game_dialogs/mayor_back.xml",     "data/game_dialogs/indian_back.xml",
        "data/game_dialogs/carpenter_back.xml", "data/game_dialogs/neighbour_back.xml",
        "data/game_dialogs/pastor_back.xml",    "data/game_dialogs/motorman_back.xml",
        "data/game_dialogs/bankir_back.xml",    "data/game_dialogs/theatral_back.xml"};
constexpr float kSpeakerStartFrame = 15;

// The clamp lands on exactly 1, which the "fully shown" tests in ShowBackgroundOf rely on.
void FadeUp(float& alpha) {
    alpha = std::min(alpha + kGameDialogFadeStep, 1.0f);
}

// The clamp lands on exactly 0, so the tests that end a phrase or the closing are met and no alpha
// turns negative.
void FadeDown(float& alpha) {
    alpha = std::max(alpha - kGameDialogFadeStep, 0.0f);
}

CImageInfo NamedImage(const char* name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, false) : CImageInfo();
}

// The box's corner from the file: NaN and far-off values fall back to the default.
bool IsUsableCoordinate(float value) {
    return std::isfinite(value) && std::fabs(value) <= CDialogPhrase::kMaxCoordinate;
}

}  // namespace

// The box image, caption text and skip button may each be missing; only the parts that exist are
// prepared. The speaker starts talking here, although the first phrase's timers wait for its
// background.
CGameDialog::CGameDialog(const std::string& path, CMyButton* skipButton, CLevelContext* owner)
    : filePath(path), skipButton(skipButton), owner(owner) {
    boxImage = NamedImage("images/dialogs/back");
    if (gGameApp != nullptr) {
        caption = gGameApp->GetText(kGameDialogCaptionText);
    }
    if (skipButton != nullptr) {
        skipButton->SetSkipInTree(true);
    }
    if (gGameApp != nullptr) {
        LogMessage("Dialog: %s opened at update %u", filePath.c_str(), gGameApp->GetUpdateCount());
    }
    ReadFile();
    if (speakerScene != nullptr) {
        speakerScene->SetScrollOffset(position.x + kSceneOffsetX, position.y + kSceneOffsetY);
    }
    PlaceSkipButton();
    StartSpeakerTalk();
    CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
    // The flag is stored on opening, so a player who closes the ending early still counts as
    // having met it.
    if (user != nullptr && PathsEqual(filePath, kEndGameDialog)) {
        user->SetFlag("was_game_end_dialog", "yes");
    }
}

CGameDialog::~CGameDialog() {
    if (skipButton != nullptr) {
        skipButton->SetVisible(false);
        skipButton->SetMouseVisible(false);
        skipButton->SetAlphaFactor(0);
    }
    // The robber waited while its tutorial spoke; it sets out at its next idle update.
    if (owner != nullptr && !phrases.empty() && phrases.front().specialMarker == "tutorial_robber") {
        if (CPerson* const robber = owner->FindActiveRobber()) {
            robber->WakeRobber();
        }
    }
}

// A file that cannot be read leaves no phrases and no scene, so the first Update goes straight to
// the closing steps and reports the end.
void CGameDialog::ReadFile() {
    std::string why;
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(filePath, &why);
    if (root == nullptr) {
        LogMessage("Dialog %s cannot be read (%s); it closes at once", filePath.c_str(), why.c_str());
        return;
    }
    const size_t count = std::min(static_cast<size_t>(root->GetChildCount()), kMaxPhrases);
    if (count < static_cast<size_t>(root->GetChildCount())) {
        LogMessage("Dialog %s has more than %d phrases; the rest are left out", filePath.c_str(),
                   static_cast<int32_t>(kMaxPhrases));
    }
    phrases.reserve(count);
    for (size_t index = 0; index < count; ++index) {
        const CXmlNode& element = *root->GetChild(static_cast<int32_t>(index));
        phrases.push_back(CDialogPhrase::Read(element));
        if (const CXmlAttribute* const text = element.FindAttribute("text");
            text != nullptr && gGameApp != nullptr && !gGameApp->HasText(ReadDecimalInt(text->value))) {
            LogMessage("Dialog %s, phrase %i: its text %s is not in the text table; the phrase shows blank",
                       filePath.c_str(), static_cast<int32_t>(index), text->value.c_str());
        }
        // The letter picture is fetched when the first letter phrase turns up; dialogs without
        // letters never ask for it.
        if (phrases.back().letterPhrase && letterImage.image == nullptr) {
            letterImage = NamedImage("images/dialogs/letter_back");
        }
    }
    startGameOnEnd = GetIntAttribute(*root, "start_game_on_end") != 0;
    std::vector<float> corner;
    SplitFloats(GetStringAttribute(*root, "position"), corner);
    // Both numbers must be usable or the default corner stays whole: "500" alone, or one bad value
    // of two, gives 300, 400. The check also keeps NaN out of the integer casts that place the
    // button and text.
    if (corner.size() == 2 && IsUsableCoordinate(corner[0]) && IsUsableCoordinate(corner[1])) {
        position = {corner[0], corner[1]};
    }
    if (const CXmlAttribute* const scene = root->FindAttribute("person_xml")) {
        MakeSpeakerScene(scene->value);
    }
}

// A scene without objects is still kept, since its alpha goes on driving the skip button and the
// end of the closing.
void CGameDialog::MakeSpeakerScene(const std::string& sceneFile) {
    speakerScene = std::make_unique<CBaseBoard>(sceneFile, false);
    if (speakerScene->LoadObjects(sceneFile) == 0) {
        LogMessage("Dialog %s: its speaker file %s holds no Object element; the dialog shows no speaker",
                   filePath.c_str(), sceneFile.c_str());
    }
    speakerScene->topLevel = false;
    // The alpha is zeroed before the fade-in starts, so the speaker appears gradually and not at
    // full strength.
    speakerScene->SetSceneAlpha(0);
    speakerScene->FadeInScene(0);
    const bool frameFifteen = std::any_of(kFrameFifteenSpeakers.begin(), kFrameFifteenSpeakers.end(),
                                          [&](const char* speaker) { return PathsEqual(sceneFile, speaker); });
    if (frameFifteen) {
        SetBoardAnimationsFrame(speakerScene.get(), kSpeakerStartFrame);
    }
}

void CGameDialog::PlaceSkipButton() {
    if (skipButton == nullptr) {
        return;
    }
    skipButton->SetVisible(true);
    skipButton->SetMouseVisible(true);
    // The button starts invisible and takes the speaker scene's alpha from the next Update on.
    skipButton->SetAlphaFactor(0);
    // For the default corner 300, 400 the button goes to 175, 591; its size is kept.
    skipButton->Resize(static_cast<int32_t>(position.x) + kSkipButtonOffsetX,
                       static_cast<int32_t>(position.y) + kSkipButtonOffsetY, skipButton->GetWidth(),
                       skipButton->GetHeight());
}

// An index equal to the count gives null, and Update reads that as the end of the script.
CDialogPhrase* CGameDialog::GetPhrase(int32_t index) {
    return index >= 0 && index < GetPhraseCount() ? &phrases[static_cast<size_t>(index)] : nullptr;
}

const CDialogPhrase* CGameDialog::GetPhrase(int32_t index) const {
    return index >= 0 && index < GetPhraseCount() ? &phrases[static_cast<size_t>(index)] : nullptr;
}

// The scene is updated before its alpha is copied, so the button fades in step with the speaker,
// also when a letter hides them both.
bool CGameDialog::Update() {
    if (speakerScene != nullptr) {
        speakerScene->Update();
        if (skipButton != nullptr) {
            skipButton->SetAlphaFactor(speakerScene->GetSceneAlpha());
        }
    }
    CDialogPhrase* const phrase = GetCurrentPhrase();
    if (phrase == nullptr || closed) {
        return UpdateClosing();
    }
    UpdatePhrase(*phrase);
    return false;
}

// Closes in two stages: the box fades first, and only when it is gone does the speaker start to
// leave. A phrase cut off by Close is still the current one, so its text fades along with the box.
bool CGameDialog::UpdateClosing() {
    SetSkipButtonHearsMouse(true);
    FadeDown(captionAlpha);
    FadeDown(letterAlpha);
    FadeDown(boxAlpha);
    if (CDialogPhrase* const phrase = GetCurrentPhrase()) {
        FadeDown(phrase->alpha);
    }
    if (boxAlpha > 0) {
        return false;
    }
    if (speakerScene == nullptr || speakerScene->GetSceneAlpha() == 0) {
        return true;
    }
    // The fade-out is started once; later updates just wait for the scene's alpha to reach 0.
    if (!speakerScene->IsSceneFadingOut()) {
        speakerScene->FadeOutScene();
    }
    return false;
}

// Called on every update of a phrase, not just at its start. Box and letter cross-fade at the same
// speed, and between two phrases of the same kind the background is already full, so the next one
// begins without a wait.
bool CGameDialog::ShowBackgroundOf(const CDialogPhrase& phrase) {
    if (!phrase.letterPhrase) {
        FadeUp(boxAlpha);
        FadeDown(letterAlpha);
        SetSkipButtonHearsMouse(true);
        // The speaker is brought back only if a letter sent it away; the flag survives several
        // letters in a row, as just the first finds the scene still visible.
        if (sceneHiddenForLetter) {
            if (speakerScene != nullptr) {
                speakerScene->FadeInScene(0);
            }
            sceneHiddenForLetter = false;
        }
        return boxAlpha >= 1;
    }
    FadeDown(captionAlpha);
    FadeDown(boxAlpha);
    FadeUp(letterAlpha);
    SetSkipButtonHearsMouse(false);
    if (speakerScene != nullptr && !speakerScene->IsSceneFadingOut() && speakerScene->GetSceneAlpha() != 0) {
        speakerScene->FadeOutScene();
        sceneHiddenForLetter = true;
    }
    return letterAlpha >= 1;
}

// Nothing of the phrase advances until its background is full, so no talking or showing time is
// lost behind a fade.
void CGameDialog::UpdatePhrase(CDialogPhrase& phrase) {
    if (!ShowBackgroundOf(phrase)) {
        return;
    }
    phrase.talkElapsed += kUpdateSeconds;
    // The talkStopped flag makes the switch to standing happen once, though the elapsed time stays
    // past the duration.
    if (phrase.talkDuration <= phrase.talkElapsed && !phrase.talkStopped) {
        StopSpeakerTalk();
        phrase.talkStopped = true;
    }
    // A phrase without skipByTime keeps its elapsed time here, so it stays up until something else
    // raises that to showTime.
    if (phrase.skipByTime) {
        phrase.elapsed += kUpdateSeconds;
    }
    // Letters are left out because ShowBackgroundOf already fades this caption away for them.
    if (!phrase.letterPhrase) {
        if (phrase.skipByClick) {
            FadeUp(captionAlpha);
        } else {
            FadeDown(captionAlpha);
        }
    }
    if (phrase.arrow != nullptr) {
        phrase.arrow->Update(false);
    }
    // The show time includes the fade-in. A timed phrase with showTime 3 is fully visible after
    // about 0.5 s, starts fading at 3 s and gives way to the next at about 3.5 s.
    if (phrase.elapsed < phrase.showTime) {
        FadeUp(phrase.alpha);
        return;
    }
    FadeDown(phrase.alpha);
    if (phrase.alpha <= 0) {
        // The index moves only once the text is invisible, so two phrases never overlap. After the
        // last one the speaker is not set talking again.
        ++currentPhrase;
        if (GetCurrentPhrase() != nullptr) {
            StartSpeakerTalk();
        }
    }
}

void CGameDialog::SetSkipButtonHearsMouse(bool hears) {
    if (skipButton != nullptr) {
        skipButton->SetMouseVisible(hears);
    }
}

void CGameDialog::Close() {
    closed = true;
}

bool CGameDialog::AllowsPersonsUpdate() const {
    const CDialogPhrase* const phrase = GetCurrentPhrase();
    return phrase == nullptr || closed || phrase->needPersonsUpdate;
}

// A scene already talking is resumed instead of being started again; StopSpeakerTalk mirrors this
// for the standing animations.
void CGameDialog::StartSpeakerTalk() {
    if (IsBoardTalking(speakerScene.get())) {
        ResumeBoardAnimations(speakerScene.get());
    } else {
        StartBoardTalkAnimations(speakerScene.get());
    }
}

void CGameDialog::StopSpeakerTalk() {
    if (IsBoardTalking(speakerScene.get())) {
        StartBoardStayAnimations(speakerScene.get());
    } else {
        ResumeBoardAnimations(speakerScene.get());
    }
}
