#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CImageInfo.h"
#include "game/app/maths/CDrawableDummy.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/persons/CFrameSequence.h"
#include "game/persons/CFrameSoundPlayer.h"

class CLevelContext;
namespace Lark {
class CBaseBoard;
class Graphics;
struct CPersonSettings;
}  // namespace Lark

// A traveller of the mini-game level: a figure standing on the platform that idles through its
// stay sets and, once the level hands it a wish, slides a panel in from the left edge of the
// screen with the wished item's icon and a small animated face. Serving the wish makes the face
// smile; the panel holds for a moment, then slides out again. Times are seconds stepped by 0.01
// per update; the panel moves between x -250 (out of view) and x 0 (fully in).
class CMinigamePerson : public CDrawableDummy {
public:
    // The frame sets of images/town_persons/<name>/ and a random stay set at a random frame. The
    // level places the figure right after.
    CMinigamePerson(CLevelContext* board, const std::string& name);
    // Stops the looped sounds its frames started.
    ~CMinigamePerson() override;
    CMinigamePerson(const CMinigamePerson&) = delete;
    CMinigamePerson& operator=(const CMinigamePerson&) = delete;

    void Update();
    // The panel takes the level's first free slot and a face the level picks; it slides in from
    // the next update on. A wish shown while the panel still moves replaces icon and face at once.
    void ShowWish(const std::string& item);
    // The wish is served: the face smiles and the panel slides out after 1.2 s.
    void Smile();
    // The body, never mirrored; nothing while the current set has no frame to show.
    void Draw(Lark::Graphics* g) override;
    // The wish panel with its icon and face; nothing while it is out of view.
    void DrawPanel(Lark::Graphics* g);
    float GetSortY() override { return y; }

    // The panel stands still at either end.
    bool IsPanelHidden() const;
    bool IsPanelOut() const;
    // The middle of the wish icon: where an item the customer wants flies to.
    CFloatPoint GetWishIconPosition() const;

    const std::string& GetName() const { return name; }
    const std::string& GetAnimationName() const { return animationName; }
    int32_t GetSetCount() const { return static_cast<int32_t>(sets.size()); }
    float GetFrame() const { return frame; }
    float GetPanelX() const { return panelX; }
    float GetPanelY() const { return panelY; }
    // Null before the first wish.
    Lark::CBaseBoard* GetPanelScene() const { return panelScene.get(); }
    const std::vector<CFrameSound>& GetFrameSounds() const { return frameSounds.GetSounds(); }

    float x = 0;
    float y = 0;
    // Empty for none; a customer with a wish holds its panel slot.
    std::string wish;
    // 0 to 9, given when a wish is shown.
    int32_t slot = 0;

private:
    void LoadSets();
    // Appends the set of the base path with its loop frame.
    void AppendSet(const std::string& base);
    // A random set, at frame 0 or, with randomStart, at a random frame of a set of more than two.
    void PickStaySet(bool randomStart);
    void SlidePanel();
    // The face's stay animations end at once and hand over to their smile twins.
    void PlaySmileAnimations();

    CLevelContext* board;
    std::string name;
    // Not owned: the rules' record of the name.
    const Lark::CPersonSettings* settings;
    std::vector<CFrameSequence> sets;
    size_t currentSet = 0;
    float frame = 0;
    float speedFactor = 1;
    // Of the actions "minigame_" + name; a one-shot plays on to its end.
    CFrameSoundPlayer frameSounds;
    std::string animationName = "stay";
    std::unique_ptr<Lark::CBaseBoard> panelScene;
    Lark::CImageInfo wishIcon;
    Lark::CImageInfo panelBackground;
    float panelX = -250;
    float panelY = 525;
    float panelDelay = 0;
};
