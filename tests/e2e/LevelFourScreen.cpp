#include "e2e/LevelFourScreen.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "e2e/DialogColours.h"
#include "e2e/ReturningPlayer.h"

namespace e2e {

namespace {

// The fires (16 x 64 flames, drawn at 75 percent over the backdrop), sampled on their upper
// half: the second above the pump's spray, which reaches over its lower half while it works.
constexpr ScreenPoint kFires[kLevelFourFires] = {{720, 200}, {820, 236}, {760, 350}, {800, 410}};
constexpr uint32_t kFlame = 0xf06020;
constexpr int32_t kFlameAlpha = 0xc0;
// Points of the backdrop clear of the level's objects, along its top.
constexpr ScreenPoint kBackdrop[] = {{60, 100}, {160, 90}, {260, 110}, {60, 160}};
// The HUD bar right of the goal list, drawn over the weather.
constexpr Sample kHudBar{"HUD bar", 350, 668, 0x5a4030};
// The rainbow: a band 50 pixels wide around an ellipse of 400 x 120 centred at (512, 200), in
// its colour at 63 percent alpha; sampled along its top.
constexpr uint32_t kRainbowColour = 0xc0a0f0;
constexpr int32_t kRainbowAlpha = 0xa0;
// Part of the rainbow's alpha a sample must reach to count.
constexpr float kRainbowLeast = 0.15f;
// The plane (200 x 80) and the parcel (40 x 40) under its parachute.
constexpr uint32_t kPlane = 0xa0a0b0;
constexpr uint32_t kParcel = 0xa07040;
// The pump (128 x 128 at 520, 360), sampled below its levers, right of the workers' picture:
// its building place is its blue at half alpha over the backdrop, blue at one and a half times
// red; built, its own blue, at two and a half times red, shaded or lit (by a glow that scales
// every channel) while the pointer is over it or it is selected. The two workers' picture (96 x 64) at its
// foot, sampled at both ends, where one worker's (48 x 64) never reaches: their yellow, lit or
// shaded, keeps red and green well above blue.
constexpr ScreenPoint kPumpSample{575, 410};
constexpr uint32_t kPump = 0x4060a0;
constexpr int32_t kPlaceAlpha = 0x80;
constexpr int32_t kPumpBlueLeast = 0x70;
constexpr int32_t kPumpBlueOverRedPercent = 180;
constexpr ScreenPoint kTwoWorkers[] = {{478, 372}, {562, 372}};
constexpr int32_t kWorkersLeast = 0x80;
constexpr int32_t kWorkersOverBlue = 0x50;
// The dialog box (500 x 180 at 300, 400): two corners inside its frame, the lower one in the band
// across its lower part.
constexpr Sample kDialogBox[] = {{"dialog box, top left", 310, 410, e2e::kDialogBoxFill},
                                 {"dialog box, bottom right", 790, 572, e2e::kDialogBoxBand}};
// Two corners of the dialog box over the backdrop, clear of the level's objects and paths: the
// upper part of the backdrop and its darker lower band.
constexpr ScreenPoint kBoxUpperCorner{780, 410};
constexpr ScreenPoint kBoxLowerCorner{790, 572};
constexpr uint32_t kBurntForestBand = 0x2d2824;
// The supply drop's button (60 x 60 at 576, 41), sampled above its label: its charge bar, from 3
// pixels in, ends short of 56 until the button is ready, and greyed while it is not. Ready, it
// shows its orange, or lighter while it pulses: red well above blue.
constexpr ScreenPoint kSupplyDropCorner{632, 50};
constexpr int32_t kReadyRedOverBlue = 0x50;
// The coal counter's figures, white on the resource panel at y 27 from x 368.
constexpr int32_t kCoalLeft = 350;
constexpr int32_t kCoalRight = 430;
constexpr int32_t kFiguresTop = 15;
constexpr int32_t kFiguresBottom = 36;
constexpr int32_t kFigureTolerance = 40;
// The shades the rain passes through, in steps finer than twice the sample tolerance.
constexpr float kShadeStep = 0.025f;
constexpr int32_t kShadeSteps = 6;

int32_t Channel(uint32_t colour, int32_t shift) {
    return static_cast<int32_t>((colour >> shift) & 0xFFu);
}

int32_t CountShowing(const Screenshot& shot, uint32_t colour, int32_t tolerance) {
    return static_cast<int32_t>(std::count_if(std::begin(kBackdrop), std::end(kBackdrop), [&](const ScreenPoint& at) {
        return shot.Shows(at.x, at.y, colour, tolerance);
    }));
}

// How far the pixel has gone from the backdrop towards the rainbow, as a part of the rainbow's
// alpha; negative when its channels disagree (something else shows there).
float RainbowPart(uint32_t pixel) {
    constexpr float kAlpha = static_cast<float>(kRainbowAlpha) / 255.0f;
    float least = 1;
    float most = 0;
    for (const int32_t shift : {16, 8, 0}) {
        const auto span = static_cast<float>(Channel(kRainbowColour, shift) - Channel(kBurntForest, shift));
        const float part = static_cast<float>(Channel(pixel, shift) - Channel(kBurntForest, shift)) / span / kAlpha;
        least = std::min(least, part);
        most = std::max(most, part);
    }
    constexpr float kAgreement = 0.12f;
    return most - least <= kAgreement ? least : -1;
}

}  // namespace

uint32_t Shaded(uint32_t colour, float shade) {
    uint32_t shaded = 0;
    for (const int32_t shift : {16, 8, 0}) {
        const auto kept = static_cast<float>(Channel(colour, shift)) * (1 - shade);
        shaded |= static_cast<uint32_t>(std::lround(kept)) << shift;
    }
    return shaded;
}

uint32_t Blended(uint32_t over, int32_t alpha, uint32_t under) {
    uint32_t blended = 0;
    for (const int32_t shift : {16, 8, 0}) {
        const int32_t mixed = (Channel(over, shift) * alpha + Channel(under, shift) * (255 - alpha) + 127) / 255;
        blended |= static_cast<uint32_t>(mixed) << shift;
    }
    return blended;
}

std::vector<uint32_t> WithRainShades(const std::vector<uint32_t>& colours) {
    std::vector<uint32_t> shades;
    for (const uint32_t colour : colours) {
        for (int32_t step = 0; step <= kShadeSteps; ++step) {
            shades.push_back(Shaded(colour, kShadeStep * static_cast<float>(step)));
        }
    }
    return shades;
}

bool ShowsUnderAnyShade(const Screenshot& shot, int32_t x, int32_t y, uint32_t colour) {
    for (int32_t step = 0; step <= kShadeSteps; ++step) {
        if (ShowsAt(shot, x, y, Shaded(colour, kShadeStep * static_cast<float>(step)))) {
            return true;
        }
    }
    return false;
}

bool ShowsFireBurning(const Screenshot& shot, int32_t fire) {
    const ScreenPoint at = kFires[fire];
    return ShowsUnderAnyShade(shot, at.x, at.y, Blended(kFlame, kFlameAlpha, kBurntForest));
}

bool ShowsFireOut(const Screenshot& shot, int32_t fire) {
    const ScreenPoint at = kFires[fire];
    return ShowsUnderAnyShade(shot, at.x, at.y, kBurntForest);
}

bool ShowsRainShade(const Screenshot& shot) {
    constexpr int32_t kExact = 3;
    const auto points = static_cast<int32_t>(std::size(kBackdrop));
    return CountShowing(shot, Shaded(kBurntForest, kRainShade), kExact) >= points - 1 &&
           ShowsAt(shot, kHudBar.x, kHudBar.y, kHudBar.colour);
}

bool ShowsDryBackdrop(const Screenshot& shot) {
    constexpr int32_t kTolerance = 6;
    return CountShowing(shot, kBurntForest, kTolerance) == static_cast<int32_t>(std::size(kBackdrop));
}

bool ShowsRainbow(const Screenshot& shot) {
    RainbowPixels pixels{};
    std::transform(kRainbowSamples.begin(), kRainbowSamples.end(), pixels.begin(),
                   [&](const ScreenPoint& at) { return shot.Pixel(at.x, at.y); });
    return ShowsRainbow(pixels);
}

bool ShowsRainbow(const RainbowPixels& pixels) {
    const auto showing = std::count_if(pixels.begin(), pixels.end(),
                                       [](uint32_t pixel) { return RainbowPart(pixel) >= kRainbowLeast; });
    return showing >= 2;
}

std::optional<ScreenPoint> FindPlane(const Screenshot& shot) {
    constexpr int32_t kDepth = 20;
    return FindDisc(shot, WithRainShades({kPlane}), kLevelField, kDepth);
}

std::optional<ScreenPoint> FindParcel(const Screenshot& shot) {
    constexpr int32_t kDepth = 10;
    return FindDisc(shot, WithRainShades({kParcel}), kLevelField, kDepth);
}

bool ShowsPumpPlace(const Screenshot& shot) {
    return ShowsUnderAnyShade(shot, kPumpSample.x, kPumpSample.y, Blended(kPump, kPlaceAlpha, kBurntForest));
}

bool ShowsPumpBuilt(const Screenshot& shot) {
    const uint32_t pixel = shot.Pixel(kPumpSample.x, kPumpSample.y);
    const int32_t blue = Channel(pixel, 0);
    return blue >= kPumpBlueLeast && blue * 100 >= Channel(pixel, 16) * kPumpBlueOverRedPercent &&
           blue > Channel(pixel, 8);
}

bool ShowsTwoWorkersPumping(const Screenshot& shot) {
    return std::all_of(std::begin(kTwoWorkers), std::end(kTwoWorkers), [&](const ScreenPoint& at) {
        const uint32_t pixel = shot.Pixel(at.x, at.y);
        const int32_t red = Channel(pixel, 16);
        const int32_t green = Channel(pixel, 8);
        const int32_t blue = Channel(pixel, 0);
        return red >= kWorkersLeast && green >= kWorkersLeast && red - blue >= kWorkersOverBlue &&
               green - blue >= kWorkersOverBlue;
    });
}

bool ShowsDialogBox(const Screenshot& shot) {
    return std::all_of(std::begin(kDialogBox), std::end(kDialogBox),
                       [&](const Sample& sample) { return ShowsAt(shot, sample.x, sample.y, sample.colour); });
}

bool ShowsDialogTrace(const Screenshot& shot) {
    return !ShowsUnderAnyShade(shot, kBoxUpperCorner.x, kBoxUpperCorner.y, kBurntForest) ||
           !ShowsUnderAnyShade(shot, kBoxLowerCorner.x, kBoxLowerCorner.y, kBurntForestBand);
}

bool ShowsSupplyDropReady(const Screenshot& shot) {
    if (shot.width() <= kSupplyDropCorner.x || shot.height() <= kSupplyDropCorner.y) {
        return false;
    }
    const uint32_t pixel = shot.Pixel(kSupplyDropCorner.x, kSupplyDropCorner.y);
    return Channel(pixel, 16) - Channel(pixel, 0) >= kReadyRedOverBlue;
}

int32_t CoalFiguresWidth(const Screenshot& shot) {
    int32_t left = kCoalRight;
    int32_t right = kCoalLeft - 1;
    for (int32_t y = kFiguresTop; y < kFiguresBottom; ++y) {
        for (int32_t x = kCoalLeft; x < kCoalRight; ++x) {
            if (shot.Shows(x, y, 0xffffff, kFigureTolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return std::max(right - left + 1, 0);
}

}  // namespace e2e
