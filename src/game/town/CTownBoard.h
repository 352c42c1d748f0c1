#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/CImageInfo.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CTownContext.h"
#include "game/scenes/CBaseBoard.h"
#include "game/town/CTownStoreItem.h"

class CGameDialog;
class CPathFinder;
class CTownBuilding;
class CTownPerson;

namespace Lark {

class CDrawableObject;
class CMyButton;
class LarkImage;

// Set before a screen returns to the town while the town's resources are still loaded: the next
// town board skips its preloading. Read and cleared by the town board's constructor.
extern bool gSkipTownPreload;

// The town, which is also the game's main menu. Two faces cross-fade into each other: the main
// menu (profiles, play, options and quit buttons, the player's name) and town mode (the store
// panel at the right edge, select level and back, the tutorial arrow). Behind both lives the town
// of the player's progress: its season, buildings, residents and passers-by, the train and the
// plane. On its first showing after the start it also shows the splash pictures over its loading
// screen. The operations of each area live in a source file of their own: the board and its
// buttons (CTownBoard.cpp), the update (CTownBoardUpdate.cpp), drawing (CTownBoardDrawing.cpp),
// the building of the town once loaded (CTownBoardLevelLoaded.cpp), the town's life
// (CTownBoardLife.cpp, CTownBoardWayPoints.cpp, CTownBoardTrain.cpp) and the store
// (CTownBoardStore.cpp). Times are seconds stepped by 0.01 per update; positions are screen pixels
// of 1024 x 768.
class CTownBoard : public CBaseBoard, public CTownContext {
public:
    // HUD button ids; store item buttons take kFirstStoreButtonId + their index.
    enum ButtonId : int32_t {
        kProfilesButton = 1,
        kPlayButton = 2,
        kMenuButton = 5,
        kQuitButton = 6,
        kSelectLevelButton = 7,
        kBackButton = 8,
        kSkipButton = 9,
        kFirstStoreButtonId = 10,
    };

    explicit CTownBoard(const std::string& boardPath);
    ~CTownBoard() override;

    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void KeyDown(int32_t /*key*/) override {}
    void MouseDown(int32_t x, int32_t y, int32_t code) override;
    void MouseUp(int32_t /*localX*/, int32_t /*localY*/, int32_t /*code*/) override {}
    void UserChanged() override { userChanged = true; }
    int32_t GetBoardType() override { return 3; }
    void LevelLoaded() override;
    // Every way point of both graphs.
    virtual void DrawWayPointsDebug(Graphics* g);

    // The board acts when a button goes down.
    void ButtonPress(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;

    // The board and its buttons (CTownBoard.cpp).
    //
    // The HUD fade follows the mode by 2 per second; the buttons of each face take its alpha and
    // hear the mouse only when fully shown.
    void UpdateHudFade();
    // Asks for the active player's current level, level 1 without a player.
    void GoToNextLevel();
    // Offers a click to the persons in turn; true when one used it.
    bool ClickTownPersons();

    // The town context: what the persons and buildings ask of their town.
    CBaseBoard* GetSceneBoard() override { return this; }
    bool IsTownMode() override { return townMode; }
    bool IsDialogFree() override;
    void StartDialog(const std::string& path) override;
    CWayPoint* FindNearestWayPoint(float x, float y, float radius, float* squaredDistance) override;
    CWayPoint* PickWalkTarget(float x, float y, bool fromHomePoints, float minimumDistance) override;
    bool IsOwnedWayPoint(CWayPoint* point) override;
    CTownPerson* FindTownPersonOwningWayPoint(CWayPoint* point) override;
    CPathFinder* GetPathFinder() override { return pathFinder.get(); }

    // The update's own steps (CTownBoardUpdate.cpp).
    //
    // The splash pictures fade in, hold and fade to black in turn.
    void UpdateSplashOverlay();
    // A player switch takes effect once its dialog has closed.
    void UpdateUserChange();
    // The create-user request without a profile, the rename request for the technical one, the
    // store tutorial once it may start.
    void UpdateUserChecks();
    void UpdateTutorialArrow();

    // The town buildings (CTownBoardLevelLoaded.cpp).
    void CreateTownBuildings();
    void UpdateTownBuildings();

    // The town's life (CTownBoardLife.cpp, CTownBoardWayPoints.cpp, CTownBoardTrain.cpp).
    //
    // The season's objects and weather of the town.
    void LoadSeasonBackground();
    // Graph 1 (the persons') and graph 2 from the path objects; the path objects leave the scene
    // once graph 2 is built.
    void BuildWayPointGraph(int32_t graph);
    // Residents from their placeholders, then the passers-by.
    void SpawnTownPersons();
    std::string NextPasserByName();
    CFloatPoint GetRandomWayPointPosition();
    int32_t CountHomeWayPoints() const;
    CWayPoint* PickFreeHomeWayPoint();
    bool IsWayPointTargeted(CWayPoint* point);
    CWayPoint* FindWayPointById(int32_t id);
    void UpdateTownPersons();
    void SeparateWalkers();
    // Buildings and persons in one pass, farther (smaller y) first.
    void DrawSortedTownObjects(Graphics* g);
    // Collects the train and its smoke from the scene; the first train may come early.
    void CollectTrain();
    void UpdateTrain();
    void UpdatePlaneTimer();
    void StartPlaneFlight();
    void UpdatePlane();

    // The store (CTownBoardStore.cpp).
    void BuildStore();
    void RefreshStoreButtons();
    CFloatPoint GetStoreSlotPosition(int32_t slot) const;
    void LayoutStoreItems(bool placeAtOnce);
    void UpdateStorePanel();
    bool IsMouseOverStorePanel() const;
    bool IsDialogAskingForStore() const;
    // True when the id belongs to a store item (bought, too dear or not).
    bool OnStoreButton(int32_t id);
    void Purchase(const std::string& itemName);
    void StartStoreTutorial();
    void DrawHud(Graphics* g);

    // Small queries, for the town's own parts and for tests.
    bool IsLoading() const { return loadScreenShown; }
    float GetHudFade() const { return hudFade; }
    CMyButton* GetButton(int32_t id) const;
    CGameDialog* GetRunningDialog() const { return runningDialog.get(); }
    const std::vector<std::unique_ptr<CTownPerson>>& GetTownPersons() const { return townPersons; }
    const std::map<CDrawableObject*, std::unique_ptr<CTownBuilding>>& GetTownBuildings() const { return townBuildings; }
    const std::vector<std::unique_ptr<CWayPoint>>& GetWayPoints(int32_t graph) const {
        return graph == 2 ? wayPoints2 : wayPoints1;
    }
    const std::vector<CTownStoreItem>& GetStoreItems() const { return storeItems; }
    int32_t GetSplashCount() const { return static_cast<int32_t>(splashes.size()); }
    int32_t GetSplashIndex() const { return splashIndex; }
    float GetSplashCoverAlpha() const { return splashCoverAlpha; }
    CDrawableObject* GetTutorialArrow() const { return tutorialArrow; }
    bool IsArrowPending() const { return arrowPending; }
    bool IsStoreTutorialPending() const { return storeTutorialPending; }
    float GetStorePanelOffset() const { return storePanelOffset; }
    int32_t GetItemUnderConfirmation() const { return itemUnderConfirmation; }
    const std::vector<CDrawableObject*>& GetTrainObjects() const { return trainObjects; }
    float GetTrainTimer() const { return trainTimer; }
    float GetPlaneTimer() const { return planeTimer; }
    CBaseBoard* GetPlaneScene() const { return planeScene.get(); }
    CFloatPoint GetPlanePosition() const { return planePosition; }
    const std::vector<std::string>& GetPasserByNames() const { return passerByNames; }

    static constexpr const char* kTownBoardPath = "data/town/town.xml";
    static constexpr const char* kStoreTutorialPath = "data/game_dialogs/tutorial_make_townpurchase.xml";
    static constexpr float kStorePanelHidden = 124;

private:
    friend struct CTownBoardHudTable;

    std::unique_ptr<CPathFinder> pathFinder;
    std::unique_ptr<CMyButton> profilesButton;
    std::unique_ptr<CMyButton> playButton;
    std::unique_ptr<CMyButton> menuButton;
    std::unique_ptr<CMyButton> quitButton;
    std::unique_ptr<CMyButton> selectLevelButton;
    std::unique_ptr<CMyButton> backButton;
    std::unique_ptr<CMyButton> skipButton;
    bool townMode = false;
    float hudFade = 0;
    std::vector<std::unique_ptr<CWayPoint>> wayPoints1;
    std::vector<std::unique_ptr<CWayPoint>> wayPoints2;
    std::map<CDrawableObject*, std::unique_ptr<CTownBuilding>> townBuildings;
    std::vector<std::unique_ptr<CTownPerson>> townPersons;
    std::vector<std::string> passerByNames;
    int32_t passerByNameIndex = -1;
    std::unique_ptr<CGameDialog> runningDialog;
    CImageInfo storePanelImage;
    CImageInfo storePanelTopImage;
    CImageInfo hudBackImage;
    float storePanelOffset = kStorePanelHidden;
    float storePanelHideTimer = 10;
    std::vector<CTownStoreItem> storeItems;
    // The store items' buttons, in item order.
    std::vector<std::unique_ptr<CMyButton>> storeButtons;
    CDrawableObject* tutorialArrow = nullptr;
    bool arrowPending = false;
    float arrowTimer = 0;
    std::vector<CDrawableObject*> trainObjects;
    float trainTimer = 0;
    bool userChanged = false;
    std::vector<LarkImage*> splashes;
    int32_t splashIndex = 0;
    float splashCoverAlpha = 1;
    float splashHoldTimer = 0;
    std::vector<CDrawableObject*> trainSmokeObjects;
    float steamTimer = 0;
    CImageInfo purchasedImage;
    bool storeTutorialPending = false;
    std::unique_ptr<CBaseBoard> planeScene;
    CFloatPoint planePosition;
    CFloatPoint planeEndPoint;
    float planeTimer = 0;
    int32_t itemUnderConfirmation = -1;
    // Set once LevelLoaded has run; until then the season lookups it switched on are its own.
    bool sceneLoaded = false;

    // The HUD buttons with their ids, in the order they join the widget tree.
    std::vector<std::pair<int32_t, CMyButton*>> HudButtons() const;
    // The player has no result for the level yet (false without a player).
    static bool IsLevelUnplayed(int32_t level);
    bool IsFrameworkDialogOpen() const;
};

}  // namespace Lark
