/*
 * Plays a list of timed phrases over a board scene and then asks for the next board. The
 * constructor reads scene and phrases and settles the next board before any update can ask for it.
 * Each update first runs the base board, then advances the clock of the current phrase, then moves
 * every phrase's alpha toward shown or hidden; drawing derives the revealed share of the text from
 * that same clock. The last phrase and the skip button both end in RequestBoard, and
 * pendingBoardPath keeps a second request from following the first.
 */
#include "game/scenes/CCutScene.h"

#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameJustifiedText.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CScreenFader.h"

namespace Lark {

namespace {

// Phrase alpha per update: a cross-fade takes half a second.
constexpr float kCutSceneAlphaStep = 2 * kUpdateSeconds;
constexpr int32_t kNormalCursor = 4;
constexpr int32_t kCutSceneSkipLabelText = 123;
constexpr int32_t kSkipMargin = 10;
// The skip button's back sits this far up and to the left of the button.
constexpr int32_t kSkipBackLeft = 4;
constexpr int32_t kSkipBackUp = 3;
// The phrases: left edge, the line every phrase is centred on, line spacing, and the margin left
// free on either side.
constexpr int32_t kTextX = 45;
constexpr int32_t kTextCentreY = 725;
constexpr int32_t kCutSceneLineSpacing = 18;
// Twice kTextX, so the free space on the right equals that on the left.
constexpr int32_t kTextMargins = 90;
constexpr float kCutSceneOpaque = 255.0f;

LarkImage* CutSceneImage(const char* name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, true).image : nullptr;
}

// The slot is -1 until the voice has been started, so a phrase that is silent or not yet spoken
// counts as not playing.
bool VoicePlays(const CCutScenePhrase& phrase) {
    return phrase.voiceSlot >= 0 && gGameApp != nullptr && gGameApp->IsSoundPlaying(phrase.voiceSlot);
}

}  // namespace

CCutScene::CCutScene(const std::string& boardPath) : CBaseBoard(boardPath, true) {
    textBackImage = CutSceneImage("images/cut_scenes/text_back");
    skipBackImage = CutSceneImage("images/cut_scenes/back_skip_all");
    LoadScene();
    LoadBoardSounds();
    InitMusic();
    if (PathsEqual(boardPath, kStartCutScene)) {
        nextBoardPath = kFirstLevel;
    } else {
        // Set as the end scene starts, so a player who leaves it early has still seen it.
        if (CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr) {
            user->SetFlag(kSeenFlag, "yes");
        }
        nextBoardPath = kCredits;
    }
    CScreenFader::Get().StartFadeIn();
}

CCutScene::~CCutScene() {
    RemoveSkipButton();
}

// When the file or its dialog settings cannot be found, the phrase list stays empty.
// UpdateCurrentPhrase then returns at once, and only the skip button asks for the next board.
void CCutScene::LoadScene() {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(boardPath);
    if (root == nullptr) {
        return;
    }
    if (const CXmlAttribute* const background = root->FindAttribute("background")) {
        LoadObjects(background->value);
    }
    const CXmlNode* const settings = root->FindChild("dialog_settings");
    if (settings == nullptr) {
        return;
    }
    for (int32_t index = 0; index < settings->GetChildCount(); ++index) {
        const CXmlNode& entry = *settings->GetChild(index);
        CCutScenePhrase phrase;
        if (const CXmlAttribute* const text = entry.FindAttribute("text")) {
            phrase.text = gGameApp != nullptr ? gGameApp->GetText(ReadDecimalInt(text->value)) : std::u16string();
            // 400 characters take 400 * 0.025 = 10 s to reveal and stay for 12.5 s; 100 characters
            // would take 2.5 s, are raised to 7 s and stay for 8.75 s.
            phrase.revealTime = std::max(static_cast<float>(phrase.text.size()) * kRevealPerCharacter, kMinRevealTime);
            phrase.showTime = kShowTimeFactor * phrase.revealTime;
        }
        if (const CXmlAttribute* const voice = entry.FindAttribute("sound_path")) {
            phrase.voicePath = voice->value;
        }
        // Read after the text, because the text sets a derived show time that this one has to
        // replace.
        if (const CXmlAttribute* const showTime = entry.FindAttribute("show_time")) {
            phrase.showTime = ReadDecimalFloat(showTime->value);
        }
        phrases.push_back(std::move(phrase));
    }
}

void CCutScene::AddedToManager(WidgetManager* newManager) {
    CBaseBoard::AddedToManager(newManager);
    // A button left from an earlier adding must leave its manager before a new one takes its
    // place.
    RemoveSkipButton();
    skipButton = std::make_unique<CMyButton>(kSkipButtonId, this);
    LarkImage* const normal = CutSceneImage("images/dialogs/button_skip");
    skipButton->SetButtonImage(normal);
    skipButton->SetOverImage(CutSceneImage("images/dialogs/button_skip_over"));
    skipButton->SetDownImage(CutSceneImage("images/dialogs/button_skip_down"));
    const int32_t buttonWidth = normal != nullptr ? normal->GetWidth() : 0;
    const int32_t buttonHeight = normal != nullptr ? normal->GetHeight() : 0;
    skipButton->Resize(width - buttonWidth - kSkipMargin, kSkipMargin, buttonWidth, buttonHeight);
    if (gGameApp != nullptr) {
        skipButton->SetGameFont(gGameApp->GetFont(CGameApp::SimpleFont));
        skipButton->SetLabel(gGameApp->GetText(kCutSceneSkipLabelText));
    }
    if (newManager != nullptr) {
        newManager->AddWidget(skipButton.get());
    }
}

// The button is only taken out of the manager here, not destroyed; it lives until the board is
// added again or deleted.
void CCutScene::RemovedFromManager(WidgetManager* oldManager) {
    CBaseBoard::RemovedFromManager(oldManager);
    if (skipButton != nullptr && oldManager != nullptr) {
        oldManager->RemoveWidget(skipButton.get());
    }
}

// The manager is given a plain pointer to the button, so the button has to be removed from its
// parent before it is destroyed.
void CCutScene::RemoveSkipButton() {
    if (skipButton != nullptr && skipButton->GetParent() != nullptr) {
        skipButton->GetParent()->RemoveWidget(skipButton.get());
    }
    skipButton.reset();
}

void CCutScene::Update() {
    if (frozen) {
        return;
    }
    if (gGameApp != nullptr) {
        gGameApp->SetCursor(kNormalCursor);
    }
    MarkDirty();
    CBaseBoard::Update();
    // A frozen board has been replaced during its update.
    if (frozen || !IsGameWindowActive()) {
        return;
    }
    UpdateCurrentPhrase();
    for (size_t index = 0; index < phrases.size(); ++index) {
        CCutScenePhrase& phrase = phrases[index];
        // Since UpdateCurrentPhrase has already run, a change of phrase starts both fades in the
        // same update: the old phrase loses 0.02 while the new one gains 0.02.
        const float change = static_cast<int32_t>(index) == currentPhrase ? kCutSceneAlphaStep : -kCutSceneAlphaStep;
        phrase.alpha = std::clamp(phrase.alpha + change, 0.0f, 1.0f);
    }
}

void CCutScene::UpdateCurrentPhrase() {
    if (currentPhrase < 0 || static_cast<size_t>(currentPhrase) >= phrases.size()) {
        return;
    }
    CCutScenePhrase& phrase = phrases[static_cast<size_t>(currentPhrase)];
    // The clock is 0 only until the addition below, so the voice is started once. No voice starts
    // while a switch to another board is pending.
    if (phrase.elapsed == 0 && pendingBoardPath.empty() && !phrase.voicePath.empty()) {
        phrase.voiceSlot = PlaySoundOnce(phrase.voicePath);
    }
    phrase.elapsed += kUpdateSeconds;
    // At least its show time, and at least as long as its voice.
    if (phrase.showTime > phrase.elapsed || VoicePlays(phrase)) {
        return;
    }
    ++currentPhrase;
    if (static_cast<size_t>(currentPhrase) >= phrases.size()) {
        // Stepping back keeps the last phrase current, so it stays visible while the switch is
        // pending. Later updates come through here again, which is why the request is made only
        // when none is pending.
        currentPhrase = static_cast<int32_t>(phrases.size()) - 1;
        if (pendingBoardPath.empty()) {
            RequestBoard(nextBoardPath, 0);
        }
    }
}

void CCutScene::Draw(Graphics* g) {
    if (frozen || g == nullptr) {
        return;
    }
    CBaseBoard::Draw(g);
    g->SetTintImages(false);
    g->SetDrawMode(Graphics::DrawModeNormal);
    if (textBackImage != nullptr) {
        g->DrawImage(textBackImage, 0, height - textBackImage->GetHeight() + 1);
    }
    if (skipBackImage != nullptr && skipButton != nullptr) {
        const Rect button = skipButton->GetRect();
        g->DrawImage(skipBackImage, button.x - kSkipBackLeft, button.y - kSkipBackUp);
    }
    for (CCutScenePhrase& phrase : phrases) {
        if (phrase.alpha > 0) {
            DrawPhrase(g, phrase);
        }
    }
    // The last phrase may have left a tint with a low alpha; it is reset so that later drawing
    // does not inherit it.
    g->SetTintImages(false);
    g->SetColor(Color(255, 255, 255));
}

void CCutScene::DrawPhrase(Graphics* g, CCutScenePhrase& phrase) {
    if (phrase.alpha < 1) {
        g->SetTintImages(true);
        // An alpha of 0.5 gives 0.5 * 255 = 127.5, cut to 127.
        g->SetColor(Color(255, 255, 255, TruncateToInt(phrase.alpha * kCutSceneOpaque)));
    } else {
        g->SetTintImages(false);
        g->SetColor(Color(255, 255, 255));
    }
    if (phrase.lineCount == 0) {
        // The first draw only measures, so the phrase is centred from its first visible frame.
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, 0));
    }
    const float reveal = std::min(phrase.elapsed / phrase.revealTime, 1.0f);
    if (reveal > 0) {
        ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::SimpleFont) : nullptr;
        // The start line uses the line count returned by the previous draw: 3 lines start at 725 -
        // 3 * 18 / 2 = 698. The last argument is the revealed share in percent.
        phrase.lineCount =
                DrawJustifiedText(g, phrase.text, kTextX, kTextCentreY - phrase.lineCount * kCutSceneLineSpacing / 2,
                                  kCutSceneLineSpacing, width - kTextMargins, font, reveal * 100);
    }
}

void CCutScene::MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t /*code*/) {
    PlaySoundOnce("sounds/dialog_click");
    if (currentPhrase >= 0 && static_cast<size_t>(currentPhrase) < phrases.size()) {
        CCutScenePhrase& phrase = phrases[static_cast<size_t>(currentPhrase)];
        // Moving the clock rather than ending the phrase leaves time to read: a phrase with a 10 s
        // reveal and a 12.5 s show time stays for another 2.5 s, or longer if its voice still
        // plays.
        phrase.elapsed = phrase.revealTime;
    }
}

void CCutScene::ButtonPress(int32_t id) {
    if (id != kSkipButtonId || loadScreenShown || !pendingBoardPath.empty()) {
        return;
    }
    if (currentPhrase >= 0 && static_cast<size_t>(currentPhrase) < phrases.size()) {
        const CCutScenePhrase& phrase = phrases[static_cast<size_t>(currentPhrase)];
        if (VoicePlays(phrase)) {
            // VoicePlays is true only when there is an application, so the pointer needs no test
            // of its own here.
            gGameApp->StopSound(phrase.voiceSlot);
        }
    }
    PlaySoundOnce("sounds/button_click");
    RequestBoard(nextBoardPath, 0);
}

void CCutScene::ButtonMouseEnter(int32_t /*id*/) {
    if (!loadScreenShown) {
        PlaySoundOnce("sounds/button_enter");
    }
}

}  // namespace Lark
