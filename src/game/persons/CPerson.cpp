/*
 * Builds a walking figure from its kind name and loads the pictures it needs. The constructor
 * first turns the name into a kind flag, then loads the stay frames, the sets particular to that
 * kind and last the walk set. That order matters, because later steps read the flags and the stay
 * frames, and because several walk sets share the same five fields. The loaders build their paths
 * from the kind name and fill sequences owned by the person, among which currentSet and queuedSet
 * can then switch.
 */
#include "game/persons/CPerson.h"

#include <cassert>

#include "game/app/CGameApp.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/GameRules.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWalkPath.h"

namespace {

// The images of the five directions that have frames, in the order of the walk and fright fields.
constexpr const char* kDirections[] = {"up", "right_up", "right_down", "right", "down"};
// The worker's action sets that it shows in all five directions.
constexpr const char* kWorkerActions[] = {"fruits_bush",         "chop_tree",       "build_building",
                                          "build_building_down", "digg_shovel",     "work_hack",
                                          "snow_cleaning",       "chop_lying_tree", "fishing"};
// Seconds of celebration delay for each worker counted on the level.
constexpr float kWorkerCelebrationStagger = 0.5f;
constexpr float kSheriffIdleFactor = 0.55f;

// Without a running app this gives a default image, so a person can still be constructed.
Lark::CImageInfo FixedImage(const char* name) {
    return Lark::gGameApp != nullptr ? Lark::gGameApp->GetImage(name, true) : Lark::CImageInfo{};
}

}  // namespace

CPerson::CPerson(CLevelContext* board, Lark::CDrawableObject* levelObject, const std::string& kindName,
                 const std::vector<int32_t>* wayPointIds)
    : kindName(kindName),
      board(board),
      settings(&Lark::gPersonSettings[kindName]),
      progressBackImage(FixedImage("images/resource_producers/progress_back")),
      progressImage(FixedImage("images/resource_producers/progress")),
      queueMarkerImage(FixedImage("images/hud/queue_marker")),
      hourglassImage(FixedImage("images/hud/progress_full_hourglass")),
      mainPersonIcon(FixedImage("images/buildings/main_person_icon")),
      foodIcon(FixedImage("images/buildings/food_cost")) {
    assert(board != nullptr && "a person walks on a level");
    if (Lark::gGameApp != nullptr) {
        panelFont = Lark::gGameApp->GetFont(Lark::CGameApp::HintFont);
    }
    happyTime = 2 + Lark::GameRandomFloat(4.0f);
    ParseOptions(levelObject);
    // Sets the kind flags that the choice of stay folder and LoadSetsOfKind below depend on.
    SetKind(wayPointIds);
    if (isBear != 0) {
        stay.Load(FramesPath("stay/stay_down/stay_down_"), true);
    } else {
        stay.Load(FramesPath("stay/stay_"), true);
    }
    // Needs the stay frames loaded already: a wolf draws its start frame from their count.
    LoadSetsOfKind();
    // Has to follow LoadSetsOfKind. A worker's run_fright and a wolf's run go into the same five
    // walk fields and set the run speed; loading "walk" last leaves both with walk frames and walk
    // speed.
    LoadWalkSet("walk");
    // Points into this object, so currentSet is never null after construction, and a wolf's random
    // framePosition refers to the set it was drawn for.
    currentSet = &stay;
    state = Idle;
}

CPerson::~CPerson() {
    StopFrameSounds();
}

std::string CPerson::FramesPath(const std::string& rest) const {
    return "images/persons/" + kindName + "/" + rest;
}

void CPerson::SetKind(const std::vector<int32_t>* wayPointIds) {
    if (kindName == "main_person") {
        isMainPerson = 1;
    } else if (kindName == "sheriff") {
        isSheriff = 1;
    } else if (kindName == "worker") {
        isWorker = 1;
        // With a count of 3 the delay is 0.5 * 3 = 1.5 seconds, so workers created at different
        // counts do not start celebrating together.
        celebrationDelay = kWorkerCelebrationStagger * static_cast<float>(board->CountWorkers());
    } else if (kindName == "bear") {
        isBear = 1;
        if (wayPointIds != nullptr) {
            TakeWayPoints(*wayPointIds, 2);
        }
    } else if (kindName == "robber") {
        isRobber = 1;
        // Starts below zero, at -10 or lower by up to the cool-down time, so robbers created
        // together do not share one rest period.
        idleTimer = -10 - Lark::GameRandomFloat(Lark::gRobberCoolDownTime);
    } else if (kindName == "wolf") {
        isWolf = 1;
        if (wayPointIds != nullptr) {
            TakeWayPoints(*wayPointIds, 1);
        }
    }
}

// The way points of exactly that many ids, in order, each only when the level has it.
void CPerson::TakeWayPoints(const std::vector<int32_t>& ids, size_t count) {
    // A list of any other length is ignored as a whole, not cut down to the count.
    if (ids.size() != count) {
        return;
    }
    for (const int32_t id : ids) {
        if (CWayPoint* const point = board->FindWayPointById(id)) {
            wayPoints.push_back(point);
        }
    }
}

void CPerson::LoadSetsOfKind() {
    if (isWorker != 0) {
        LoadWorkerSets();
    } else if (isMainPerson != 0) {
        for (const char* name : {"scare_wolf", "research", "feeding", "trade"}) {
            LoadInteractionSet(name, false, true);
        }
        happy1.Load(FramesPath("happy/happy_1/happy_"), false);
        happy2.Load(FramesPath("happy/happy_2/happy_"), false);
        stayUp.Load(FramesPath("stay/up/stay_up_"), true);
    } else if (isSheriff != 0) {
        LoadInteractionSet("scare_wolf", false, true);
        idleAnimationFactor = kSheriffIdleFactor;
    } else if (isWolf != 0) {
        LoadWalkSet("run");
        LoadInteractionSet("wolf_feared", false, true);
        // A random start, so that the pack does not move in step.
        framePosition = Lark::GameRandomFloat(static_cast<float>(stay.GetCount()));
        RandomizeAnimSpeed();
        stay2.Load(FramesPath("stay_2/stay_"), true);
    } else if (isRobber != 0) {
        LoadInteractionSet("robber_feared", false, true);
        LoadInteractionSet("fright", false, true);
        LoadInteractionSet("arrest", false, false);
    } else if (isBear != 0) {
        LoadInteractionSet("feeding", false, true);
    }
}

void CPerson::LoadWorkerSets() {
    for (const char* name : kWorkerActions) {
        LoadInteractionSet(name, false, true);
    }
    LoadInteractionSet("weeding", true, true);
    happy1.Load(FramesPath("happy/happy_1/happy_"), false);
    happy2.Load(FramesPath("happy/happy_2/happy_"), false);
    // Only the mini-game level lets a worker find an empty piece of luggage.
    if (board->GetLevelNumber() == 0) {
        foundEmpty.Load(FramesPath("interaction/found_empty/interaction_"), false);
    }
    attention.Load(FramesPath("interaction/attention/interaction_"), false);
    // Must keep the order of kDirections, as the shared index pairs field and folder: index 1
    // loads fright/fright_right_up/fright_ into frightRightUp. Left-hand directions have no frames
    // of their own and are shown mirrored.
    CFrameSequence* const fright[] = {&frightUp, &frightRightUp, &frightRightDown, &frightRight, &frightDown};
    for (size_t index = 0; index < std::size(kDirections); ++index) {
        fright[index]->Load(FramesPath("fright/fright_" + std::string(kDirections[index]) + "/fright_"), false);
    }
    LoadWalkSet("run_fright");
}

void CPerson::LoadWalkSet(const std::string& name) {
    CFrameSequence* const walk[] = {&walkUp, &walkRightUp, &walkRightDown, &walkRight, &walkDown};
    for (size_t index = 0; index < std::size(kDirections); ++index) {
        const std::string direction = std::string("walk_") + kDirections[index];
        walk[index]->Load(FramesPath(name + "/" + direction + "/" + direction + "_"), true);
    }
    // Any other name would replace the frames but leave the speed as it was.
    if (name == "walk") {
        speed = settings->walkSpeed;
    } else if (name == "run" || name == "run_fright") {
        speed = settings->runSpeed;
    }
}

void CPerson::LoadInteractionSet(const std::string& name, bool singleDirection, bool looped) {
    // The first load wins: a second call with other singleDirection or looped values changes
    // nothing.
    if (interactionSets.count(name) != 0) {
        return;
    }
    // The entry exists from here on, even if no frames are found. Map entries keep their addresses
    // when others are added, so a currentSet pointing into one stays valid.
    CPersonInteractionSet& set = interactionSets[name];
    const std::string base = FramesPath("interaction/" + name + "/");
    if (singleDirection) {
        set.down.Load(base + "down/interaction_", true);
        // Copies, so they must come after the load of down. The two diagonal sequences stay empty,
        // which makes the set a four-way one.
        set.up = set.down;
        set.right = set.down;
    } else {
        set.down.Load(base + "down/interaction_", false);
        set.up.Load(base + "up/interaction_", false);
        set.right.Load(base + "right/interaction_", false);
        if (set.rightUp.Load(base + "right_up/interaction_", false)) {
            set.rightDown.Load(base + "right_down/interaction_", false);
        }
    }
    // Runs after all loads and copies, so the caller's choice replaces whatever looping the
    // sequences had. "arrest", for example, is loaded with false and holds at its last frame
    // instead of repeating.
    for (CFrameSequence* const sequence : {&set.up, &set.down, &set.right, &set.rightUp, &set.rightDown}) {
        sequence->looped = looped ? 1 : 0;
    }
}

void CPerson::UseStay2AsStay() {
    // Reloads the stay sequence in place, so a currentSet that points at it shows the new frames
    // at once; framePosition is not reset here.
    stay.Load(FramesPath("stay_2/stay_2_"), true);
}

void CPerson::RandomizeAnimSpeed() {
    animationSpeed = 0.9f + Lark::GameRandomFloat(0.2f);
}
