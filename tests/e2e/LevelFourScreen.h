#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

// What the demo's level 4, the burnt forest, shows on the screen: its fires, the rain's shade,
// the rainbow after the rain, the supply plane and its parcel, the water pump and the workers at
// it, read where the level's files put them, by the colours of tools/demo/images.tsv and
// atlases.tsv. Things the weather darkens are matched under any shade up to the rain's.
namespace e2e {

// The backdrop, the burnt forest.
constexpr uint32_t kBurntForest = 0x5a5048;
// The rain's darkest shade: a black picture drawn over the scene with 15 percent alpha.
constexpr float kRainShade = 0.15f;

// The colour under a black shade (0 none, 1 black), as the game draws it.
uint32_t Shaded(uint32_t colour, float shade);
// A colour drawn with alpha (0..255) over another.
uint32_t Blended(uint32_t over, int32_t alpha, uint32_t under);
// The colour at the point under some shade between none and the rain's darkest.
bool ShowsUnderAnyShade(const Screenshot& shot, int32_t x, int32_t y, uint32_t colour);
// The colours, each under the shades the rain goes through, as FindDisc looks for them.
std::vector<uint32_t> WithRainShades(const std::vector<uint32_t>& colours);

// The level's four fires, numbered 0 to 3: whether the fire burns on the screen, and whether the
// backdrop shows where it burnt.
constexpr int32_t kLevelFourFires = 4;
bool ShowsFireBurning(const Screenshot& shot, int32_t fire);
bool ShowsFireOut(const Screenshot& shot, int32_t fire);

// The backdrop under the rain's full shade (most points along its top; a falling drop may cover
// one), while the HUD, drawn over the weather, keeps its own colour. A dialog's shade darkens
// the HUD as well, so it is never taken for the rain.
bool ShowsRainShade(const Screenshot& shot);
// The backdrop along the top in its own colour: no rain and no dialog shade.
bool ShowsDryBackdrop(const Screenshot& shot);
// The rainbow fading in over the backdrop where it stands after the rain, read on a screenshot or
// on the pixels of its samples alone (in their order), which a test can read many times a second.
constexpr std::array<ScreenPoint, 3> kRainbowSamples = {{{420, 165}, {512, 160}, {604, 165}}};
using RainbowPixels = std::array<uint32_t, kRainbowSamples.size()>;
bool ShowsRainbow(const Screenshot& shot);
bool ShowsRainbow(const RainbowPixels& pixels);

// The supply plane in the sky, and its parcel under the parachute, somewhere over the level.
std::optional<ScreenPoint> FindPlane(const Screenshot& shot);
std::optional<ScreenPoint> FindParcel(const Screenshot& shot);

// The water pump: its building place (half clear) before anyone builds there, the pump built (its
// own picture where the place was), and worked by two workers at once (their shared picture at
// its foot, wider than one worker's).
bool ShowsPumpPlace(const Screenshot& shot);
bool ShowsPumpBuilt(const Screenshot& shot);
bool ShowsTwoWorkersPumping(const Screenshot& shot);

// The dialog box at its default place, and the skip button below it. A dialog's trace: the box,
// or the box fading in or out, at two of its corners where the backdrop shows without it.
bool ShowsDialogBox(const Screenshot& shot);
bool ShowsDialogTrace(const Screenshot& shot);
constexpr ScreenPoint kDialogSkip{230, 608};

// The ability buttons in a row at the top (hard mode: run, work, frost, drop); the supply drop's
// button, last of the row, shows its own colour where its charge bar never reaches, only once it
// is ready.
constexpr ScreenPoint kSupplyDropButton{606, 71};
bool ShowsSupplyDropReady(const Screenshot& shot);

// The coal counter on the resource panel: the width of its white figures, in pixels; 0 for none.
int32_t CoalFiguresWidth(const Screenshot& shot);

}  // namespace e2e
