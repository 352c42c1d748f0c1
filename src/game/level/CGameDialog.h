#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CImageInfo.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/level/CDialogPhrase.h"

class CBuilding;
class CInteractionObj;
class CLevelContext;

namespace Lark {
class CBaseBoard;
class CMyButton;
class Graphics;
}  // namespace Lark

// A short script of phrases spoken by a character beside a dialog box: story talk, tutorial steps
// that point at an object and let only that object be picked, letters. Read from a dialog file
// (data/game_dialogs/*.xml): the root's attributes place the box and name the speaker scene, each
// child element is one phrase. The owner updates it once per 10 ms update, draws it, hands it its
// board clicks and HUD presses, and deletes it once Update reports the end.
//
// A dialog without a speaker scene (a file that cannot be read included) or without a skip button
// works all the same and ends once its box has faded out. Every fade runs at 2 per second.
class CGameDialog {
public:
    // Reads the file and prepares the first phrase. The skip button is the owner's: the dialog
    // places it under the box, draws it and hides it again when deleted. The owning level (null
    // for a screen without one) is asked for its active robber when a robber tutorial ends.
    CGameDialog(const std::string& path, Lark::CMyButton* skipButton, CLevelContext* owner);
    ~CGameDialog();
    CGameDialog(const CGameDialog&) = delete;
    CGameDialog& operator=(const CGameDialog&) = delete;

    // One update; true once the box and the speaker have faded away after the last phrase or a
    // Close. It stays true from then on.
    bool Update();
    // The speaker scene, the skip button, the box or letter, the phrase's text and the caption.
    void Draw(Lark::Graphics* g);
    // The current phrase's arrow at the phrase's alpha; the level draws it under its HUD.
    void DrawArrow(Lark::Graphics* g);

    // A press on the board, with the object the board found under the mouse (or null). True when
    // the dialog swallows it; a tutorial step's required object ends the phrase and passes on.
    bool HandleClick(CInteractionObj* object);
    // Whether the object may be hovered and picked while the dialog runs; never a null object.
    bool IsClickAllowed(CInteractionObj* object) const;
    // A HUD button was pressed: a skippable phrase still talking ends, an unskippable one shows
    // its whole text.
    void OnClickSkip();
    // The rest of the dialog fades out over the next updates.
    void Close();
    // Persons run their own timers: after the last phrase, once closed, or while the phrase asks.
    bool AllowsPersonsUpdate() const;

    // Tutorial events; each ends the current phrase when its marker waits for it.
    void OnWorkerAdded(CBuilding* building);
    void OnWolfTutorial();
    void OnWorkerBought();

    // The speaker switches to its talking or its standing animations; a scene without animations
    // and a dialog without a scene are left as they are.
    void StartSpeakerTalk();
    void StopSpeakerTalk();

    int32_t GetPhraseCount() const { return static_cast<int32_t>(phrases.size()); }
    // Null outside 0 .. count - 1. Owners set a phrase's arrow place and target right after
    // construction.
    CDialogPhrase* GetPhrase(int32_t index);
    const CDialogPhrase* GetPhrase(int32_t index) const;
    // Equal to the count once the last phrase is done.
    int32_t GetCurrentPhraseIndex() const { return currentPhrase; }
    // Null once the last phrase is done.
    CDialogPhrase* GetCurrentPhrase() { return GetPhrase(currentPhrase); }
    const CDialogPhrase* GetCurrentPhrase() const { return GetPhrase(currentPhrase); }
    bool StartsGameOnEnd() const { return startGameOnEnd; }
    const std::string& GetFilePath() const { return filePath; }
    bool IsClosed() const { return closed; }
    CFloatPoint GetPosition() const { return position; }
    float GetBoxAlpha() const { return boxAlpha; }
    float GetLetterAlpha() const { return letterAlpha; }
    float GetCaptionAlpha() const { return captionAlpha; }
    // Null for a dialog without a speaker.
    Lark::CBaseBoard* GetSpeakerScene() const { return speakerScene.get(); }
    bool IsSceneHiddenForLetter() const { return sceneHiddenForLetter; }

    static constexpr const char* kEndGameDialog = "data/game_dialogs/dialog_end_game.xml";
    // More phrases than this in one file are left out.
    static constexpr size_t kMaxPhrases = 256;
    static constexpr float kDefaultX = 300;
    static constexpr float kDefaultY = 400;

private:
    void ReadFile();
    void MakeSpeakerScene(const std::string& sceneFile);
    void PlaceSkipButton();
    // The closing steps; true once everything has faded away.
    bool UpdateClosing();
    void UpdatePhrase(CDialogPhrase& phrase);
    // The box, letter and speaker fades that lead to the phrase; false while its background is not
    // yet fully shown.
    bool ShowBackgroundOf(const CDialogPhrase& phrase);
    void SetSkipButtonHearsMouse(bool hears);
    void DrawPicture(Lark::Graphics* g, const Lark::CImageInfo& picture, float alpha, float x, float y);
    void DrawPhraseText(Lark::Graphics* g, CDialogPhrase& phrase);

    bool startGameOnEnd = false;
    std::vector<CDialogPhrase> phrases;
    int32_t currentPhrase = 0;
    std::string filePath;
    bool closed = false;
    float boxAlpha = 0;
    Lark::CImageInfo boxImage;
    CFloatPoint position{kDefaultX, kDefaultY};
    Lark::CMyButton* skipButton = nullptr;
    Lark::CImageInfo letterImage;
    float letterAlpha = 0;
    std::u16string caption;
    float captionAlpha = 0;
    std::unique_ptr<Lark::CBaseBoard> speakerScene;
    bool sceneHiddenForLetter = false;
    CLevelContext* owner = nullptr;
};
