#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoPicture.h"
#include "DemoScreens.h"
#include "DemoTree.h"
#include "FrameReplay.h"
#include "demo/demogen/Table.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/rules/CBuildingSettings.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "support/CallLog.h"

// The hover panels of the designed levels 0 to 4 as the game draws them, each alone: the panels of
// every building (its build cost, as a place and as a broken building to repair, its production,
// also when it is exhausted, its upgrade, its shortage with every amount it costs missing, its
// exhausted name), of every resource producer, of the wolves and bears about, and of every command
// button a building offers on the screen (its cost panel and its shortage panel). On none does an
// icon reach a glyph or another icon: at least one clear pixel lies between, so that the amounts,
// the icons and the lines above and below them read apart. And each resource's icon, and the
// workers' and the hero's, has a colour and a mark of its own.
namespace demo_panel_icons_test {

namespace {

using Lark::Point;
using Lark::Rect;

constexpr int32_t kDesignedLevels = 5;
// Pixels that must stay clear between an icon's ink and any other ink of its panel.
constexpr int32_t kLeastClearance = 1;
// Every icon the hover panels draw: the cost icons of the four resources, the workers' and the
// hero's.
const std::vector<std::string> kPanelIcons = {
        "images/buildings/gold_cost", "images/buildings/food_cost",   "images/buildings/wood_cost",
        "images/buildings/coal_cost", "images/buildings/worker_icon", "images/buildings/main_person_icon",
};
// Colours this far apart (CIE 1976 difference in L*a*b*) are told apart at a glance; the just
// noticeable difference is about 2.3.
constexpr double kColoursApart = 25;

// One panel, and how the game draws it alone.
struct Panel {
    std::string what;
    std::function<void(Lark::Graphics*)> draw;
};

// What the panel drew: the frame piece that gives its size, its glyphs and its icons.
struct DrawnPanel {
    int32_t lines = 0;
    std::vector<FrameReplay::Glyph> glyphs;
    std::vector<FrameReplay::PictureInk> icons;
};

// The picture's name in the program folder, "/" between folders and without its extension:
// "images/buildings/wood_cost".
std::string NameOf(const std::string& picture) {
    std::string name = picture;
    std::replace(name.begin(), name.end(), '\\', '/');
    const size_t images = name.rfind("images/");
    if (images != std::string::npos) {
        name.erase(0, images);
    }
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.find('/', dot) == std::string::npos) {
        name.erase(dot);
    }
    return name;
}

// "images/hud/info_panels/resources_dialog_02_left" and its siblings draw the frame of a panel of
// two lines; 0 for any other picture.
int32_t FrameLines(const std::string& name) {
    const std::string frame = "images/hud/info_panels/resources_dialog_0";
    return name.rfind(frame, 0) == 0 && name.size() > frame.size() ? name[frame.size()] - '0' : 0;
}

// The bar of a producing building sits on its panel's bottom edge and is no icon.
bool IsWorkBar(const std::string& name) {
    return name.rfind("images/resource_producers/progress", 0) == 0;
}

// Clear pixels between the point and the rectangle, counted across rows, columns or diagonals:
// -1 when the point lies in it, 0 when it touches it.
int32_t Clearance(const Point& point, const Rect& rect) {
    const int32_t dx = std::max({rect.x - point.x, point.x - (rect.x + rect.width - 1), 0});
    const int32_t dy = std::max({rect.y - point.y, point.y - (rect.y + rect.height - 1), 0});
    return std::max(dx, dy) - 1;
}

int32_t Clearance(const FrameReplay::PictureInk& icon, const Rect& rect) {
    int32_t least = INT32_MAX;
    for (const Point& pixel : icon.pixels) {
        least = std::min(least, Clearance(pixel, rect));
    }
    return least;
}

int32_t Clearance(const FrameReplay::PictureInk& icon, const FrameReplay::PictureInk& other) {
    int32_t least = INT32_MAX;
    for (const Point& pixel : other.pixels) {
        least = std::min(least, Clearance(icon, Rect{pixel.x, pixel.y, 1, 1}));
    }
    return least;
}

// The bounds of the icon's ink.
Rect BoundsOf(const FrameReplay::PictureInk& icon) {
    if (icon.pixels.empty()) {
        return Rect{};
    }
    int32_t left = INT32_MAX;
    int32_t top = INT32_MAX;
    int32_t right = INT32_MIN;
    int32_t bottom = INT32_MIN;
    for (const Point& pixel : icon.pixels) {
        left = std::min(left, pixel.x);
        top = std::min(top, pixel.y);
        right = std::max(right, pixel.x);
        bottom = std::max(bottom, pixel.y);
    }
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

std::string Describe(const Rect& rect) {
    return Lark::Format("x %d to %d, y %d to %d", rect.x, rect.x + rect.width - 1, rect.y, rect.y + rect.height - 1);
}

std::string Narrow(const std::u16string& text) {
    std::string name;
    for (const char16_t unit : text) {
        name += unit < 128 ? static_cast<char>(unit) : '?';
    }
    return name;
}

// The main colour of a picture: the one most of its opaque pixels show.
uint32_t MainColour(const demo::Picture& picture) {
    std::map<uint32_t, int32_t> counts;
    for (const uint32_t pixel : picture.pixels) {
        if ((pixel >> 24) == 0xFFu) {
            ++counts[pixel];
        }
    }
    if (counts.empty()) {
        return 0;
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
}

// The mark the demo's pictures table gives the picture: its label, or the kind of picture it is
// where it has none (a bust); empty for a picture the table does not draw.
std::string MarkOf(const std::vector<demogen::TableRow>& rows, const std::string& picture) {
    for (const demogen::TableRow& row : rows) {
        if (row.columns.size() > 4 && row.columns[0] == picture) {
            return row.columns[4] != "-" ? "label " + row.columns[4] : "a " + row.columns[2] + " without a label";
        }
    }
    return {};
}

// CIE L*a*b* of a pixel word (red in the low byte), D65 white.
std::array<double, 3> LabOf(uint32_t word) {
    const auto linear = [word](int32_t shift) {
        const double c = static_cast<double>((word >> shift) & 0xFFu) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(0);
    const double g = linear(8);
    const double b = linear(16);
    const auto f = [](double t) {
        return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
    };
    const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double ColourDifference(uint32_t a, uint32_t b) {
    const std::array<double, 3> first = LabOf(a);
    const std::array<double, 3> second = LabOf(b);
    return std::hypot(first[0] - second[0], first[1] - second[1], first[2] - second[2]);
}

std::string Hex(uint32_t word) {
    return Lark::Format("%02x%02x%02x", word & 0xFFu, (word >> 8) & 0xFFu, (word >> 16) & 0xFFu);
}

class DemoPanelIcons : public DemoScreens {
protected:
    DrawnPanel Draw(const Panel& panel) {
        Lark::Graphics& g = *app.GetGraphics();
        FrameReplay replay(app.GetWidth(), app.GetHeight());
        DrawnPanel drawn;
        g.PushState();
        {
            CallTrace trace;
            panel.draw(&g);
            drawn.glyphs = replay.Replay(trace.log);
        }
        g.PopState();
        for (const FrameReplay::PictureInk& picture : replay.Pictures()) {
            const std::string name = NameOf(picture.picture);
            const int32_t lines = FrameLines(name);
            if (lines > 0) {
                drawn.lines = lines;
            } else if (!IsWorkBar(name) && !picture.pixels.empty()) {
                drawn.icons.push_back({name, picture.pixels});
            }
        }
        return drawn;
    }

    // Every panel of the level's buildings, producers, wolves and bears and command buttons.
    std::vector<Panel> PanelsOf(Lark::CGameBoard& board) {
        std::vector<Panel> panels;
        for (CBuilding* const building : board.buildingOrder) {
            AddBuildingPanels(board, *building, panels);
            AddCommandPanels(board, *building, panels);
        }
        for (const std::unique_ptr<CResourceProducer>& owned : board.producerOrder) {
            CResourceProducer* const producer = owned.get();
            const std::string name =
                    Lark::Format("producer %s at %g %g", Narrow(producer->displayName).c_str(),
                                 static_cast<double>(producer->posX), static_cast<double>(producer->posY));
            panels.push_back({name + ", production", [producer](Lark::Graphics* g) {
                                  producer->productionTipAlpha = 1;
                                  producer->DrawProductionTooltip(g);
                                  producer->productionTipAlpha = 0;
                              }});
            panels.push_back({name + ", no worker", [producer](Lark::Graphics* g) {
                                  producer->noWorkerTipAlpha = 1;
                                  producer->DrawNameTooltip(g);
                                  producer->noWorkerTipAlpha = 0;
                              }});
        }
        for (const std::unique_ptr<CPerson>& owned : board.persons) {
            CPerson* const person = owned.get();
            if (!person->IsWolf() && !person->IsBear()) {
                continue;
            }
            const std::string name = Lark::Format("%s at %g %g", person->IsBear() ? "bear" : "wolf",
                                                  static_cast<double>(person->x), static_cast<double>(person->y));
            panels.push_back({name + ", what it takes", [person](Lark::Graphics* g) {
                                  person->requirementPanelAlpha = 1;
                                  person->DrawRequirementPanel(g);
                                  person->requirementPanelAlpha = 0;
                              }});
            panels.push_back({name + ", shortage", [person](Lark::Graphics* g) {
                                  const std::u16string missing = person->missingAmount;
                                  person->missingAmount = u"12";
                                  person->shortagePanelAlpha = 1;
                                  person->DrawShortagePanel(g);
                                  person->shortagePanelAlpha = 0;
                                  person->missingAmount = missing;
                              }});
        }
        return panels;
    }

private:
    static void AddBuildingPanels(Lark::CGameBoard& board, CBuilding& building, std::vector<Panel>& panels) {
        CBuilding* const b = &building;
        const std::string name = Lark::Format("%s at %g %g", b->baseType.c_str(), static_cast<double>(b->posX),
                                              static_cast<double>(b->posY));
        // The panel drawn in the state, the building put back as it was after.
        const auto inState = [b](CBuildingState state, bool depleted, float CBuilding::*alpha,
                                 void (CBuilding::*draw)(Lark::Graphics*)) {
            return [=](Lark::Graphics* g) {
                const CBuildingState previous = b->state;
                const bool wasDepleted = b->depleted;
                b->state = state;
                b->depleted = depleted;
                b->*alpha = 1;
                (b->*draw)(g);
                b->*alpha = 0;
                b->state = previous;
                b->depleted = wasDepleted;
            };
        };
        const CBuildingSettings& s = b->settings;
        panels.push_back({name + ", build cost", inState(CBuildingState::NotBuilt, false, &CBuilding::buildCostTipAlpha,
                                                         &CBuilding::DrawBuildCostTooltip)});
        panels.push_back({name + ", repair cost", inState(CBuildingState::Broken, false, &CBuilding::buildCostTipAlpha,
                                                          &CBuilding::DrawBuildCostTooltip)});
        panels.push_back({name + ", production", inState(CBuildingState::Idle, false, &CBuilding::productionTipAlpha,
                                                         &CBuilding::DrawProductionTooltip)});
        panels.push_back(
                {name + ", production exhausted", inState(CBuildingState::Idle, true, &CBuilding::productionTipAlpha,
                                                          &CBuilding::DrawProductionTooltip)});
        panels.push_back({name + ", upgrade", inState(CBuildingState::Idle, false, &CBuilding::upgradeTipAlpha,
                                                      &CBuilding::DrawUpgradeTooltip)});
        panels.push_back({name + ", exhausted",
                          inState(CBuildingState::Idle, true, &CBuilding::nameTipAlpha, &CBuilding::DrawNameTooltip)});
        // The shortage of each of its costs, with nothing in store and too few free workers.
        struct Costs {
            const char* what;
            int32_t gold;
            int32_t food;
            int32_t wood;
            int32_t coal;
        };
        for (const Costs& costs :
             {Costs{"build", s.goldBuildCost, s.foodBuildCost, s.woodBuildCost, s.coalBuildCost},
              Costs{"repair", s.goldRepairCost, s.foodRepairCost, s.woodRepairCost, s.coalRepairCost},
              Costs{"upgrade", s.goldUpgradeCost, s.foodUpgradeCost, s.woodUpgradeCost, s.coalUpgradeCost}}) {
            panels.push_back({name + ", shortage to " + costs.what, [b, &board, costs](Lark::Graphics* g) {
                                  const std::array<int32_t, 4> store = {board.gold, board.food, board.wood, board.coal};
                                  board.gold = board.food = board.wood = board.coal = 0;
                                  b->ShowShortage(costs.gold, costs.food, costs.wood, costs.coal,
                                                  board.CountFreeWorkers() + 1, false);
                                  b->shortageAlpha = 1;
                                  b->DrawMissingResourcesTooltip(g);
                                  b->shortageAlpha = 0;
                                  b->shortageShown = false;
                                  board.gold = store[0];
                                  board.food = store[1];
                                  board.wood = store[2];
                                  board.coal = store[3];
                              }});
        }
    }

    void AddCommandPanels(Lark::CGameBoard& board, CBuilding& building, std::vector<Panel>& panels) {
        CBuilding* const b = &building;
        const Rect screen{0, 0, app.GetWidth(), app.GetHeight()};
        for (const CActionButtonSettings& action : b->settings.actionButtons) {
            Lark::CMyButton* const button = board.GetCommandButton(action.kind);
            // The upgrade's command button waits off the screen; the building's own button
            // shows its panel, above.
            if (button == nullptr || !RectOf(*button).Intersects(screen)) {
                continue;
            }
            const std::string name =
                    Lark::Format("%s at %g %g, command %d", b->baseType.c_str(), static_cast<double>(b->posX),
                                 static_cast<double>(b->posY), static_cast<int32_t>(action.kind));
            panels.push_back({name + " cost", [b, button, &board](Lark::Graphics* g) {
                                  board.FillCommandCostTexts(b);
                                  for (auto& [other, label] : board.buttonCostTexts) {
                                      label.alpha = other == button ? 1.0f : 0.0f;
                                  }
                                  board.DrawCommandTooltips(g);
                                  board.buttonCostTexts[button].alpha = 0;
                              }});
            panels.push_back({name + " shortage", [b, button, &board](Lark::Graphics* g) {
                                  const std::array<int32_t, 4> store = {board.gold, board.food, board.wood, board.coal};
                                  board.gold = board.food = board.wood = board.coal = 0;
                                  board.shortagePanels.clear();
                                  board.ShowCommandShortage(b, button);
                                  for (CShortagePanel& panel : board.shortagePanels) {
                                      panel.alpha = 1;
                                  }
                                  board.DrawShortagePanels(g);
                                  board.shortagePanels.clear();
                                  board.gold = store[0];
                                  board.food = store[1];
                                  board.wood = store[2];
                                  board.coal = store[3];
                              }});
        }
    }
};

// The least clearance met, and where.
struct Least {
    int32_t clearance = INT32_MAX;
    std::string at;

    void Note(int32_t seen, const std::string& where) {
        if (seen < clearance) {
            clearance = seen;
            at = where;
        }
    }
};

TEST_F(DemoPanelIcons, NoIconOfAHoverPanelTouchesAGlyphOrAnotherIconOnTheDesignedLevels) {
    std::vector<std::string> touching;
    std::map<int32_t, int32_t> panelsByLines;
    std::set<std::string> iconsSeen;
    int32_t iconsChecked = 0;
    Least toGlyphs;
    Least toIcons;
    for (int32_t level = 0; level < kDesignedLevels; ++level) {
        SCOPED_TRACE(Lark::Format("level %d", level));
        const auto started = [&](const std::string& screen) {
            Lark::CGameBoard* const board = Level();
            ASSERT_NE(board, nullptr);
            for (const Panel& panel : PanelsOf(*board)) {
                const DrawnPanel drawn = Draw(panel);
                if (drawn.lines == 0) {
                    continue;
                }
                ++panelsByLines[drawn.lines];
                const auto note = [&](Least& least, int32_t clearance, const std::string& what) {
                    const std::string where = screen + ", " + panel.what + ": " + what;
                    least.Note(clearance, where);
                    if (clearance < kLeastClearance) {
                        touching.push_back(where + (clearance < 0 ? std::string(", over it")
                                                                  : Lark::Format(", %d clear", clearance)));
                    }
                };
                for (size_t i = 0; i < drawn.icons.size(); ++i) {
                    const FrameReplay::PictureInk& icon = drawn.icons[i];
                    ++iconsChecked;
                    iconsSeen.insert(icon.picture);
                    const std::string iconAt = icon.picture + " at " + Describe(BoundsOf(icon));
                    for (const FrameReplay::Glyph& glyph : drawn.glyphs) {
                        note(toGlyphs, Clearance(icon, glyph.ink),
                             iconAt + " and a glyph inked at " + Describe(glyph.ink));
                    }
                    for (size_t j = i + 1; j < drawn.icons.size(); ++j) {
                        const FrameReplay::PictureInk& other = drawn.icons[j];
                        note(toIcons, Clearance(icon, other),
                             iconAt + " and " + other.picture + " at " + Describe(BoundsOf(other)));
                    }
                }
            }
        };
        ASSERT_TRUE(VisitLevel(
                level, [](const std::string&) {}, started));
    }
    // The levels show panels of one, two and three lines, with the icons of the resources they
    // cost and of the workers.
    EXPECT_GT(panelsByLines[1], 0);
    EXPECT_GT(panelsByLines[2], 0);
    EXPECT_GT(panelsByLines[3], 0);
    for (const char* const icon : {"images/buildings/gold_cost", "images/buildings/food_cost",
                                   "images/buildings/wood_cost", "images/buildings/worker_icon"}) {
        EXPECT_EQ(iconsSeen.count(icon), 1u) << "no panel shows " << icon;
    }
    // Every icon drawn is one whose looks the test below checks.
    for (const std::string& icon : iconsSeen) {
        EXPECT_NE(std::find(kPanelIcons.begin(), kPanelIcons.end(), icon), kPanelIcons.end()) << icon;
    }
    const std::string least =
            Lark::Format("the least clearance from a glyph is %d (%s), from another icon %d (%s)", toGlyphs.clearance,
                         toGlyphs.at.c_str(), toIcons.clearance, toIcons.at.c_str());
    EXPECT_TRUE(touching.empty()) << touching.size() << " contacts of the " << iconsChecked
                                  << " icons drawn with other ink; " << least << ":\n"
                                  << demo::report(touching);
    std::printf("%d icons on %d, %d, %d and %d panels of 1 to 4 lines; %s\n", iconsChecked, panelsByLines[1],
                panelsByLines[2], panelsByLines[3], panelsByLines[4], least.c_str());
}

// The marks are the table's: the label checks read each label on its picture.
TEST(DemoPanelIconLooks, EachIconOfTheHoverPanelsHasAColourAndAMarkOfItsOwn) {
    const std::optional<std::vector<demogen::TableRow>> rows =
            demogen::readTable((std::filesystem::path(VELLMARSH_DEMO_TABLES) / "images.tsv").string());
    ASSERT_TRUE(rows.has_value());
    std::vector<uint32_t> colours;
    std::vector<std::string> marks;
    for (const std::string& icon : kPanelIcons) {
        const demo::Picture picture = demo::readPicture(icon);
        ASSERT_GT(picture.width, 0) << icon;
        colours.push_back(MainColour(picture));
        marks.push_back(MarkOf(*rows, icon));
        ASSERT_NE(marks.back(), "") << icon;
    }
    std::vector<std::string> alike;
    for (size_t i = 0; i < kPanelIcons.size(); ++i) {
        for (size_t j = i + 1; j < kPanelIcons.size(); ++j) {
            const double apart = ColourDifference(colours[i], colours[j]);
            if (apart < kColoursApart) {
                alike.push_back(Lark::Format("%s in %s and %s in %s: colours %.1f apart", kPanelIcons[i].c_str(),
                                             Hex(colours[i]).c_str(), kPanelIcons[j].c_str(), Hex(colours[j]).c_str(),
                                             apart));
            }
            if (marks[i] == marks[j]) {
                alike.push_back(kPanelIcons[i] + " and " + kPanelIcons[j] + ": both marked by " + marks[i]);
            }
        }
    }
    EXPECT_TRUE(alike.empty()) << demo::report(alike);
}

}  // namespace

}  // namespace demo_panel_icons_test
