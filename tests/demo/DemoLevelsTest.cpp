/*
 * Checks the demo's forty levels for way points that are not properly linked, placed things
 * without settings, and buildings or persons that lack the way points they need. The first two
 * tests read the map files directly, reaching each map through the background that its level file
 * names. The last two build a board from the level file and look at it once the level has started.
 * Each test gathers its offenders over all the levels and checks the list at the end, so one run
 * reports them together.
 */
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoLevelsFixture.h"
#include "DemoTree.h"
#include "WayGraphs.h"
#include "framework/core/LarkFormat.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CInteractionObj.h"

namespace demo_levels_test {

// The maps of the demo's forty levels: their walking graphs, the settings of what they place, and
// the buildings as the game's own level start places them.
namespace {

constexpr int32_t kLevels = 40;

std::string LevelFile(int32_t level) {
    return Lark::Format("data/levels/level_%i.xml", level);
}

// The objects of the level's map; empty when there is none.
std::vector<const Lark::CXmlNode*> MapObjects(int32_t level, std::unique_ptr<Lark::CXmlNode>& holder) {
    // The level file only names its map, in the background attribute; the map itself is a second
    // XML file. The returned pointers lead into the tree that holder owns, so the caller has to
    // keep holder alive while it uses them.
    const std::unique_ptr<Lark::CXmlNode> board = Lark::LoadXmlFile(LevelFile(level));
    const Lark::CXmlAttribute* const background = board ? board->FindAttribute("background") : nullptr;
    holder = background != nullptr ? Lark::LoadXmlFile(background->value) : nullptr;
    return holder != nullptr ? demo::children(*holder) : std::vector<const Lark::CXmlNode*>{};
}

}  // namespace

TEST_F(DemoLevels, EveryMapHasConnectedGraphsOfUniqueLinkedIds) {
    std::vector<std::string> offenders;
    for (int32_t level = 0; level < kLevels; ++level) {
        std::unique_ptr<Lark::CXmlNode> holder;
        const std::vector<const Lark::CXmlNode*> objects = MapObjects(level, holder);
        if (objects.empty()) {
            offenders.push_back(LevelFile(level) + " has no map");
            // Without this, a missing map would be reported a second time below for having no way
            // points.
            continue;
        }
        demo::WayGraph persons;
        demo::WayGraph animals;
        // One set serves both graphs, so an id used by a path marker may not be used again by a
        // path_2 marker of the same map.
        std::set<int32_t> ids;
        for (const Lark::CXmlNode* const object : objects) {
            const std::string* const image = demo::attribute(*object, "image");
            const bool person = image != nullptr && *image == "images/markers/path";
            if (image == nullptr || (!person && *image != "images/markers/path_2")) {
                continue;
            }
            const std::string* const id = demo::attribute(*object, "id");
            const std::string* const links = demo::attribute(*object, "linked_to_id");
            // A marker without an id counts as 0, so a second one on the same map is reported as
            // way point 0 twice.
            const int32_t number = id != nullptr ? Lark::ReadDecimalInt(*id) : 0;
            if (!ids.insert(number).second) {
                offenders.push_back(LevelFile(level) + Lark::Format(" has way point %i twice", number));
            }
            // Indexing creates the point's entry even when it has no links, so a lone point is
            // still part of the graph that is checked.
            std::vector<int32_t>& linked = (person ? persons : animals)[number];
            if (links != nullptr) {
                Lark::SplitInts(*links, linked);
            }
        }
        if (persons.empty()) {
            offenders.push_back(LevelFile(level) + " has no way points");
        }
        for (const std::string& problem : demo::wayGraphProblems(LevelFile(level) + " path", persons, animals)) {
            offenders.push_back(problem);
        }
        for (const std::string& problem : demo::wayGraphProblems(LevelFile(level) + " path_2", animals, persons)) {
            offenders.push_back(problem);
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoLevels, EveryBuildingTypeAndPersonKindAMapPlacesHasSettings) {
    std::vector<std::string> offenders;
    for (int32_t level = 0; level < kLevels; ++level) {
        std::unique_ptr<Lark::CXmlNode> holder;
        // A missing map gives no objects and so passes here; the test of the graphs is the one
        // that reports it.
        for (const Lark::CXmlNode* const object : MapObjects(level, holder)) {
            const std::string* const image = demo::attribute(*object, "image");
            std::string type;
            std::string state;
            std::string kind;
            if (image == nullptr) {
                continue;
            }
            // The call on the left fills in the type, so the lookup has to come second. Settings
            // are looked up by the base type, while the report names the type as the picture gave
            // it.
            if (Lark::GetBuildingByImage(*image, type, state) &&
                Lark::gBuildingSettings.count(Lark::GetBuildingBaseType(type)) == 0) {
                offenders.push_back(LevelFile(level) + " building " + type);
            }
            if (Lark::GetPersonKindByImage(*image, kind) && Lark::gPersonSettings.count(kind) == 0) {
                offenders.push_back(LevelFile(level) + " person " + kind);
            }
        }
    }
    // The persons every level makes for its camp and its sheriff's house.
    for (const char* const kind : {"worker", "main_person", "sheriff"}) {
        if (Lark::gPersonSettings.count(kind) == 0) {
            offenders.push_back(std::string("person ") + kind);
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoLevels, EveryBuildingOfEveryMapStandsOnAWayPoint) {
    std::vector<std::string> offenders;
    for (int32_t level = 0; level < kLevels; ++level) {
        Lark::CGameBoard board(LevelFile(level));
        // The checks are about the board as the level start leaves it, so this call has to come
        // before buildingOrder is read.
        board.LevelLoaded();
        for (CBuilding* const building : board.buildingOrder) {
            const std::string what = LevelFile(level) + " " + building->typeName;
            // A building needs exactly one interaction point and exactly one way point, which must
            // not be null. The sizes are tested first so that front() is not called on an empty
            // vector, and the continue protects the calls below in the same way. The message
            // counts interaction points, so "has 1 work points" means that the way point failed
            // the test.
            if (building->interactionPoints.size() != 1 || building->wayPoints.size() != 1 ||
                building->wayPoints.front() == nullptr) {
                offenders.push_back(what + Lark::Format(" has %i work points",
                                                        static_cast<int32_t>(building->interactionPoints.size())));
                continue;
            }
            const CFloatPoint point = building->interactionPoints.front();
            const CWayPoint& way = *building->wayPoints.front();
            // This is the straight distance between the two: offsets of 0.003 and 0.004 make 0.005
            // and pass, while 0.03 and 0.04 make 0.05 and are reported.
            if (std::hypot(point.x - way.x, point.y - way.y) > 0.01f) {
                offenders.push_back(what + Lark::Format(" stands at %g %g, its way point at %g %g", point.x, point.y,
                                                        way.x, way.y));
            }
        }
        // With no buildings the loop above checks nothing, so an empty level has to be reported
        // separately.
        if (board.buildingOrder.empty()) {
            offenders.push_back(LevelFile(level) + " has no buildings");
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoLevels, EveryWolfBearAndRobberOfEveryMapFindsItsWayPoints) {
    std::vector<std::string> offenders;
    // An entry appears when its kind is first counted, so the size at the end is the number of
    // kinds met over all the levels together, not on each level.
    std::map<std::string, int32_t> placed;
    for (int32_t level = 0; level < kLevels; ++level) {
        Lark::CGameBoard board(LevelFile(level));
        board.LevelLoaded();
        for (const std::unique_ptr<CPerson>& person : board.persons) {
            const std::string what = LevelFile(level) + " " + person->kindName;
            const CFloatPoint at = person->GetPosition();
            const CWayPoint* const first = person->wayPoints.empty() ? nullptr : person->wayPoints.front();
            // The coordinates are compared exactly, without the tolerance used for buildings.
            const bool onFirst = first != nullptr && first->x == at.x && first->y == at.y;
            if (person->isWolf != 0) {
                ++placed["wolf"];
                // Its post in front of its den, standing on it.
                if (person->wayPoints.size() != 2 || !onFirst) {
                    offenders.push_back(what + " has no post in reach of its place");
                }
            } else if (person->isBear != 0) {
                ++placed["bear"];
                // The bear must both have a held point and find it marked as blocked; either one
                // failing gives the same report.
                if (person->heldWayPoint == nullptr || person->heldWayPoint->blocked == 0) {
                    offenders.push_back(what + " holds no way point");
                }
                if (person->wayPoints.size() != 2) {
                    offenders.push_back(what + " lacks its feeding or its exit point");
                }
            } else if (person->isRobber != 0) {
                ++placed["robber"];
                if (person->wayPoints.size() != 1 || !onFirst) {
                    offenders.push_back(what + " has no hideout in reach of its place");
                }
            }
            // This stands outside the chain above, so it applies to a person of any kind that has
            // a target of its own.
            if (person->ownTarget != nullptr && person->ownTarget->wayPoints.size() != 1) {
                offenders.push_back(what + " cannot be reached by a hero");
            }
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
    // The demo meets each kind somewhere.
    EXPECT_EQ(placed.size(), 3u);
}

}  // namespace demo_levels_test
