#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CCutScenePhrase.h"

namespace Lark {

class CMyButton;
class Graphics;
class LarkImage;

// The board that tells a short story: a scene of objects with music and sounds, and phrases
// shown one after another at the bottom of the screen, each revealed letter by letter and
// optionally spoken, with a skip button. The start cut scene leads to the first level; any other
// (the end cut scene) marks the active player as having seen it and leads to the credits. Its
// board type is 6.
//
// The board XML: "background" (the scene's objects XML), "music" and "sounds" as for every board,
// and a child "dialog_settings" whose children are the phrases: "text" (a text id), "sound_path"
// (the voice) and "show_time" (seconds).
class CCutScene : public CBaseBoard {
public:
    static constexpr int32_t kSkipButtonId = 9;
    static constexpr const char* kStartCutScene = "data/cut_scenes/start_cut_scene/start_cut_scene.xml";
    static constexpr const char* kFirstLevel = "data/levels/level_0.xml";
    static constexpr const char* kCredits = "data/credits/credits.xml";
    static constexpr const char* kSeenFlag = "was_end_cutscene";
    // Seconds per character of a phrase, and the least reveal time.
    static constexpr float kRevealPerCharacter = 0.025f;
    static constexpr float kMinRevealTime = 7.0f;
    // The show time, as a multiple of the reveal time, unless the phrase gives its own.
    static constexpr float kShowTimeFactor = 1.25f;

    // Reads the scene and its phrases, starts the board's sounds and music, chooses the next
    // board and fades in.
    explicit CCutScene(const std::string& boardPath);
    // The skip button goes with the board.
    ~CCutScene() override;

    // The skip button is made and added to the manager, at the top right corner of the board.
    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    // Plays the current phrase (its voice at its start), moves on once its show time has passed
    // and its voice has ended, and asks for the next board after the last one; the phrases
    // cross-fade in half a second.
    void Update() override;
    // The scene, the text back, the skip button's back and the visible phrases.
    void Draw(Graphics* g) override;
    // Keys do nothing.
    void KeyDown(int32_t /*key*/) override {}
    // A click shows the current phrase whole at once.
    void MouseDown(int32_t x, int32_t y, int32_t code) override;
    void MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*code*/) override {}
    int32_t GetBoardType() override { return 6; }

    // The skip button: the voice stops and the next board is asked for (not while loading or
    // while a switch is pending).
    void ButtonPress(int32_t id) override;
    // Plays "sounds/button_enter" unless the loading screen is shown.
    void ButtonMouseEnter(int32_t id) override;

    const std::vector<CCutScenePhrase>& GetPhrases() const { return phrases; }
    int32_t GetCurrentPhrase() const { return currentPhrase; }
    // Null until the board is added to a manager.
    CMyButton* GetSkipButton() const { return skipButton.get(); }

private:
    // "background" and the phrases.
    void LoadScene();
    void UpdateCurrentPhrase();
    void DrawPhrase(Graphics* g, CCutScenePhrase& phrase);
    void RemoveSkipButton();

    std::unique_ptr<CMyButton> skipButton;
    std::vector<CCutScenePhrase> phrases;
    int32_t currentPhrase = 0;
    // From the application's image map; not owned.
    LarkImage* textBackImage = nullptr;
    LarkImage* skipBackImage = nullptr;
};

}  // namespace Lark
