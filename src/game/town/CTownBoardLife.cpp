// The town's life as the town comes up: its season, its two walking graphs and its persons.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/LarkLog.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/NameTables.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/persons/CTownPerson.h"
#include "game/persons/WalkingGraphs.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"

namespace Lark {

namespace {

constexpr const char* kSummer = "_summer";
// Above this level the weather may start soon after the town opens.
constexpr int32_t kEarlyWeatherLevel = 3;
// The wait before the weather's first active period when it starts early, in seconds.
constexpr float kEarlyWeatherWait = 5;
constexpr float kWanderDistance = 1024;

}  // namespace

// Takes the scene's objects and then the season's weather from the board's XML file. An unreadable
// file ends it with a log line; a missing or empty objects file is logged too, but the weather is
// still read.
void CTownBoard::LoadSeasonBackground() {
    std::string why;
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(boardPath, &why);
    if (root == nullptr) {
        LogMessage("Town %s cannot be read (%s); the town shows an empty scene", boardPath.c_str(), why.c_str());
        return;
    }
    if (const CXmlAttribute* const background = root->FindAttribute("background")) {
        if (LoadObjects(background->value) == 0) {
            LogMessage("Town %s: its objects file %s holds no Object element; the town shows an empty scene",
                       boardPath.c_str(), background->value.c_str());
        }
    } else {
        LogMessage("Town %s names no objects file; the town shows an empty scene", boardPath.c_str());
    }
    std::string season = GetSeasonSuffix();
    if (season.empty()) {
        season = kSummer;
    }
    // The season picks the element by name, as in "weather_summer", which also serves when the
    // suffix is empty. Without such an element no weather is read.
    const CXmlNode* const weather = root->FindChild(("weather" + season).c_str());
    if (weather == nullptr) {
        return;
    }
    ReadWeather(*weather);
    const CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
    // Level 3 does not qualify, level 4 does. The level is tested first, so no random number is
    // drawn for a player below it.
    if (user != nullptr && user->GetCurrentLevel() > kEarlyWeatherLevel && GameRandomFloat(100) < startProbability) {
        inactiveTimeLeft = kEarlyWeatherWait;
    }
}

void CTownBoard::BuildWayPointGraph(int32_t /*graph*/) {
    // One pass over the scene builds both graphs and takes every path object away, so the call for
    // the second graph finds the work done.
    if (!HasPathObjects()) {
        return;
    }
    CWalkingGraphs graphs = BuildWalkingGraphs(*this, WalkingGraphOwner::Town);
    // The board owns the points from here on, while persons keep plain pointers to them as homes;
    // replacing the graphs later would leave those pointers dangling.
    wayPoints1 = std::move(graphs.personWayPoints);
    wayPoints2 = std::move(graphs.animalWayPoints);
}

// Residents come first because the passers-by take their standing places from the residents' home
// points.
void CTownBoard::SpawnTownPersons() {
    // A copy is walked because RemoveObject changes the scene's own list during the loop.
    const std::vector<CDrawableObject*> sceneObjects(objects.begin(), objects.end());
    for (CDrawableObject* const object : sceneObjects) {
        std::string name;
        if (!GetTownPersonByImage(object->GetImagePath(), name)) {
            continue;
        }
        if (IsTownPersonAvailable(name)) {
            const CFloatPoint position = object->GetPosition();
            // The last argument is the number of persons made so far, which is also the index this
            // one gets in townPersons.
            auto person = std::make_unique<CTownPerson>(this, name, position.x, position.y,
                                                        static_cast<int32_t>(townPersons.size()));
            person->mirror = object->GetScale().x;
            // Only residents without a dialog get home points. Linked ids that match no way point
            // are passed over.
            if (person->GetDialogPath().empty()) {
                for (const int32_t id : object->linkedIds) {
                    if (CWayPoint* const home = FindWayPointById(id)) {
                        person->AddHomeWayPoint(home);
                    }
                }
            }
            townPersons.push_back(std::move(person));
        }
        // The placeholder goes even when its person is not available, so it never shows as a plain
        // scene object.
        RemoveObject(object, false);
    }
    if (passerByNames.empty()) {
        return;
    }
    const int32_t count = GetTownPersonsCount();
    // Half of the home points, rounded down, may be filled at the start: 7 points give 3 places, a
    // single point gives none.
    int32_t chatPlaces = CountHomeWayPoints() / 2;
    for (int32_t made = 0; made < count; ++made) {
        const std::string name = NextPasserByName();
        const CFloatPoint position = GetRandomWayPointPosition();
        auto person = std::make_unique<CTownPerson>(this, name, position.x, position.y,
                                                    static_cast<int32_t>(townPersons.size()));
        // With 5 passers-by and 3 places, the first three try for a home point and the other two
        // walk. One that finds every home point taken walks as well.
        CWayPoint* const chatPlace = chatPlaces-- > 0 ? PickFreeHomeWayPoint() : nullptr;
        if (chatPlace != nullptr) {
            person->PlaceAtWayPoint(chatPlace);
        } else {
            person->WalkToWayPoint(PickWalkTarget(person->x, person->y, true, kWanderDistance));
        }
        // Added only now, so that the search for the next passer-by's place takes this one into
        // account.
        townPersons.push_back(std::move(person));
    }
}

// Goes round the list from a random start, so no name comes twice before all have been used. If
// the draw gives index 2 of four, the names come in the order 3, 0, 1, 2.
std::string CTownBoard::NextPasserByName() {
    const int32_t count = static_cast<int32_t>(passerByNames.size());
    if (count == 0) {
        return {};
    }
    if (passerByNameIndex < 0 || passerByNameIndex >= count) {
        passerByNameIndex = GameRandomInt(count);
    }
    passerByNameIndex = (passerByNameIndex + 1) % count;
    return passerByNames[static_cast<size_t>(passerByNameIndex)];
}

// Uses the persons' graph only; without one, a spot anywhere on the 1024 x 768 screen serves.
CFloatPoint CTownBoard::GetRandomWayPointPosition() {
    if (wayPoints1.empty()) {
        const float x = GameRandomFloat(1024);
        const float y = GameRandomFloat(768);
        return {x, y};
    }
    const CWayPoint& point = *wayPoints1[static_cast<size_t>(GameRandomInt(static_cast<int32_t>(wayPoints1.size())))];
    return {point.x, point.y};
}

// Persons with a dialog are left out. A point that is home to two persons counts twice.
int32_t CTownBoard::CountHomeWayPoints() const {
    int32_t count = 0;
    for (const std::unique_ptr<CTownPerson>& person : townPersons) {
        if (person->GetDialogPath().empty()) {
            count += static_cast<int32_t>(person->GetHomeWayPoints().size());
        }
    }
    return count;
}

// Chooses among the home points nobody is heading for, and gives null when there are none. A point
// shared by two persons is listed twice and so is twice as likely to be drawn.
CWayPoint* CTownBoard::PickFreeHomeWayPoint() {
    std::vector<CWayPoint*> free;
    for (const std::unique_ptr<CTownPerson>& person : townPersons) {
        for (CWayPoint* const home : person->GetHomeWayPoints()) {
            if (!IsWayPointTargeted(home)) {
                free.push_back(home);
            }
        }
    }
    if (free.empty()) {
        return nullptr;
    }
    if (free.size() == 1) {
        return free.front();
    }
    return free[static_cast<size_t>(GameRandomInt(static_cast<int32_t>(free.size())))];
}

}  // namespace Lark
