// The level file and the level start: what the board takes from data/levels/level_N.xml and how
// it turns the scene's objects into the level's world.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/app/LarkAppBase.h"
#include "framework/app/UpdateStep.h"
#include "framework/core/LarkLog.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/LevelPreloadNames.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudLayout.h"
#include "game/persons/CPerson.h"
#include "game/persons/WalkingGraphs.h"
#include "game/scenes/CButterfly.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSortedObject.h"
#include "platform/particles/ParticleEmitter.h"

namespace Lark {

namespace {

// How far CreateBuildings searches around an unbuilt obstacle's path position for the way point it
// blocks. If the search finds none, the building is created without a blocked point.
constexpr float kObstacleRadius = 150;
constexpr int32_t kFirstUpgradeButtonId = 100;
// A total that CreateLevelPersons divides among the wolves when there are two or more of them.
constexpr float kWolfStay2Chance = 0.2f;
constexpr float kSteamPeriod = 35;
constexpr float kHappyWalkGap = 0.4f;
// Counts read from a level file beyond these are taken as these: a file cannot make the level
// build millions of persons or butterflies.
constexpr int32_t kMaxStartWorkers = 100;
// CreateButterflies applies this after the random draw, so it bounds the final count whatever
// minimum and maximum the file names.
constexpr int32_t kMaxButterflies = 100;
constexpr const char* kHomelessWorkerImage = "images/persons/worker/stay/stay_0000";
constexpr const char* kTutorialDialog = "data/game_dialogs/tutorial_dialog.xml";
// The order matters: GoalTypeOf returns the index of a word and ReadLevelXml casts it straight to
// CLevelGoal::Type. A new word must take the same position here as its value has in that enum.
constexpr const char* kGoalTypes[] = {"build_n_buildings", "collect_n_resources", "buy_n_workers", "complete_minigame",
                                      "put_out_the_burning_forest"};

const CXmlAttribute* Attribute(const CXmlNode& node, const char* name) {
    return node.FindAttribute(name);
}

// The fallback is used only when the attribute is absent. One that is present is parsed, so an
// explicit 0 replaces the fallback.
int32_t LevelStartIntOr(const CXmlNode& node, const char* name, int32_t fallback) {
    const CXmlAttribute* const attribute = node.FindAttribute(name);
    return attribute != nullptr ? ReadDecimalInt(attribute->value) : fallback;
}

// A missing profile gives false, the same as a level without a result. Callers that must tell the
// two apart test the profile themselves, as ReadLevelXml does for the opening dialog.
bool HasStoredResult(const CUserProfile* profile, int32_t level) {
    int32_t result = 0;
    return profile != nullptr && profile->GetLevelResult(level, &result);
}

bool NameHolds(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: with a at x = 0,
// width 10, and b at x = 10, the test 10 < 10 fails.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The index of the goal word, or -1.
int32_t GoalTypeOf(const CXmlAttribute* attribute) {
    if (attribute == nullptr) {
        return -1;
    }
    const auto found = std::find(std::begin(kGoalTypes), std::end(kGoalTypes), attribute->value);
    return found == std::end(kGoalTypes) ? -1 : static_cast<int32_t>(found - std::begin(kGoalTypes));
}

}  // namespace

// Cuts the four characters of the extension and keeps what follows the last underscore:
// "data/levels/level_12.xml" becomes "12". A path shorter than four characters leaves an empty
// string to parse. This must come before ReadLevelXml and CollectPreloadNames, which both use
// levelNumber.
void CGameBoard::ParseLevelNumber() {
    std::string rest = boardPath.size() >= 4 ? boardPath.substr(0, boardPath.size() - 4) : std::string();
    if (const size_t underscore = rest.rfind('_'); underscore != std::string::npos) {
        rest.erase(0, underscore + 1);
    }
    levelNumber = ReadDecimalInt(rest);
    gSeasonLevelOverride = levelNumber;
}

// Most values pass the member's present value as the fallback, so a missing attribute leaves the
// board's default in place. An unreadable file returns early with those defaults. The minigame's
// object list has to be read before the goals, since a goal's needed count can come from its size.
void CGameBoard::ReadLevelXml() {
    std::string why;
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(boardPath, &why);
    if (root == nullptr) {
        LogMessage("Level %s cannot be read (%s); the level has no map and no goals", boardPath.c_str(), why.c_str());
        return;
    }
    if (const CXmlAttribute* const background = Attribute(*root, "background")) {
        // A scene without objects is logged, but reading goes on, so the resources, times and
        // goals are still taken from the level file.
        if (LoadObjects(background->value) == 0) {
            LogMessage("Level %s: its objects file %s holds no Object element; the level has no map", boardPath.c_str(),
                       background->value.c_str());
        }
    } else {
        LogMessage("Level %s names no objects file; the level has no map", boardPath.c_str());
    }
    if (const CXmlAttribute* const ids = Attribute(*root, "happy_pathes_id")) {
        SplitInts(ids->value, happyPathIds);
        // Keeps the original length, because TakeNextHappyPathPoint shortens the list and
        // GetHappyWalkDelay works out from the difference how many ids are gone.
        happyPathCount = static_cast<int32_t>(happyPathIds.size());
    }
    if (const CXmlAttribute* const wanted = Attribute(*root, "mini_game_need_objects")) {
        SplitWords(wanted->value, minigameObjects);
    }
    gold = BoundResourceCount(LevelStartIntOr(*root, "gold", gold));
    wood = BoundResourceCount(LevelStartIntOr(*root, "wood", wood));
    coal = BoundResourceCount(LevelStartIntOr(*root, "coal", coal));
    food = BoundResourceCount(LevelStartIntOr(*root, "food", food));
    minButterflies = LevelStartIntOr(*root, "min_butterlys_count", minButterflies);
    maxButterflies = LevelStartIntOr(*root, "max_butterlys_count", maxButterflies);
    // The dialog is taken only when there is a profile and it holds no result for this level. An
    // empty openingDialog later sends OpenLevel to its other branches.
    if (const CXmlAttribute* const dialog = Attribute(*root, "dialog");
        dialog != nullptr && profile != nullptr && !HasStoredResult(profile, levelNumber)) {
        openingDialog = dialog->value;
    }
    if (const CXmlNode* const weather = root->FindChild("weather")) {
        ReadWeather(*weather);
    }
    // The clamp holds for the fallback too: -5 in the file becomes 0 and 250 becomes 100.
    // CreateStartPersons uses this number for each residence, not for the whole level.
    workerCount = std::clamp(LevelStartIntOr(*root, "workers_at_main_building", workerCount), 0, kMaxStartWorkers);
    maxWorkers = LevelStartIntOr(*root, "workers_at_main_building_max", maxWorkers);
    if (const CXmlAttribute* const time = Attribute(*root, "gold_time")) {
        goldTime = ReadDecimalFloat(time->value);
        // Silver and bronze are multiples of the gold time, so goldTime has to be set first.
        // Without a gold_time attribute all three keep their earlier values.
        silverTime = goldTime * gSilverTimeMult;
        bronzeTime = goldTime * gBronzeTimeMult;
        HoldMedalTimes(time->value);
    }
    if (const CXmlNode* const zones = root->FindChild("not_draw_persons_zones")) {
        // Zones are read by position, so the attribute names do not matter. Each value holds two
        // corners: 100, 50, 300, 90 gives a zone at (100, 50), 200 wide and 40 high. A value with
        // any other count of numbers is skipped.
        for (int32_t index = 0; index < zones->GetAttributeCount(); ++index) {
            std::vector<int32_t> corners;
            SplitInts(zones->GetAttribute(index)->value, corners);
            if (corners.size() != 4) {
                continue;
            }
            // The difference is taken in 64 bits because two valid corners can lie further apart
            // than an int32_t holds: 2000000000 minus -2000000000 is 4000000000. Such a zone is
            // dropped. Corners in reverse order give a negative size, which is kept but matches no
            // point in IsInNoPersonDrawZone.
            const int64_t width = int64_t{corners[2]} - corners[0];
            const int64_t height = int64_t{corners[3]} - corners[1];
            if (width >= INT32_MIN && width <= INT32_MAX && height >= INT32_MIN && height <= INT32_MAX) {
                noPersonZones.push_back(
                        Rect{corners[0], corners[1], static_cast<int32_t>(width), static_cast<int32_t>(height)});
            }
        }
    }
    const CXmlNode* const goalList = root->FindChild("goals");
    // The null test in the condition makes a level without a goals element run the loop zero
    // times.
    for (int32_t index = 0; goalList != nullptr && index < goalList->GetChildCount(); ++index) {
        const CXmlNode& element = *goalList->GetChild(index);
        const int32_t type = GoalTypeOf(element.FindAttribute("type"));
        if (type < 0) {
            LogMessage("Level %s, goal %i without a known type skipped", boardPath.c_str(), index);
            // A skipped goal still uses up its index, so fileIndex names the element's place in
            // the file and can differ from the goal's place in goals.
            continue;
        }
        CLevelGoal goal;
        goal.type = static_cast<CLevelGoal::Type>(type);
        goal.fileIndex = index;
        // A minigame goal without need_count asks for as many objects as mini_game_need_objects
        // listed; with three words there, the count is 3. Other goals fall back to 0.
        goal.needCount = LevelStartIntOr(
                element, "need_count",
                goal.type == CLevelGoal::CompleteMinigame ? static_cast<int32_t>(minigameObjects.size()) : 0);
        if (goal.type != CLevelGoal::BuyWorkers) {
            goal.needName = GetStringAttribute(element, "need_name");
        }
        goal.needUpgradeLevel = LevelStartIntOr(element, "need_upgrade_level", goal.needUpgradeLevel);
        // The attribute holds the number of a text, not the text itself. Without an app to look it
        // up, the template stays as the goal was constructed.
        if (const CXmlAttribute* const text = element.FindAttribute("text"); text != nullptr && gGameApp != nullptr) {
            goal.textTemplate = gGameApp->GetText(ReadDecimalInt(text->value));
        }
        // The check has to come before the push_back, which moves the goal's contents away.
        CheckGoal(goal, element, index);
        goals.push_back(std::move(goal));
    }
}

// Reads the level and scene files itself instead of walking the board's objects, so it needs only
// boardPath and levelNumber to be set. It fills the global gLevelPreloadNames with the animation
// list and the image groups that the scene's pictures call for.
void CGameBoard::CollectPreloadNames() {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(boardPath);
    if (root == nullptr) {
        return;
    }
    std::vector<std::string> images;
    if (const CXmlAttribute* const background = root->FindAttribute("background")) {
        if (const std::unique_ptr<CXmlNode> scene = LoadXmlFile(background->value)) {
            for (int32_t index = 0; index < scene->GetChildCount(); ++index) {
                const CXmlNode& child = *scene->GetChild(index);
                if (const CXmlAttribute* const image = child.FindAttribute("image");
                    child.name == "Object" && image != nullptr) {
                    images.push_back(image->value);
                }
            }
        }
    }
    // An unreadable level file has already returned, so the previous names survive in that case.
    // Without an app the set is cleared and stays empty.
    gLevelPreloadNames.clear();
    if (gGameApp == nullptr) {
        return;
    }
    const ResourceIndexes& indexes = gGameApp->GetResourceIndexes();
    gLevelPreloadNames.insert(indexes.GetAnimationList().begin(), indexes.GetAnimationList().end());
    // A name without an image group adds nothing, so callers may pass types that have no group of
    // their own.
    const auto addGroup = [&indexes](const std::string& name) {
        if (const auto group = indexes.GetImageGroups().find(name); group != indexes.GetImageGroups().end()) {
            gLevelPreloadNames.insert(group->second.begin(), group->second.end());
        }
    };
    const auto anyImageHolds = [&images](const char* part) {
        return std::any_of(images.begin(), images.end(),
                           [part](const std::string& image) { return image.find(part) != std::string::npos; });
    };
    addGroup("worker");
    if (levelNumber != 0) {
        addGroup("main_person");
    }
    for (const char* const kind : {"bear", "robber", "wolf"}) {
        // The slash ties the match to the start of a path part: "/bear" is found in
        // "persons/bear/stay" but not in "persons/teddybear/stay".
        if (anyImageHolds((std::string("/") + kind).c_str())) {
            addGroup(kind);
        }
    }
    for (const std::string& image : images) {
        std::string type;
        std::string state;
        if (!GetBuildingByImage(image, type, state)) {
            continue;
        }
        // The building's own group goes by its full type, while the persons below go by its base
        // type, so all variants of a base bring the same persons. The state is not looked at: an
        // unbuilt sheriff house brings its sheriff's images too, since finishing it adds one
        // during play.
        addGroup(type);
        const std::string baseType = GetBuildingBaseType(type);
        if (baseType == "indian_hut") {
            addGroup("indian");
        } else if (baseType == "sheriff_house") {
            addGroup("sheriff");
        } else if (baseType == "sawmill_money") {
            addGroup("carpenter");
        }
    }
}

void CGameBoard::CheckPathLinks() {
    // The loop walks a copy of the pointers because RemoveObject takes entries out of objects,
    // which would disturb a loop over the list itself. The other methods that delete scene objects
    // use the same copy.
    const std::vector<CDrawableObject*> scene(objects.begin(), objects.end());
    for (CDrawableObject* const object : scene) {
        if (object->pathObject && object->linkedIds.empty()) {
            LogMessage("Path without links. Path id - %i", object->id);
            RemoveObject(object, false);
        }
    }
}

// Any kind but 1 leaves the way points as they are. For kind 1 both graphs are built before either
// member is replaced.
void CGameBoard::BuildWalkingGraph(int32_t kind) {
    if (kind != 1) {
        return;
    }
    CWalkingGraphs graphs = BuildWalkingGraphs(*this, WalkingGraphOwner::Level);
    personWayPoints = std::move(graphs.personWayPoints);
    animalWayPoints = std::move(graphs.animalWayPoints);
}

// The picture of a scene object decides whether it becomes a building, and the object stays in the
// scene as the building's sceneObject. Research targets and upgrade buttons follow after the loop,
// because a research point may cover a building that comes later in the scene.
void CGameBoard::CreateBuildings() {
    const std::vector<CDrawableObject*> scene(objects.begin(), objects.end());
    for (CDrawableObject* const object : scene) {
        std::string type;
        std::string state;
        if (!GetBuildingByImage(object->GetImagePath(), type, state)) {
            continue;
        }
        auto building = std::make_unique<CBuilding>(object, type, state, this);
        object->SetDrawnByOwner(true);
        object->SetCollidable(true);
        object->ownerDrawnNotHit = false;
        if (building->settings.obstacle && !building->IsBuilt()) {
            if (CWayPoint* const blocked = FindNearestWayPoint(building->obstaclePathX, building->obstaclePathY,
                                                               kObstacleRadius, nullptr)) {
                // The link goes both ways: the building remembers its way point, and the way point
                // names the building that holds it. Code that frees the point has to clear both
                // sides.
                building->blockedWayPoint = blocked;
                blocked->blocked = 1;
                blocked->holder = building.get();
            }
        }
        if (type == "camp") {
            // If a scene holds several camps, the last one in scene order becomes the main
            // building.
            mainBuilding = building.get();
        }
        // Two containers hold each building: the buildings map owns it and finds it by scene
        // object, while buildingOrder keeps scene order for the loops. The pointer must be stored
        // before the move empties building.
        buildingOrder.push_back(building.get());
        buildings[object] = std::move(building);
    }
    FindResearchTargets();
    CreateUpgradeButtons();
}

// Links each research point to the deposit whose layout it overlaps and disables that deposit.
// CreateProducers later does the same for the hills.
void CGameBoard::FindResearchTargets() {
    for (CBuilding* const point : buildingOrder) {
        if (!point->settings.isResearchPoint) {
            continue;
        }
        const Rect area = point->GetLayoutBounds();
        for (CBuilding* const other : buildingOrder) {
            const std::string& base = other->baseType;
            if (other == point ||
                (base != "gold_mine" && base != "coal_mine" && base != "gold_river" && base != "hidden_goldmine") ||
                !Overlaps(area, other->GetLayoutBounds())) {
                continue;
            }
            other->SetEnabled(false);
            // With several deposits under one point, all of them are disabled but the link keeps
            // the last. A hill found later by CreateProducers replaces this link as well.
            point->researchTarget = other;
        }
    }
}

void CGameBoard::CreateUpgradeButtons() {
    for (CBuilding* const building : buildingOrder) {
        // Stands before the availability test so that buildings without an upgrade button are
        // rechecked too. At this point all buildings of the scene exist.
        building->RecheckBlockedPlacement();
        if (!IsBuildingUpgradeAvailable(building->baseType, levelNumber)) {
            continue;
        }
        // The map grows by one with each button, so the ids run 100, 101, 102 without gaps.
        // Removing entries while buttons are still being added would hand out an id twice.
        const int32_t id = kFirstUpgradeButtonId + static_cast<int32_t>(upgradeButtons.size());
        auto button = std::make_unique<CMyButton>(id, this);
        LarkImage* normal = nullptr;
        if (gGameApp != nullptr) {
            normal = gGameApp->GetImage("images/hud/button_upgrade", true).image;
            button->SetButtonImage(normal);
            button->SetOverImage(gGameApp->GetImage("images/hud/button_upgrade_over", true).image);
            button->SetDownImage(gGameApp->GetImage("images/hud/button_upgrade_down", true).image);
            button->SetDisabledImage(gGameApp->GetImage("images/hud/button_upgrade_disabled", true).image);
        }
        // The button takes its size from the normal picture. Without an app or that picture it is
        // created with zero width and height.
        button->Resize(static_cast<int32_t>(building->posX), static_cast<int32_t>(building->posY),
                       normal != nullptr ? normal->GetWidth() : 0, normal != nullptr ? normal->GetHeight() : 0);
        button->SetSkipInTree(true);
        if (gAppBase != nullptr && gAppBase->GetWidgetManager() != nullptr) {
            // The widget manager and the building get plain pointers, while upgradeButtons becomes
            // the owner below. The button therefore has to be taken out of both before its map
            // entry is erased.
            gAppBase->GetWidgetManager()->AddWidget(button.get());
        }
        building->upgradeButton = button.get();
        upgradeButtons[building] = std::move(button);
    }
}

// The draw is made only when the minimum lies below the maximum; otherwise the minimum alone
// counts. With a minimum of 3 and a maximum of 8, a random part drawn from 5 is added to 3. A
// negative result ends as 0.
void CGameBoard::CreateButterflies() {
    int32_t count = minButterflies;
    if (minButterflies < maxButterflies) {
        count += GameRandomInt(maxButterflies - minButterflies);
    }
    count = std::clamp(count, 0, kMaxButterflies);
    for (int32_t index = 0; index < count; ++index) {
        butterflies.push_back(std::make_unique<CButterfly>());
    }
}

// Producers are recognised by the object's name, not by its picture as buildings are. The second
// half reads buildingOrder, so CreateBuildings has to run first.
void CGameBoard::CreateProducers() {
    const std::vector<CDrawableObject*> scene(objects.begin(), objects.end());
    for (CDrawableObject* const object : scene) {
        if (!HasProducerSettings(object->GetName())) {
            continue;
        }
        auto producer = std::make_unique<CResourceProducer>(object, this);
        object->ownerDrawnNotHit = false;
        object->SetCollidable(true);
        object->SetDrawnByOwner(true);
        // Ownership is the reverse of the buildings' containers: producerOrder owns the producer
        // and the producers map holds the plain pointer, which is again taken before the move.
        producers[object] = producer.get();
        producerOrder.push_back(std::move(producer));
    }
    // A research point hides the hill under it until the point is researched.
    for (CBuilding* const point : buildingOrder) {
        if (!point->settings.isResearchPoint) {
            continue;
        }
        const Rect area = point->GetLayoutBounds();
        for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
            if ((producer->typeName == "coal_hill" || producer->typeName == "gold_hill") &&
                Overlaps(area, producer->GetLayoutBounds())) {
                producer->SetEnabled(false);
                // Overwrites a target that FindResearchTargets may have set, so a hill wins over a
                // mine under the same point.
                point->researchTarget = producer.get();
            }
        }
    }
}

// Each residence gets its own full set of workers and one main person: with workerCount 2 that is
// three CreatePerson calls per residence. The buildings must exist and the level file must have
// been read before this.
void CGameBoard::CreateStartPersons() {
    for (CBuilding* const building : buildingOrder) {
        if (!building->IsResidence()) {
            continue;
        }
        for (int32_t index = 0; index < workerCount; ++index) {
            CreatePerson(building, "worker");
        }
        // Records the workers alone; the main person created next is not part of this count.
        building->SetResidentCount("worker", workerCount);
        CreatePerson(building, "main_person");
    }
}

// Adds the persons that do not live in a residence: on level 0 the customers and homeless workers,
// then those drawn in the scene, then the sheriffs. The wolves are counted last, once every person
// from the scene has been created.
void CGameBoard::CreateLevelPersons() {
    if (levelNumber == 0) {
        CreateCustomers();
        const std::vector<CDrawableObject*> scene(objects.begin(), objects.end());
        for (CDrawableObject* const object : scene) {
            if (PathsEqual(object->GetImagePath(), kHomelessWorkerImage)) {
                // Created with null for both the scene object and the linked ids, because the
                // picture merely marks a place. The position is read from the object before
                // DeleteSceneObject removes it.
                auto person = std::make_unique<CPerson>(this, nullptr, "worker", nullptr);
                const CFloatPoint position = object->GetPosition();
                person->SetPosition(position.x, position.y);
                persons.push_back(std::move(person));
                DeleteSceneObject(object);
            }
        }
    }
    CreatePersonsFromObjects();
    CreateSheriffs();
    const int32_t wolves = CountPersonsOfKind("wolf");
    if (wolves >= 2) {
        for (const std::unique_ptr<CPerson>& person : persons) {
            if (person->isWolf != 0) {
                // Splits one chance among the pack: four wolves get 0.2 / 4 = 0.05 each, so the
                // sum stays at 0.2 however many there are. A single wolf keeps the value it was
                // constructed with.
                person->stay2Chance = kWolfStay2Chance / static_cast<float>(wolves);
            }
        }
    }
}

// Replaces scene pictures of persons with CPerson objects. The object is passed to the constructor
// along with the ids it links to, and is deleted once the person is placed and stored.
void CGameBoard::CreatePersonsFromObjects() {
    const std::vector<CDrawableObject*> scene(objects.begin(), objects.end());
    for (CDrawableObject* const object : scene) {
        std::string kind;
        if (!GetPersonKindByImage(object->GetImagePath(), kind)) {
            continue;
        }
        auto person = std::make_unique<CPerson>(this, object, kind, &object->linkedIds);
        const CFloatPoint position = object->GetPosition();
        person->SetPosition(position.x, position.y);
        // Runs after SetPosition, so the check is made on a person who already stands in place.
        person->CheckStranded();
        persons.push_back(std::move(person));
        DeleteSceneObject(object);
    }
}

// Covers houses that are already built when the level starts. An unbuilt one gets its sheriff from
// OnBuildingCompleted, so each house goes through just one of the two ways.
void CGameBoard::CreateSheriffs() {
    for (CBuilding* const building : buildingOrder) {
        if (building->baseType != "sheriff_house" || !building->IsBuilt()) {
            continue;
        }
        AddSheriff(building);
    }
}

// Both lists hold plain pointers, so they are cleaned before the object goes. An entry left in
// steamObjects would be used by the next UpdateSteam that fires.
void CGameBoard::DeleteSceneObject(CDrawableObject* object) {
    std::erase(overObjects, object);
    std::erase(steamObjects, object);
    RemoveObject(object, false);
}

// Needs the buildings and scene objects in place. On level 8 it disables the buildings that
// OnDamBuilt brings back; on level 0 it starts the train smoke and collects its objects for
// UpdateSteam.
void CGameBoard::SetUpLevelSpecials() {
    if (PathsEqual(boardPath, "data/levels/level_8.xml")) {
        for (CBuilding* const building : buildingOrder) {
            const CFloatPoint position = building->sceneObject->GetPosition();
            // Truncated to whole pixels: 450 .. 659 and 330 .. 469.
            const bool inDamArea = position.x >= 450 && position.x < 660 && position.y >= 330 && position.y < 470;
            if (building->baseType == "farm" ||
                ((building->baseType == "obstruction" || building->baseType == "fallen_tree") && inDamArea)) {
                building->SetEnabled(false);
            }
        }
    } else if (PathsEqual(boardPath, "data/levels/level_0.xml")) {
        for (CDrawableObject* const object : objects) {
            // Objects without an emitter are left out. If none qualifies, steamObjects stays empty
            // and UpdateSteam returns at once, without sound.
            if (NameHolds(object->GetName(), "train_smoke") && object->emitter != nullptr) {
                object->emitter->setLoopMode(2);
                object->emitter->restart();
                steamObjects.push_back(object);
            }
        }
    }
}

void CGameBoard::SortSceneObjects() {
    for (CDrawableObject* const object : objects) {
        // Tested first, so a name holding both marks is sorted and does not enter overObjects. The
        // marks may stand anywhere in the name.
        if (NameHolds(object->GetName(), "_sort")) {
            object->SetDrawnByOwner(true);
            sortedObjects.push_back(std::make_unique<CSortedObject>(object));
        } else if (NameHolds(object->GetName(), "_over_object")) {
            object->SetDrawnByOwner(true);
            overObjects.push_back(object);
        }
    }
}

CDrawableObject* CGameBoard::AddSceneObject(const std::string& image, float x, float y) {
    auto object = std::make_unique<CDrawableObject>(image, nullptr);
    object->SetPosition(x, y);
    // The pointer is kept before release() gives the object up to AddObject. The caller gets a
    // borrowed pointer and must not delete it.
    CDrawableObject* const added = object.get();
    AddObject(object.release());
    return added;
}

// Each call adds another arrow and points tutorialArrow at it, which is why OpenLevel tests for
// null before asking a second time.
void CGameBoard::MakeTutorialArrow() {
    auto arrow = std::make_unique<CDrawableObject>("images/dialogs/arrow_tutorial", this);
    arrow->SetAnimation("data/animations/tutorial_arrow.anm", true, true);
    // Invisible until a tutorial or the hint shows it.
    arrow->SetAlpha(0);
    arrow->fadingIn = false;
    tutorialArrow = arrow.get();
    AddObject(arrow.release());
}

void CGameBoard::MakeMedals() {
    // The three medals differ only in their height, so one lambda sets them up alike and a change
    // to their flags reaches all of them.
    const auto medal = [this](float y) {
        CDrawableObject* const object =
                AddSceneObject("images/hud/medal", static_cast<float>(LevelHudLayout::kMedalX), y);
        object->scalesWithScene = false;
        object->shakesWithScreen = false;
        // Drawn over the HUD by the board, at the medals' alpha.
        object->SetDrawnByOwner(true);
        return object;
    };
    goldMedal = medal(static_cast<float>(LevelHudLayout::kMedalY[0]));
    silverMedal = medal(static_cast<float>(LevelHudLayout::kMedalY[1]));
    bronzeMedal = medal(static_cast<float>(LevelHudLayout::kMedalY[2]));
}

// Hides objects that have a part later in the level. The gold dust of level 1 stays in the scene,
// where RevealGoldDust finds it by name and fades it in as a building.
void CGameBoard::HideSpecialObjects() {
    for (CDrawableObject* const object : objects) {
        const std::string& name = object->GetName();
        if ((levelNumber == 1 && name == "gold_dust") ||
            (levelNumber == 10 && (name == "cutting_01" || name == "dinamit_02"))) {
            object->HideAfter(0);
        }
    }
}

// Chooses one way to begin, in order of priority: the tutorial, the level file's dialog, the click
// picture, or an immediate start on level 0. It needs levelNumber and openingDialog, so the level
// file must be read before.
void CGameBoard::OpenLevel() {
    // Any flag value other than "yes" starts the tutorial, and it then takes precedence over a
    // dialog named in the file of level 1.
    if (levelNumber == 1 && profile != nullptr && profile->GetFlag("game_tutor_completed") != "yes") {
        levelStarted = true;
        gameDialog = OpenGameDialog(kTutorialDialog);
        tutorialRunning = true;
        MakeTutorialArrow();
    } else if (!openingDialog.empty()) {
        levelStarted = true;
        gameDialog = OpenGameDialog(openingDialog);
    } else if (levelNumber != 0) {
        // The one branch that leaves levelStarted alone: the level waits behind this picture,
        // while the other three branches start it at once.
        clickToStart = AddSceneObject("images/hud/click_to_start", 512, 384);
        clickToStart->SetAnimation("data/animations/levels/click_to_start.anm", true, true);
    } else {
        levelStarted = true;
    }
    // HasStoredResult is false without a profile, so the arrow hint is switched on in that case
    // too.
    if (levelNumber == 0 && !HasStoredResult(profile, 0)) {
        arrowHintMode = true;
        if (tutorialArrow == nullptr) {
            MakeTutorialArrow();
        }
    }
    MakeMedals();
    HideSpecialObjects();
    if (profile != nullptr && profile->GetFlag("was_robber_tutorial") == "yes") {
        robberTutorialPending = false;
    }
}

// Hands out the ids in file order, each one once. The id is erased before the lookup, so an id
// without a way point is used up as well. Null for an empty list tells the caller that the paths
// have run out.
CWayPoint* CGameBoard::TakeNextHappyPathPoint() {
    if (happyPathIds.empty()) {
        return nullptr;
    }
    const int32_t id = happyPathIds.front();
    happyPathIds.erase(happyPathIds.begin());
    return FindWayPointById(id);
}

float CGameBoard::GetHappyWalkDelay() {
    return static_cast<float>(happyPathCount - static_cast<int32_t>(happyPathIds.size()) - 1) * kHappyWalkGap;
}

bool CGameBoard::IsInNoPersonDrawZone(float x, float y) {
    // Persons stand on the screen; a position outside the integers lies in no zone.
    if (!(std::fabs(x) < 1e9f && std::fabs(y) < 1e9f)) {
        return false;
    }
    const int32_t px = static_cast<int32_t>(x);
    const int32_t py = static_cast<int32_t>(y);
    return std::any_of(noPersonZones.begin(), noPersonZones.end(), [px, py](const Rect& zone) {
        // The left and top edges belong to the zone, the right and bottom do not: with x = 100 and
        // width 200, 299 is inside and 300 is outside. The sums are made in 64 bits so that a zone
        // near the integer limit cannot overflow.
        return px >= zone.x && px < int64_t{zone.x} + zone.width && py >= zone.y && py < int64_t{zone.y} + zone.height;
    });
}

// Counts down by one update step per call and replays the smoke when the timer reaches zero or
// below. Levels without steam objects return before the timer moves.
void CGameBoard::UpdateSteam() {
    if (steamObjects.empty()) {
        return;
    }
    steamTimer -= kUpdateSeconds;
    if (steamTimer > 0) {
        return;
    }
    if (gGameApp != nullptr) {
        PlaySoundOnce("sounds/steam");
    }
    // Set anew instead of added to, so the small overshoot below zero is dropped and a long wait
    // cannot cause several bursts in a row.
    steamTimer = kSteamPeriod;
    for (CDrawableObject* const object : steamObjects) {
        // Tested again at each burst, although SetUpLevelSpecials stored only objects with an
        // emitter, so an object that has lost its emitter since is passed over.
        if (object->emitter != nullptr) {
            object->emitter->restart();
        }
    }
}

}  // namespace Lark
