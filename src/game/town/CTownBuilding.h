#pragma once

#include <memory>
#include <string>

#include "game/app/maths/CDrawableDummy.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/world/CPulse.h"

class CTownContext;
namespace Lark {
class CBaseBoard;
class CDrawableObject;
class Graphics;
}  // namespace Lark

// A building of the town: a layout board of its own drawn where the town's placeholder object
// stands. Its look follows the active player's progress: an old building stands destroyed until
// its build level, a new one is absent until then, a store item until it is bought, and any may
// show an upgraded look from its upgrade level. The town shows a restoration or an upgrade once:
// 1.5 s after the town shows, the old look fades out, the new one fades in with confetti, and the
// player's profile remembers it. Times are seconds stepped by 0.01 per update.
class CTownBuilding : public CDrawableDummy {
public:
    // The placeholder is the town scene's object that named the building; it stays the town's.
    // The look is chosen here from the active profile (none counts as the first visit of a
    // beginner).
    CTownBuilding(CTownContext* board, Lark::CDrawableObject* placeholder, const std::string& name);
    ~CTownBuilding() override;
    CTownBuilding(const CTownBuilding&) = delete;
    CTownBuilding& operator=(const CTownBuilding&) = delete;

    // Nothing while hidden.
    void Update();
    // Nothing while hidden or without a scene; the pulse brightens every object of the scene.
    void Draw(Lark::Graphics* g) override;
    float GetSortY() override { return sortY; }

    // The store's preview shows, hides and fades a building that is not bought yet.
    void Show() { hidden = false; }
    void Hide() { hidden = true; }
    // 0..1, the whole layout's alpha.
    void SetAlpha(float alpha);
    void StartPulse(int32_t repeats) { pulse.Start(repeats); }

    // Replaces the scene by the layout of the file, placed at the placeholder's top-left; takes out
    // its "y_sort_pos" marker and its first confetti emitter.
    void LoadScene(const std::string& path);

    const std::string& GetName() const { return name; }
    bool IsHidden() const { return hidden; }
    bool IsOldBuilding() const { return oldBuilding; }
    bool IsRestorePending() const { return restorePending; }
    bool IsUpgradePending() const { return upgradePending; }
    float GetAge() const { return age; }
    // Null before the first layout.
    Lark::CBaseBoard* GetScene() const { return scene.get(); }
    Lark::CDrawableObject* GetPlaceholder() const { return placeholder; }
    CFloatPoint GetPosition() const { return position; }
    // Empty once fired, or when the layouts had none.
    const std::string& GetConfettiName() const { return confettiName; }
    CFloatPoint GetConfettiPosition() const { return confettiPosition; }
    const CPulse& GetPulse() const { return pulse; }

    // The layouts of the looks, under data/town/buildings/.
    std::string NormalLayout() const;
    std::string DestroyedLayout() const;
    std::string UpgradedLayout() const;

private:
    void ChooseLook();
    // An old building fades from its ruin to its normal look, a new one fades in.
    void Restore();
    void Upgrade();
    // Loads the layout at alpha 0 and fades it in at once.
    void FadeInLayout(const std::string& path);
    void FireConfetti();
    // Remembered in the active profile; nothing without one.
    static void SetProfileFlag(const std::string& flag);
    // The object leaves the scene; its emitter goes back to the application's pool.
    void TakeOut(Lark::CDrawableObject* object);

    CTownContext* board;
    Lark::CDrawableObject* placeholder;
    std::string name;
    CFloatPoint position;
    std::unique_ptr<Lark::CBaseBoard> scene;
    bool hidden = false;
    bool restorePending = false;
    bool upgradePending = false;
    float age = 0;
    bool restoreFadeStarted = false;
    bool upgradeFadeStarted = false;
    bool oldBuilding = true;
    float sortY = 0;
    std::string confettiName;
    CFloatPoint confettiPosition;
    CPulse pulse{0.3f, 0};
};
