/*
 * Draws a building's hover panels and its HUD line into recorders and compares the result, to the
 * pixel, with places worked out by hand. The fixture writes texts, images and layouts, starts the
 * game and makes farms or wells from settings that a test changes beforehand. A test sets one
 * panel's alpha, clears the picture recorder g, calls the draw method, then reads the glyphs back
 * from the font and the pictures from g. With characters 10 pixels wide and icons of known width,
 * a line's width can be added up, and the left edge of its frame follows from the widest line.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameImageFiles.h"
#include "game/app/rules/GameRules.h"
#include "game/app/text/CGameTexts.h"
#include "game/app/widgets/GameHudDrawing.h"
#include "game/app/widgets/GameInfoPanel.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/TooltipDrawing.h"
#include "support/FakeLevelContext.h"
#include "support/MonoImageFont.h"

// The building's five hover panels as drawn: their lines, icons, sizes, places and fading.
namespace {

using Lark::gBuildingSettings;

// A started game whose panel texts are single letters (54 N, 101 R, 102 W, 103 G, 105 S, 112 L,
// 113 T, 115 X, 117 U, 125 K, 131 P; 53 is "L%i%s"), whose icons have sizes of their own, and whose frame pieces are
// those of WritePanelPieces; panels are written in a font of 10-pixel characters. Buildings stand on 128 x 128 scene
// objects; every "farm" layout puts the panel marker at (300, 306) for a farm at (300, 400); a "well" has no layout and
// so no marker.
class CBuildingTooltips : public testing::Test, protected GameImageFiles {
protected:
    // The files are written before Start, and the font is made after it because it is given the
    // running app. The global settings come last and must be filled in before a test calls Make.
    CBuildingTooltips() {
        // The text file opens with the three bytes of the UTF-8 byte order mark; each line after
        // them is a number, a space and the text.
        program.write(Lark::CGameTexts::kFileName,
                      "\xEF\xBB\xBF"
                      "53 L%i%s\n54 N\n101 R\n102 W\n103 G\n105 S\n112 L\n113 T\n115 X\n117 U\n125 K\n131 P\n");
        WritePanelPieces([this](const std::string& path, int32_t w, int32_t h) { Image(path, w, h); });
        Image("images/buildings/worker_icon.png", 12, 14);
        Image("images/buildings/main_person_icon.png", 14, 16);
        for (const char* resource : {"food", "wood", "gold", "coal"}) {
            // The two pictures of a resource differ in size, 16 x 10 against 18 x 12, so a place
            // worked out from one does not fit the other. The hover panels are checked with the
            // first, the HUD line with the second.
            Image(std::string("images/buildings/") + resource + "_cost.png", 16, 10);
            Image(std::string("images/buildings/") + resource + "_cost_contain.png", 18, 12);
        }
        Image("images/resource_producers/progress_back.png", 40, 8);
        Image("images/resource_producers/progress.png", 40, 8);
        Image("images/markers/info_panel_pos.png", 4, 4);
        Image("images/test/place.png", 128, 128);
        // The same marker goes into each of the farm's layout folders, so a panel's place does not
        // depend on the state under test.
        for (const char* folder : {"stay", "building_place", "broken", "empty"}) {
            // The marker's position counts from the layout's top-left corner. A 128 x 128 farm
            // centred at (300, 400) starts at (236, 336), which puts the marker at 236 + 64 = 300
            // and 336 - 30 = 306.
            program.write(std::string("data/buildings/farm/") + folder + "/back.xml",
                          "<layout><Object image=\"images/markers/info_panel_pos\" center_pos=\"64 -30\"/></layout>");
        }
        Start();
        mono = std::make_unique<MonoImageFont>(&app);
        level.sceneBoard = &levelBoard;
        for (const char* type : {"farm", "well"}) {
            CBuildingSettings& settings = gBuildingSettings[type];
            settings.drawName = u"Farm";
            settings.buildActionString = u"B";
        }
    }
    ~CBuildingTooltips() override {
        Lark::ForgetInfoPanelImages();
        // The settings table is global, so entries left in it would still be there when the next
        // test starts.
        gBuildingSettings.clear();
    }

    static CBuildingSettings& Farm() { return gBuildingSettings["farm"]; }
    // A building of the type centred at (x, y), writing in the test's font.
    std::unique_ptr<CBuilding> Make(const std::string& type, const std::string& state, float x = 300, float y = 400) {
        // The building gets a bare pointer to its scene object, so the fixture keeps the object
        // alive for the whole test. Growing the vector moves only the owning pointers and not the
        // objects, so buildings made earlier keep valid ones.
        sceneObjects.push_back(std::make_unique<Lark::CDrawableObject>("images/test/place", nullptr));
        sceneObjects.back()->SetPosition(x, y);
        auto building = std::make_unique<CBuilding>(sceneObjects.back().get(), type, state, &level);
        building->panelFont = mono->get();
        return building;
    }
    Lark::LarkImage* Picture(const std::string& name) { return app.GetImage(name, false).image; }
    Lark::LarkImage* Cost(const std::string& resource) { return Picture("images/buildings/" + resource + "_cost"); }
    // The size becomes the last digit of the frame's name: size 2 gives
    // "resources_dialog_02_left". Finding this picture in g therefore also proves which frame size
    // was chosen.
    Lark::LarkImage* FrameLeft(int32_t size) {
        return Picture("images/hud/info_panels/resources_dialog_0" + std::to_string(size) + "_left");
    }
    // The glyphs drawn since the last call, as one text per baseline, top to bottom.
    std::vector<std::u16string> Lines() { return mono->drawnLines(); }
    // The pictures among these that were drawn, left to right.
    std::vector<Lark::LarkImage*> IconsInOrder(const std::vector<Lark::LarkImage*>& candidates) const {
        // Places are collected first and images taken from them afterwards, because the sort needs
        // x. An icon drawn twice is listed twice, so a repeated icon makes the comparison fail.
        std::vector<ImagePlaceRecorder::Placed> found;
        for (const ImagePlaceRecorder::Placed& one : g.placed) {
            if (std::find(candidates.begin(), candidates.end(), one.image) != candidates.end()) {
                found.push_back(one);
            }
        }
        // The sort is stable, so icons at the same x keep the order they were drawn in.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        std::vector<Lark::LarkImage*> images;
        for (const ImagePlaceRecorder::Placed& one : found) {
            images.push_back(one.image);
        }
        return images;
    }
    // The callers only ask whether a picture is among these, so the order of this list has no
    // effect on any result.
    std::vector<Lark::LarkImage*> AllIcons() {
        return {Cost("coal"),
                Cost("food"),
                Cost("gold"),
                Cost("wood"),
                Picture("images/buildings/worker_icon"),
                Picture("images/buildings/main_person_icon")};
    }
    // The frame's left cap of the size drawn once: its top-left.
    std::pair<int32_t, int32_t> FrameAt(int32_t size) {
        // A frame drawn twice or not at all fails the check but does not stop the test, so the
        // empty case returns (0, 0) instead of reading a first element that is not there.
        const std::vector<ImagePlaceRecorder::Placed> frame = g.Of(FrameLeft(size));
        EXPECT_EQ(frame.size(), 1u) << size;
        return frame.empty() ? std::pair{0, 0} : std::pair{frame[0].x, frame[0].y};
    }

    FakeLevelContext level;
    Lark::CBaseBoard levelBoard{"data/level.xml", false};
    std::vector<std::unique_ptr<Lark::CDrawableObject>> sceneObjects;
    std::unique_ptr<MonoImageFont> mono;
    // Pictures pile up here until a test clears g.placed, while reading the glyphs empties the
    // font's own list. A test that draws more than once has to do both between drawings, or the
    // earlier panel is counted again.
    ImagePlaceRecorder g;
};

TEST_F(CBuildingTooltips, TheBuildCostPanelListsTheCostsInTheirOrderThenTheBuilders) {
    // The costs are set in another order than the panel shows them, and all differ, so a swapped
    // pair would change the text. "B21532" reads as coal 2, food 1, gold 5, wood 3 and 2 builders.
    Farm().goldBuildCost = 5;
    Farm().foodBuildCost = 1;
    Farm().woodBuildCost = 3;
    Farm().coalBuildCost = 2;
    // Only gold and food have a repair cost here. The broken panel leaves out the other two and
    // reads "R472": food 4, gold 7 and 2 builders.
    Farm().goldRepairCost = 7;
    Farm().foodRepairCost = 4;
    Farm().workersToBuildCount = 2;
    struct Row {
        const char* state;
        const char16_t* brokenName;
        std::vector<std::u16string> lines;
        std::vector<const char*> icons;
    };
    // The last two rows differ only in the broken name. A broken building is titled with it, and
    // an empty one falls back to the ordinary name "Farm".
    for (const Row& row : {Row{"not_build", u"Ruin", {u"Farm", u"B21532"}, {"coal", "food", "gold", "wood", "worker"}},
                           Row{"broken", u"Ruin", {u"Ruin", u"R472"}, {"food", "gold", "worker"}},
                           Row{"broken", u"", {u"Farm", u"R472"}, {"food", "gold", "worker"}}}) {
        SCOPED_TRACE(row.state);
        Farm().brokenDrawName = row.brokenName;
        const std::unique_ptr<CBuilding> farm = Make("farm", row.state);
        farm->buildCostTipAlpha = 1;
        g.placed.clear();
        farm->DrawBuildCostTooltip(&g);
        EXPECT_EQ(Lines(), row.lines);
        std::vector<Lark::LarkImage*> icons;
        // Copying each entry into a std::string makes the == below compare characters; with two
        // const char pointers it would compare addresses.
        for (const std::string name : row.icons) {
            icons.push_back(name == "worker" ? Picture("images/buildings/worker_icon") : Cost(name));
        }
        EXPECT_EQ(IconsInOrder(AllIcons()), icons);
        // Each amount but the builders' is followed by a 10-pixel gap: "B" + 4 x (16 + 10 + 10)
        // + 12 + 10 when not built; "R" + 2 x 36 + 22 when broken.
        const int32_t width = std::string(row.state) == "not_build" ? 10 + 4 * 36 + 22 : 10 + 2 * 36 + 22;
        // The frame starts 15 pixels left of the text, which is centred on the marker. Not built,
        // the cost line is 176 wide, giving 300 - 88 - 15 = 197; broken, it is 104 wide, giving
        // 233. The 22 is half the frame's height of 44, so the marker is its vertical centre.
        EXPECT_EQ(FrameAt(2), (std::pair{300 - width / 2 - 15, 306 - 22}));
    }
}

TEST_F(CBuildingTooltips, ALongTimeBuildingsCostLineShrinksAsItsUnitsArePaid) {
    Farm().longTimeBuildingProcces = true;
    Farm().goldBuildCost = 2;
    Farm().foodBuildCost = 1;
    Farm().buildTime = 1;
    const std::unique_ptr<CBuilding> farm = Make("farm", "not_build");
    // The state is set by hand, which skips the worker's arrival and the start of the stage. The
    // costs are then paid by Update alone.
    farm->state = CBuildingState::Building;
    level.busyPersons = 1;
    // There is plenty of both resources, so no payment has to wait and the amounts shrink by time
    // alone.
    level.counters = {{"gold", 50}, {"food", 50}};
    const auto draw = [&] {
        // The alpha is set anew before every drawing, so whatever the updates in between did to it
        // cannot hide the panel.
        farm->buildCostTipAlpha = 1;
        g.placed.clear();
        farm->DrawBuildCostTooltip(&g);
        return std::pair{Lines(), IconsInOrder(AllIcons())};
    };
    Lark::LarkImage* const worker = Picture("images/buildings/worker_icon");
    using Drawn = std::pair<std::vector<std::u16string>, std::vector<Lark::LarkImage*>>;
    EXPECT_EQ(draw(), (Drawn{{u"Farm", u"B121"}, {Cost("food"), Cost("gold"), worker}}));
    // "B" + 2 x (16 + 10 + 10) + 12 + 10.
    EXPECT_EQ(FrameAt(2).first, 300 - 52 - 15);
    // One gold unit is paid each half second, the food unit after a second.
    for (int32_t update = 0; update < 55; ++update) {
        // At 0.01 seconds an update, 55 updates are 0.55 seconds, just past the half second at
        // which the first of the two gold units is due. The five extra updates keep rounding in
        // the summed clock from deciding the result.
        farm->Update();
    }
    ASSERT_EQ(farm->owedGold, 1);
    EXPECT_EQ(draw(), (Drawn{{u"Farm", u"B111"}, {Cost("food"), Cost("gold"), worker}}));
    for (int32_t update = 0; update < 55; ++update) {
        farm->Update();
    }
    // After 110 updates, or 1.1 seconds, both the second gold unit and the only food unit have
    // fallen due at 1 second.
    ASSERT_EQ(farm->owedGold, 0);
    ASSERT_EQ(farm->owedFood, 0);
    // A resource with nothing left to pay loses its icon as well as its number. What stays is "B",
    // the 12-pixel worker icon and "1", 32 pixels in all against 40 for "Farm".
    EXPECT_EQ(draw(), (Drawn{{u"Farm", u"B1"}, {worker}}));
    // The name is now the widest line.
    EXPECT_EQ(FrameAt(2).first, 300 - 20 - 15);
}

TEST_F(CBuildingTooltips, TheProductionPanelHasTheLinesItsTypeNeeds) {
    struct Row {
        const char* what;
        std::function<void(CBuilding&)> setUp;
        // In every row the frame size equals the number of lines, so a line too many or too few
        // also shows as a wrong frame.
        int32_t size;
        std::vector<std::u16string> lines;
        std::vector<const char*> icons;
    };
    // Calling an empty std::function throws, so the row that changes nothing still needs a
    // function to call.
    const auto plain = [](CBuilding&) {
    };
    // The "L" line is there only for a limited or depleted building. Limited, it shows the cycles
    // left times the yield, 3 x 25 = 75; depleted, it shows 0 even though no limit was set. A
    // resource of unknown name is drawn with the wood icon.
    const std::vector<Row> rows = {
            {"food", plain, 3, {u"Farm", u"W1", u"G25"}, {"worker", "food"}},
            {"limited",
             [](CBuilding& b) { b.settings.spawnResourceCountBeforeEmpty = 3; },
             4,
             {u"Farm", u"W1", u"G25", u"L75"},
             {"worker", "food", "food"}},
            {"depleted",
             [](CBuilding& b) { b.depleted = true; },
             4,
             {u"Farm", u"W1", u"G25", u"L0"},
             {"worker", "food", "food"}},
            {"unknown resource",
             [](CBuilding& b) { b.settings.resourceName = "stone"; },
             3,
             {u"Farm", u"W1", u"G25"},
             {"worker", "wood"}},
            {"coal",
             [](CBuilding& b) { b.settings.resourceName = "coal"; },
             3,
             {u"Farm", u"W1", u"G25"},
             {"worker", "coal"}},
            {"luggage", [](CBuilding& b) { b.isLuggage = true; }, 2, {u"Farm", u"W1"}, {"worker"}},
            {"water pump",
             [](CBuilding& b) {
                 b.isPump = true;
                 // A depleted farm gets an "L0" line, but a pump does not, nor a "G" line: it
                 // keeps its name and its worker.
                 b.depleted = true;
             },
             2,
             {u"Farm", u"W1"},
             {"worker"}},
            {"gold dust", [](CBuilding& b) { b.baseType = "gold_dust"; }, 1, {u"Farm"}, {}},
            {"hidden gold mine", [](CBuilding& b) { b.baseType = "hidden_goldmine"; }, 1, {u"Farm"}, {}},
            {"trading hut",
             [](CBuilding& b) {
                 b.baseType = "indian_hut";
                 // The icon on the "W" line is the building's own workerCostImage, so replacing it
                 // makes the line show the hero. The trade line "T" has two icons and no amounts.
                 b.workerCostImage = b.mainPersonImage;
             },
             3,
             {u"Farm", u"W1", u"T"},
             {"hero", "gold", "food"}},
            {"wood trader",
             [](CBuilding& b) {
                 b.baseType = "sawmill_money";
                 b.settings.resourceName = "gold";
             },
             3,
             {u"Farm", u"W1", u"T"},
             {"worker", "gold", "wood"}},
    };
    // These values go into the shared settings before any farm is made. Each row then changes only
    // its own farm, so no row sees what an earlier one did.
    Farm().resourceName = "food";
    Farm().resourceCount = 25;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::unique_ptr<CBuilding> farm = Make("farm", "stay");
        row.setUp(*farm);
        farm->productionTipAlpha = 1;
        g.placed.clear();
        farm->DrawProductionTooltip(&g);
        EXPECT_EQ(Lines(), row.lines);
        std::vector<Lark::LarkImage*> icons;
        for (const std::string name : row.icons) {
            icons.push_back(name == "worker" ? Picture("images/buildings/worker_icon")
                            : name == "hero" ? Picture("images/buildings/main_person_icon")
                                             : Cost(name));
        }
        // Icons of one line stand left to right; the lines' own icons sort by their places.
        std::vector<Lark::LarkImage*> drawn;
        // The icons are compared in the order they were drawn. Sorting by x would mix those of
        // different lines, since each line starts from its own left edge.
        for (const ImagePlaceRecorder::Placed& one : g.placed) {
            const std::vector<Lark::LarkImage*> all = AllIcons();
            if (std::find(all.begin(), all.end(), one.image) != all.end()) {
                drawn.push_back(one.image);
            }
        }
        EXPECT_EQ(drawn, icons);
        const int32_t height = Lark::GetInfoPanelHeight(row.size);
        // The marker is the frame's vertical centre at every size, so a taller panel grows up and
        // down by the same amount.
        EXPECT_EQ(FrameAt(row.size).second, 306 - height / 2);
        EXPECT_TRUE(g.Of(Picture("images/resource_producers/progress_back")).empty());
    }
}

TEST_F(CBuildingTooltips, AWorkerInsideShowsTheCycleOnABarAtThePanelsFoot) {
    Farm().resourceName = "food";
    Farm().resourceCount = 5;
    Farm().workerPlacedInside = true;
    Farm().produceTime = 10;
    const std::unique_ptr<CBuilding> farm = Make("farm", "stay");
    // Half alpha rather than full shows that the bar fades together with its panel.
    farm->productionTipAlpha = 0.5f;
    farm->state = CBuildingState::Working;
    farm->workTimer = 5;
    farm->DrawProductionTooltip(&g);
    // The widest line "Farm" is 40; its frame 14 + 5 x 8 + 12 = 66 wide from 300 - 20 - 15.
    const auto [left, top] = FrameAt(3);
    // The other lines are narrower than the name: "W1" with its icon is 10 + 12 + 10 = 32 pixels,
    // "G5" is 10 + 16 + 10 = 36.
    ASSERT_EQ(left, 265);
    const std::vector<ImagePlaceRecorder::Placed> back = g.Of(Picture("images/resource_producers/progress_back"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].x, 265 + 33 - 20);
    EXPECT_EQ(back[0].y, top + 62 - 4);
    EXPECT_TRUE(back[0].tinted);
    // 0.5 x 255 is 127.5, and the conversion to a whole number cuts off the fraction.
    EXPECT_EQ(back[0].alpha, 127);
    // Tinting is switched off again after the panel, so pictures drawn later are not faded with
    // it.
    EXPECT_FALSE(g.GetTintImages());

    // Idle, or a building that works with its worker outside: no bar.
    for (const bool inside : {true, false}) {
        // Each pass takes away one of the two conditions: first the worker is inside but idle,
        // then work goes on with the worker outside.
        farm->settings.workerPlacedInside = inside;
        farm->state = inside ? CBuildingState::Idle : CBuildingState::Working;
        g.placed.clear();
        farm->DrawProductionTooltip(&g);
        // The frame is checked too, which tells a panel without a bar from a panel that was not
        // drawn at all.
        EXPECT_EQ(g.Of(FrameLeft(3)).size(), 1u);
        EXPECT_TRUE(g.Of(Picture("images/resource_producers/progress_back")).empty());
    }
}

TEST_F(CBuildingTooltips, AConcentrateBuildingShowsItsInputsAndWhatTheyMake) {
    Farm().resourceName = "wood";
    Farm().resourceCount = 10;
    Farm().resourceName2 = "coal";
    Farm().resourceCount2 = 5;
    Farm().resourceConcentrateName = "gold";
    Farm().resourceConcentrateCount = 3;
    const std::unique_ptr<CBuilding> farm = Make("farm", "stay");
    farm->productionTipAlpha = 1;
    farm->DrawProductionTooltip(&g);
    // "W105" is wood 10 followed by coal 5. A building with a concentrate lists its inputs on this
    // line and leaves out the worker; the "G" line holds the output.
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Farm", u"W105", u"G3"}));
    EXPECT_EQ(IconsInOrder({Cost("wood"), Cost("coal")}), (std::vector<Lark::LarkImage*>{Cost("wood"), Cost("coal")}));
    EXPECT_EQ(g.Of(Cost("gold")).size(), 1u);
    // "W" + 16 + "10" + 10 + 16 + "5" = 82 wide.
    EXPECT_EQ(FrameAt(3).first, 300 - 41 - 15);

    // A second input of no known name, and an output of none, which shows as wood.
    farm->settings.resourceName2 = "stone";
    farm->settings.resourceConcentrateName = "stone";
    // No worker was placed inside, yet the bar appears: for a concentrate building the working
    // state is enough.
    farm->state = CBuildingState::Delivering;
    g.placed.clear();
    farm->DrawProductionTooltip(&g);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Farm", u"W10", u"G3"}));
    EXPECT_TRUE(g.Of(Cost("coal")).empty());
    // One of the two wood icons is the first input; the other is the output, whose name is
    // unknown.
    EXPECT_EQ(g.Of(Cost("wood")).size(), 2u);
    EXPECT_EQ(g.Of(Picture("images/resource_producers/progress_back")).size(), 1u);
}

TEST_F(CBuildingTooltips, TheUpgradeExhaustedAndShortagePanelsSayWhatTheyAreFor) {
    Farm().goldUpgradeCost = 20;
    Farm().woodUpgradeCost = 10;
    Farm().coalUpgradeCost = 1;
    Farm().brokenDrawName = u"Ruin";
    // The stock is short of gold and wood. The upgrade panel still prints the full costs,
    // "W120101" for coal 1, gold 20, wood 10 and 1 worker, while the shortage panel further down
    // prints differences.
    level.counters = {{"gold", 4}, {"wood", 1}};
    level.freeWorkers = 0;
    Lark::LarkImage* const worker = Picture("images/buildings/worker_icon");

    const std::unique_ptr<CBuilding> farm = Make("farm", "stay");
    farm->upgradeTipAlpha = 1;
    farm->DrawUpgradeTooltip(&g);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"UFarm", u"W120101"}));
    EXPECT_EQ(IconsInOrder(AllIcons()),
              (std::vector<Lark::LarkImage*>{Cost("coal"), Cost("gold"), Cost("wood"), worker}));

    g.placed.clear();
    farm->nameTipAlpha = 1;
    farm->DrawNameTooltip(&g);
    const std::vector<MonoImageFont::Glyph> glyphs = mono->drawn();
    // Four glyphs for "Farm" and one for "X". The checks below index up to 4, so any other count
    // has to stop the test here.
    ASSERT_EQ(glyphs.size(), 5u);
    // Each line centred in the 66-pixel frame of the 40-pixel "Farm", from 300 - 20 - 15.
    EXPECT_EQ(glyphs[0].x, 265 + 33 - 20);
    EXPECT_EQ(glyphs[4].character, u'X');
    EXPECT_EQ(glyphs[4].x, 265 + 33 - 5);
    EXPECT_EQ(FrameAt(2), (std::pair{265, 306 - 22}));

    struct Row {
        const char* what;
        const char* state;
        bool reachable;
        std::vector<std::u16string> lines;
        std::vector<Lark::LarkImage*> icons;
    };
    for (const Row& row : {Row{"short", "not_build", true, {u"Farm", u"S642"}, {Cost("gold"), Cost("wood"), worker}},
                           Row{"broken", "broken", true, {u"Ruin", u"S642"}, {Cost("gold"), Cost("wood"), worker}},
                           Row{"way blocked", "not_build", false, {u"Farm", u"K"}, {}}}) {
        SCOPED_TRACE(row.what);
        const std::unique_ptr<CBuilding> place = Make("farm", row.state);
        place->reachable = row.reachable;
        if (row.reachable) {
            // The panel shows what is lacking and not what was asked for: gold 10 - 4 = 6, wood 5
            // - 1 = 4, workers 2 - 0 = 2, hence "S642". The amounts given as 0 get neither a
            // number nor an icon.
            place->ShowShortage(10, 0, 5, 0, 2, false);
        } else {
            place->ShowWayBlocked();
        }
        place->shortageAlpha = 1;
        g.placed.clear();
        place->DrawMissingResourcesTooltip(&g);
        EXPECT_EQ(Lines(), row.lines);
        EXPECT_EQ(IconsInOrder(AllIcons()), row.icons);
    }
}

TEST_F(CBuildingTooltips, EveryPanelIsTintedByItsAlphaAndDrawnOnlyWhileItIsAboveNothing) {
    struct Panel {
        const char* what;
        float CBuilding::*alpha;
        void (CBuilding::*draw)(Lark::Graphics*);
        int32_t size;
    };
    // Pairing each alpha with its draw method lets one loop cover all five panels. The production
    // panel is size 3 because the farm yields food and so has a "G" line.
    const std::vector<Panel> panels = {
            {"build cost", &CBuilding::buildCostTipAlpha, &CBuilding::DrawBuildCostTooltip, 2},
            {"production", &CBuilding::productionTipAlpha, &CBuilding::DrawProductionTooltip, 3},
            {"upgrade", &CBuilding::upgradeTipAlpha, &CBuilding::DrawUpgradeTooltip, 2},
            {"exhausted", &CBuilding::nameTipAlpha, &CBuilding::DrawNameTooltip, 2},
            {"shortage", &CBuilding::shortageAlpha, &CBuilding::DrawMissingResourcesTooltip, 2},
    };
    Farm().resourceName = "food";
    const std::unique_ptr<CBuilding> farm = Make("farm", "stay");
    for (const Panel& panel : panels) {
        // At 0.01 the panel is still drawn, with alpha 2 from 2.55. At zero and below nothing is
        // drawn, neither frame nor glyphs.
        for (const float alpha : {1.0f, 0.5f, 0.01f, 0.0f, -0.5f}) {
            SCOPED_TRACE(testing::Message() << panel.what << " " << alpha);
            (*farm).*panel.alpha = alpha;
            g.placed.clear();
            ((*farm).*panel.draw)(&g);
            (*farm).*panel.alpha = 0;
            // The glyphs are read before the early exit below, so each pass starts with an empty
            // list whichever way the last one ended.
            const std::vector<MonoImageFont::Glyph> glyphs = mono->drawn();
            if (alpha <= 0) {
                EXPECT_TRUE(g.placed.empty());
                EXPECT_TRUE(glyphs.empty());
                continue;
            }
            const std::vector<ImagePlaceRecorder::Placed> frame = g.Of(FrameLeft(panel.size));
            ASSERT_EQ(frame.size(), 1u);
            EXPECT_TRUE(frame[0].tinted);
            EXPECT_EQ(frame[0].alpha, static_cast<int32_t>(alpha * 255));
            ASSERT_FALSE(glyphs.empty());
            EXPECT_EQ(glyphs[0].color, Lark::Color(255, 255, 255, static_cast<int32_t>(alpha * 255)));
        }
    }
}

TEST_F(CBuildingTooltips, APanelGoesAboveTheBuildingWithoutAMarkerAndStaysOnScreen) {
    struct Row {
        const char* type;
        float x;
        float y;
        // Near an edge the frame is held inside limits. A well at x 30 would start at 30 - 35 = -5
        // and is moved to 5; at x 1010 it would start at 975 and is moved to 945, so that its text
        // ends at 1000. The farm at y 100 has its marker at 6, which would give -16 instead of 32.
        std::pair<int32_t, int32_t> frame;
    };
    // "Farm" is 40 wide; the exhausted panel is 44 high.
    for (const Row& row : {Row{"well", 300, 400, {300 - 20 - 15, 300}}, Row{"farm", 300, 400, {265, 306 - 22}},
                           Row{"well", 30, 400, {5, 300}}, Row{"well", 1010, 400, {1000 - 40 - 15, 300}},
                           Row{"well", 300, 120, {265, 32}}, Row{"farm", 300, 100, {265, 32}}}) {
        SCOPED_TRACE(testing::Message() << row.type << " " << row.x << " " << row.y);
        const std::unique_ptr<CBuilding> building = Make(row.type, "stay", row.x, row.y);
        building->nameTipAlpha = 1;
        g.placed.clear();
        building->DrawNameTooltip(&g);
        // The text is of no interest here and is read only to empty the font's list.
        mono->drawn();
        EXPECT_EQ(FrameAt(2), row.frame);
    }
    // A marker at (0, 0) is no marker.
    const std::unique_ptr<CBuilding> farm = Make("farm", "stay");
    farm->infoPanelX = 0;
    farm->infoPanelY = 0;
    // The farm has a marker in its layout, yet the result is the 300 of a well, which has none.
    EXPECT_EQ(farm->GetTooltipPosition(40, 2).y, 300);
}

// The selected building's HUD line.
TEST_F(CBuildingTooltips, TheHudLineTellsTheBlockedWayWhatIsAwaitedAndTheProductionLeft) {
    struct Row {
        const char* what;
        std::function<void(CBuilding&)> setUp;
        std::vector<std::u16string> lines;
        // The "_cost_contain" icon after the last line, or none.
        const char* icon;
    };
    // Three cycles of 25 are left, which gives the 75 in the expected lines.
    const auto limited = [](CBuilding& b) {
        b.settings.spawnResourceCountBeforeEmpty = 3;
    };
    // With drawResCountWhenProduce off, the line is hidden while the building works, while a
    // person is on the way to it and while an order for it waits. The last row using this shows it
    // again once none of these holds.
    const auto notDrawnWhileWorked = [](CBuilding& b) {
        b.settings.spawnResourceCountBeforeEmpty = 3;
        b.settings.drawResCountWhenProduce = false;
    };
    const std::vector<Row> rows = {
            // The data's "%s" stands as it is.
            {"limited", limited, {u"L75%s"}, "food"},
            {"unreachable",
             [&](CBuilding& b) {
                 limited(b);
                 b.reachable = false;
             },
             {u"N", u"L75%s"},
             "food"},
            {"unlimited", [](CBuilding&) {}, {}, nullptr},
            {"unlimited, unreachable", [](CBuilding& b) { b.reachable = false; }, {u"N"}, nullptr},
            {"depleted", [](CBuilding& b) { b.depleted = true; }, {u"L0%s"}, "food"},
            {"unknown resource",
             [&](CBuilding& b) {
                 limited(b);
                 // Unlike the production panel, which falls back to wood, the HUD line shows no
                 // icon for an unknown resource.
                 b.settings.resourceName = "stone";
             },
             {u"L75%s"},
             nullptr},
            {"concentrate",
             [&](CBuilding& b) {
                 limited(b);
                 b.settings.resourceConcentrateName = "gold";
             },
             {},
             nullptr},
            {"water pump",
             [&](CBuilding& b) {
                 limited(b);
                 b.isPump = true;
             },
             {},
             nullptr},
            {"hidden while working",
             [&](CBuilding& b) {
                 notDrawnWhileWorked(b);
                 b.state = CBuildingState::Delivering;
             },
             {},
             nullptr},
            {"hidden while a worker comes",
             [&](CBuilding& b) {
                 notDrawnWhileWorked(b);
                 level.personsTargeting = 1;
             },
             {},
             nullptr},
            {"hidden while an order waits",
             [&](CBuilding& b) {
                 notDrawnWhileWorked(b);
                 level.queuedTarget = true;
             },
             {},
             nullptr},
            {"shown while idle", notDrawnWhileWorked, {u"L75%s"}, "food"},
            {"waiting for gold",
             [&](CBuilding& b) {
                 // The awaited line needs a long-time building in its Building state that is
                 // marked as waiting. The icon is gold because gold is what it still owes.
                 b.settings.longTimeBuildingProcces = true;
                 b.state = CBuildingState::Building;
                 b.owedGold = 3;
                 b.waitingForResources = true;
             },
             {u"P"},
             "gold"},
            {"waiting, but paying",
             [&](CBuilding& b) {
                 b.settings.longTimeBuildingProcces = true;
                 b.state = CBuildingState::Building;
                 b.owedGold = 3;
                 b.waitingForResources = true;
                 // Everything else is as in the row before, so paying alone takes the line away.
                 b.paying = true;
             },
             {},
             nullptr},
    };
    Farm().resourceName = "food";
    Farm().resourceCount = 25;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The level is shared by all rows, and some of them change these two values, so they are
        // put back before each farm.
        level.personsTargeting = 0;
        level.queuedTarget = false;
        const std::unique_ptr<CBuilding> farm = Make("farm", "stay");
        row.setUp(*farm);
        g.placed.clear();
        farm->DrawHudLine(&g, mono->get());
        const std::vector<MonoImageFont::Glyph> glyphs = mono->drawn();
        std::vector<std::u16string> lines;
        for (size_t index = 0; index < glyphs.size(); ++index) {
            // A change of baseline starts a new text, so glyphs must come line by line. The place
            // is checked for the first glyph of each line only.
            if (index == 0 || glyphs[index].baseline != glyphs[index - 1].baseline) {
                lines.emplace_back();
                // Every line starts at x 489, the first at baseline 715 and the next 25 lower.
                EXPECT_EQ(glyphs[index].x, 489);
                EXPECT_EQ(glyphs[index].baseline, 715 + 25 * static_cast<float>(lines.size() - 1));
            }
            lines.back() += glyphs[index].character;
        }
        EXPECT_EQ(lines, row.lines);
        if (row.icon == nullptr) {
            // No picture at all may be drawn here, which also rules out the icon of some other
            // resource.
            EXPECT_TRUE(g.placed.empty());
            continue;
        }
        ASSERT_EQ(g.placed.size(), 1u);
        EXPECT_EQ(g.placed[0].image, Picture(std::string("images/buildings/") + row.icon + "_cost_contain"));
        const int32_t shift = 25 * static_cast<int32_t>(lines.size() - 1);
        // The icon follows the text directly: after the five characters of "L75%s" it stands at
        // 489 + 50 = 539. Its 12 pixels of height are centred on 712, or on 737 when "N" takes the
        // first line.
        EXPECT_EQ(g.placed[0].x, 489 + 10 * static_cast<int32_t>(lines.back().size()));
        EXPECT_EQ(g.placed[0].y, 712 + shift - 6);
    }
}

}  // namespace
