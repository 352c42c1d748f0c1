/*
 * Checks how BuildWalkingGraphs turns the path objects of a loaded board into linked way points,
 * one list for persons and one for animals. A board test writes its objects into a temporary file,
 * loads them through CBaseBoard, builds the graphs and compares them in the text form of Describe,
 * where "1:2,3" is point 1 linked to 2 and 3. Where a test runs for both owners, Level and Town,
 * it pins down what they share and where they differ. The last test needs no board: it links way
 * points by hand and records what they draw.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameDirections.h"
#include "game/persons/WalkingGraphs.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/PrimitiveRecorder.h"
#include "support/CapturingLogSink.h"
#include "support/RecordingApp.h"
#include "support/TempFolder.h"
#include "support/WayPointLinks.h"
#include "support/WorkingFolderScope.h"

namespace {

// An Object element of a path of graph 1 ("path") or 2 ("path_2").
std::string PathObject(int kind, int id, const std::string& links, float x = 0, float y = 0,
                       const std::string& options = "") {
    std::string element = "<Object image=\"images/paths/" + std::string(kind == 1 ? "path" : "path_2") + "\" id=\"" +
                          std::to_string(id) + "\" center_pos=\"" + std::to_string(x) + " " + std::to_string(y) + "\"";
    // Without links the attribute is left out altogether instead of being written empty.
    if (!links.empty()) {
        element += " linked_to_id=\"" + links + "\"";
    }
    if (!options.empty()) {
        element += " command_2=\"" + options + "\"";
    }
    return element + "/>";
}

// The one object here that is no path. Tests count the entries equal to this text to know how many
// objects must stay on the board.
const std::string kTree = R"(<Object image="images/trees/tree" center_pos="5 5"/>)";

using WayPointLinks::Describe;

class WalkingGraphsTest : public testing::Test {
protected:
    // A board holding the objects of the file.
    std::unique_ptr<Lark::CBaseBoard> Board(const std::vector<std::string>& objects) {
        std::string text = "<Objects>";
        for (const std::string& object : objects) {
            text += object;
        }
        // The file is written into the temporary folder but loaded by its bare name, which works
        // because the fixture has made that folder the working one.
        folder.write("objects.xml", text + "</Objects>");
        auto board = std::make_unique<Lark::CBaseBoard>("", false);
        board->LoadObjects("objects.xml");
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and this
        // function has to return the board.
        EXPECT_EQ(board->objects.size(), objects.size());
        return board;
    }

    RecordingApp app;
    // Must be declared before the working folder scope, which takes its path; members are
    // destroyed in reverse, so the scope ends before the folder goes.
    TempFolder folder;
    WorkingFolderScope working{folder.path()};
    CapturingLogSink log;
};

// Runs each set of objects for both owners, expecting the same graphs, and checks that the path
// objects have left the board while the trees remain.
TEST_F(WalkingGraphsTest, BothGraphsComeFromThePathObjectsWhichThenLeaveTheScene) {
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        std::vector<std::string> persons;
        std::vector<std::string> animals;
    };
    // A link named by one end is made at both: in the first case 3 names 1 while 1 names only 2,
    // and still 1:3 comes out. Ids that are unknown (9) or belong to the other graph (1 naming 2
    // in "graphs apart") give no link, and a neighbour named twice ("8 8") is linked once.
    const std::vector<Case> cases = {
            {"linked both ways",
             {PathObject(1, 1, "2"), kTree, PathObject(1, 2, ""), PathObject(1, 3, "2 1")},
             // 2 has no links of its own, so it is pruned although 1 and 3 name it.
             {"1:3", "3:1"},
             {}},
            {"duplicate ids",
             {PathObject(1, 1, "2"), PathObject(1, 1, "3"), PathObject(1, 2, "9"), PathObject(1, 3, "1")},
             // The later 1 takes every link; the earlier one stays unlinked.
             {"1:", "1:2,3", "2:1", "3:1"},
             {}},
            {"graphs apart",
             {PathObject(1, 1, "2 4"), PathObject(2, 2, "1 3"), PathObject(2, 3, "2"), kTree, PathObject(1, 4, "1")},
             {"1:4", "4:1"},
             {"2:3", "3:2"}},
            {"self link", {PathObject(1, 5, "5 6"), PathObject(1, 6, "5")}, {"5:5,6", "6:5"}, {}},
            {"listed once", {PathObject(2, 7, "8 8"), PathObject(2, 8, "7")}, {}, {"7:8", "8:7"}},
            {"no paths", {kTree}, {}, {}},
    };
    for (const Case& c : cases) {
        for (const WalkingGraphOwner owner : {WalkingGraphOwner::Level, WalkingGraphOwner::Town}) {
            const std::unique_ptr<Lark::CBaseBoard> board = Board(c.objects);
            const CWalkingGraphs graphs = BuildWalkingGraphs(*board, owner);
            EXPECT_EQ(Describe(graphs.personWayPoints), c.persons) << c.what;
            EXPECT_EQ(Describe(graphs.animalWayPoints), c.animals) << c.what;
            EXPECT_TRUE(std::none_of(board->objects.begin(), board->objects.end(),
                                     [](const Lark::CDrawableObject* object) { return object->pathObject; }))
                    << c.what;
            // Together with the check above this proves that nothing but paths was taken out:
            // "graphs apart" has five objects, of which the one tree stays.
            EXPECT_EQ(board->objects.size(), static_cast<size_t>(std::count(c.objects.begin(), c.objects.end(), kTree)))
                    << c.what;
        }
    }
}

// The coordinates are exact both in the six decimals that PathObject writes and as floats, so
// plain equality is enough.
TEST_F(WalkingGraphsTest, WayPointsStandWhereTheirObjectsStood) {
    const std::unique_ptr<Lark::CBaseBoard> board =
            Board({PathObject(1, 1, "2", 100.5f, 200.25f), PathObject(1, 2, "1", 300, 40)});
    const CWalkingGraphs graphs = BuildWalkingGraphs(*board, WalkingGraphOwner::Level);
    // ASSERT, since the lines below index the list and would read past its end if a point were
    // absent.
    ASSERT_EQ(graphs.personWayPoints.size(), 2u);
    EXPECT_EQ(graphs.personWayPoints[0]->x, 100.5f);
    EXPECT_EQ(graphs.personWayPoints[0]->y, 200.25f);
    EXPECT_EQ(graphs.personWayPoints[1]->x, 300);
    EXPECT_EQ(graphs.personWayPoints[1]->blocked, 0);
    EXPECT_EQ(graphs.personWayPoints[1]->holder, nullptr);
}

// Points 12 and 13 name no neighbours, one in each graph, and the Level logs a line for both.
// Point 14 names 12, so it is not reported although 12 has no links of its own.
TEST_F(WalkingGraphsTest, OnlyTheLevelReportsPathsWithoutLinks) {
    for (const WalkingGraphOwner owner : {WalkingGraphOwner::Level, WalkingGraphOwner::Town}) {
        // The log is shared by both rounds; without this the Town round would still see the lines
        // of the Level.
        log.clear();
        const std::unique_ptr<Lark::CBaseBoard> board =
                Board({PathObject(1, 12, ""), PathObject(2, 13, ""), PathObject(1, 14, "12")});
        BuildWalkingGraphs(*board, owner);
        const std::vector<std::string> expected = owner == WalkingGraphOwner::Level
                                                          ? std::vector<std::string>{"Path without links. Path id - 12",
                                                                                     "Path without links. Path id - 13"}
                                                          : std::vector<std::string>{};
        EXPECT_EQ(log.lines(), expected);
    }
}

// The limit holds for x and y, in both directions, and is inclusive: 1000000 is kept, 1000001 is
// not. Unlike the report on paths without links, this one is logged for both owners.
TEST_F(WalkingGraphsTest, WayPointsBeyondAMillionPixelsAreLeftOutAndEachIsSaid) {
    struct Case {
        // The far way point's place, as its file writes it.
        std::string place;
        bool kept;
    };
    // 3e38 still fits a float, whereas 1e39 is above the largest one (about 3.4e38); both must end
    // up as left out.
    const std::vector<Case> cases = {
            {"1000000 -1000000", true}, {"-1000000 0", true},  {"0 1000000", true},
            {"1000001 0", false},       {"0 -1000001", false}, {"-3e38 0", false},
            {"3e38 1e18", false},       {"1e39 0", false},     {"20000 -30000", true},
    };
    for (const Case& c : cases) {
        for (const WalkingGraphOwner owner : {WalkingGraphOwner::Level, WalkingGraphOwner::Town}) {
            log.clear();
            // Built by hand because PathObject takes floats, which could not carry a text such as
            // "1e39" into the file.
            const std::string far =
                    R"(<Object image="images/paths/path" id="2" linked_to_id="1 3" center_pos=")" + c.place + R"("/>)";
            const std::unique_ptr<Lark::CBaseBoard> board =
                    Board({PathObject(1, 1, "2 3", 500, 400), far, PathObject(1, 3, "1 2", 600, 400)});
            const CWalkingGraphs graphs = BuildWalkingGraphs(*board, owner);
            // Dropping point 2 also drops the links to it: 1 names "2 3" and keeps only 3. Points
            // 1 and 3 still have each other, so they are not pruned.
            const std::vector<std::string> expected = c.kept ? std::vector<std::string>{"1:2,3", "2:1,3", "3:1,2"}
                                                             : std::vector<std::string>{"1:3", "3:1"};
            EXPECT_EQ(Describe(graphs.personWayPoints), expected) << c.place;
            // The object of a point that was left out leaves the scene as well.
            EXPECT_TRUE(board->objects.empty()) << c.place;
            const std::vector<std::string> lines = log.lines();
            if (c.kept) {
                EXPECT_TRUE(lines.empty()) << c.place << testing::PrintToString(lines);
            } else {
                ASSERT_EQ(lines.size(), 1u) << c.place << testing::PrintToString(lines);
                // Finding the text from the end with start position 0 can only match at the start,
                // so this is a "begins with" check. The coordinates between the two checked parts
                // are not compared.
                EXPECT_EQ(lines[0].rfind("Path 2 of board  at (", 0), 0u) << lines[0];
                EXPECT_NE(lines[0].find(") lies beyond 1000000 pixels; it is left out"), std::string::npos) << lines[0];
            }
        }
    }
}

// Both owners load the same file, but only the Town applies the options; for the Level each case
// must give direction 8 and noise 0.
TEST_F(WalkingGraphsTest, TownWayPointsReadTheirOptionsAndLevelOnesKeepTheDefaults) {
    struct Case {
        std::string options;
        int32_t talkDirection;
        uint8_t minimalNoise;
    };
    // The eight direction words map to 0 to 7, and 8 means none was set. Words are case sensitive,
    // unknown ones such as "walk" are skipped and double spaces do no harm. An unknown value like
    // "sideways" is used up and leaves 8, while a final talk_direction without a value does not
    // undo the "up" read before it.
    const std::vector<Case> cases = {
            {"talk_direction up", 0, 0},
            {"talk_direction down", 1, 0},
            {"talk_direction left", 2, 0},
            {"talk_direction right", 3, 0},
            {"talk_direction right_up", 4, 0},
            {"talk_direction right_down", 5, 0},
            {"talk_direction left_up", 6, 0},
            {"talk_direction left_down minimal_noise", 7, 1},
            {"minimal_noise", 8, 1},
            // The value word is taken whatever it is: here it is not read as an option.
            {"talk_direction minimal_noise", 8, 0},
            {"talk_direction sideways minimal_noise", 8, 1},
            {"talk_direction", 8, 0},
            {"walk talk_direction  up talk_direction", 0, 0},
            {"TALK_DIRECTION up", 8, 0},
            {"", 8, 0},
    };
    for (const Case& c : cases) {
        for (const WalkingGraphOwner owner : {WalkingGraphOwner::Level, WalkingGraphOwner::Town}) {
            const std::unique_ptr<Lark::CBaseBoard> board =
                    Board({PathObject(1, 1, "2", 0, 0, c.options), PathObject(1, 2, "1")});
            const CWalkingGraphs graphs = BuildWalkingGraphs(*board, owner);
            ASSERT_EQ(graphs.personWayPoints.size(), 2u);
            const CWayPoint& point = *graphs.personWayPoints[0];
            const bool town = owner == WalkingGraphOwner::Town;
            EXPECT_EQ(point.talk_direction, town ? c.talkDirection : 8) << c.options << (town ? " town" : " level");
            EXPECT_EQ(point.minimal_noise, town ? c.minimalNoise : 0) << c.options << (town ? " town" : " level");
        }
    }
    // A point made directly, without any graph, starts with the same default.
    CWayPoint unread(1, 2, 3, nullptr);
    EXPECT_EQ(unread.talk_direction, 8);
}

TEST_F(WalkingGraphsTest, TheDebugViewShowsThePointAndALineToEachNeighbour) {
    // The fractions show that drawing cuts coordinates towards zero: 100.7 becomes 100 and -20.5
    // becomes -20, not -21.
    CWayPoint centre(100.7f, 50.2f, 1, nullptr);
    CWayPoint right(160, 60, 2, nullptr);
    CWayPoint up(90, -20.5f, 3, nullptr);
    centre.AddLink(&right);
    centre.AddLink(&up);
    // Adding the same neighbour again changes nothing, so there are two links and later two lines.
    centre.AddLink(&right);
    ASSERT_EQ(centre.links.size(), 2u);
    for (const uint8_t blocked : {0, 1}) {
        centre.blocked = blocked;
        PrimitiveRecorder g;
        // Starts from another mode, so that the normal mode recorded with the fill must have been
        // set by DebugDraw itself.
        g.SetDrawMode(Lark::Graphics::DrawModeAdditive);
        centre.DebugDraw(&g);
        ASSERT_EQ(g.calls.size(), 3u);
        EXPECT_EQ(g.calls[0].what, "fill");
        // For a fill the last two values are width and height: a 10 by 10 square around the cut
        // centre, from 100 - 5 = 95 and 50 - 5 = 45.
        EXPECT_EQ(std::vector<float>({g.calls[0].x1, g.calls[0].y1, g.calls[0].x2, g.calls[0].y2}),
                  std::vector<float>({95, 45, 10, 10}));
        EXPECT_EQ(std::vector<int32_t>({g.calls[0].color.red, g.calls[0].color.green, g.calls[0].color.blue}),
                  blocked != 0 ? std::vector<int32_t>({255, 0, 0}) : std::vector<int32_t>({0, 255, 0}));
        EXPECT_EQ(g.calls[0].mode, Lark::Graphics::DrawModeNormal);
        // Lines follow in the order in which the links were added.
        for (const size_t i : {1u, 2u}) {
            const PrimitiveRecorder::Call& line = g.calls[i];
            const CWayPoint& to = i == 1 ? right : up;
            EXPECT_EQ(line.what, "line");
            EXPECT_EQ(std::vector<float>({line.x1, line.y1, line.x2, line.y2}),
                      std::vector<float>({100, 50, static_cast<float>(static_cast<int32_t>(to.x)),
                                          static_cast<float>(static_cast<int32_t>(to.y))}));
            // The colour depends on the direction of the neighbour, with the numbers of the talk
            // directions: 3 for right, 0 for up, where y gets smaller.
            const Lark::Color colour = Lark::GetDirectionDebugColor(i == 1 ? 3 : 0);
            EXPECT_EQ(std::vector<int32_t>({line.color.red, line.color.green, line.color.blue}),
                      std::vector<int32_t>({colour.red, colour.green, colour.blue}))
                    << i;
        }
    }
}

}  // namespace
