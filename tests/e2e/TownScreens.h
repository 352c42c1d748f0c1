#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "e2e/GameInstall.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

// The demo's town as the real game shows it: the main menu and town mode over the town, the
// store panel at the right edge, the town's buildings, the mayor and the dialogs the town runs.
// Everything is told apart by the layout of the town's objects (data/town) and the colours and
// sizes of tools/demo/images.tsv.
namespace e2e {

// The main menu's buttons: the players' button at the top centre (300 x 80), the play button at
// the bottom centre (260 x 90) and the two menu buttons in the bottom corners (180 x 60), which
// the select-level and back buttons share in town mode.
constexpr int32_t kPlayX = 512;
constexpr int32_t kPlayY = 723;
constexpr int32_t kLeftButtonX = 196;
constexpr int32_t kRightButtonX = 830;
constexpr int32_t kMenuButtonTop = 687;
constexpr int32_t kMenuButtonBottom = 747;
// Where the caption and the player's name are written under the players' button.
constexpr int32_t kCaptionTop = 70;
constexpr int32_t kNameTop = 112;
constexpr int32_t kNameBottom = 152;
// Where the pointer rests in the town: over the backdrop, clear of the buttons, the store panel,
// the persons and the buildings.
constexpr int32_t kTownRestX = 300;
constexpr int32_t kTownRestY = 620;
// Over the store panel's column, which brings the panel out.
constexpr int32_t kStoreX = 1000;
constexpr int32_t kStoreY = 400;
// The fountain's button, the store's first item, once the panel is out.
constexpr int32_t kFountainButtonX = 960;
constexpr int32_t kFountainButtonY = 120;
// The purchase confirmation (360 x 260, centred) and its yes button.
constexpr int32_t kYesX = 512;
constexpr int32_t kYesY = 415;
// The mayor, standing at his place in the town.
constexpr int32_t kMayorX = 500;
constexpr int32_t kMayorY = 395;
// A point of a town dialog's box where a click goes to the dialog.
constexpr int32_t kDialogClickX = 760;
constexpr int32_t kDialogClickY = 440;

// The main menu fully shown: the HUD bar, the players' and the play button, no store top.
bool ShowsTheMainMenu(const Screenshot& shot);
// Town mode fully shown: the HUD bar and the store's top, the menu buttons' bodies, no play or
// players' button.
bool ShowsTownMode(const Screenshot& shot);
// The store panel slid in at the right edge.
bool ShowsTheStorePanel(const Screenshot& shot);
// The ruined bar, and the bar restored (its own colour at its place).
bool ShowsTheRuinedBar(const Screenshot& shot);
bool ShowsTheRestoredBar(const Screenshot& shot);
// The town's first glimpse as it fades in from black: the HUD bar's hue at any brightness.
bool GlimpsesTheTown(const Screenshot& shot);
// The bar's place shows no restored bar yet, at any brightness (the ruin, fading or not).
bool BarLooksUnrestored(const Screenshot& shot);
// Bits of confetti flying up from the bar over the empty backdrop above it: how many pixels there
// differ from the backdrop but for rain (on a screenshot at full brightness).
size_t CountConfetti(const Screenshot& shot);
// The fountain standing at its place in the town.
bool ShowsTheFountain(const Screenshot& shot);
// A dialog of the town at its usual place (the box's corners).
bool ShowsATownDialog(const Screenshot& shot);
// The purchase confirmation and its yes button.
bool ShowsThePurchaseConfirmation(const Screenshot& shot);

// The figures walking about the town, each told by the colour of its pictures: man_1, man_2,
// woman_1 and woman_2.
struct TownFigure {
    const char* name;
    uint32_t colour;
};
const std::vector<TownFigure>& ThePassersBy();

// Where a colour shows in an area: how many pixels, and their centre. The town's rain darkens
// everything under the HUD a little, which the reading allows for.
struct ColourPatch {
    size_t pixels = 0;
    double x = 0;
    double y = 0;
};
ColourPatch FindColour(const Screenshot& shot, const ScreenArea& area, uint32_t colour);

// The baker's home way point (260, 440), where passers-by stop to chat: the figure standing on it,
// clear of the baker's own place beside it.
constexpr ScreenArea kBakersHome{222, 340, 300, 470};
// The town between the store's top and the HUD bar, where the passers-by walk.
constexpr ScreenArea kTownStreets{0, 40, 890, 680};

// The pixels of the attention icon that the mayor shows above his head while he has something to
// say (also while it blinks brighter, or under the rain's darkness).
size_t CountTheMayorsAttentionIcon(const Screenshot& shot);

// Which splash picture shows (1 or 2, also while it fades in or out); 0 for none.
int32_t ShowsASplash(const Screenshot& shot);

// What a returning player's file holds: the name, the levels won (3 stars each), the stars
// left and the player's flags besides the tutorial done and normal mode.
struct TownPlayer {
    std::string name = "Ann";
    std::vector<int32_t> levelsWon;
    int32_t stars = 0;
    // Further flags (name, value).
    std::vector<std::pair<std::string, std::string>> flags = {};
};

// Writes the players' file of that one player, active, into the per-user folder before the game
// starts there.
void WriteTownPlayer(const GameInstall& install, const TownPlayer& player);

}  // namespace e2e
