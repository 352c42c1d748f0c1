#include "e2e/TownScreens.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "e2e/DialogColours.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"

namespace e2e {

namespace {

// The colours of tools/demo/images.tsv.
constexpr uint32_t kHudBar = 0x3a3a4a;
constexpr uint32_t kPlayButton = 0x3a8a3a;
constexpr uint32_t kMenuButton = 0x4a5a6a;
constexpr uint32_t kStoreTop = 0x3a4050;
constexpr uint32_t kStorePanel = 0x4a5060;
constexpr uint32_t kRestoredBar = 0xa0502a;
// The ruin's grey picture, half clear over the backdrop.
constexpr uint32_t kRuin = 0x6d7d5d;
constexpr uint32_t kFountain = 0x8090a0;
constexpr uint32_t kConfirmation = kDialogPanel;
constexpr uint32_t kYesButton = kDialogButton;

// The passers-by's pictures.
constexpr uint32_t kManOne = 0x7a5ad0;
constexpr uint32_t kManTwo = 0x5a7ad0;
constexpr uint32_t kWomanOne = 0xd05a9a;
constexpr uint32_t kWomanTwo = 0xd07a5a;
// The rain darkens the town by up to this share (and a little more for the rounding).
constexpr double kMostDarkening = 0.2;
constexpr int32_t kPatchTolerance = 8;

// The attention icon's picture (32 x 40) over the mayor's head, about (488, 310); he stands at
// (500, 400).
constexpr ScreenArea kMayorsIcon{466, 284, 510, 336};

// Points of the bar's picture (160 x 140, centred on (180, 290)), clear of its label.
constexpr int32_t kBarX = 120;
constexpr int32_t kBarY = 245;

// The backdrop above the bar, where nothing stands: confetti flying up from the bar shows there.
constexpr uint32_t kBackdrop = 0x6a8a4a;
constexpr int32_t kSkyLeft = 30;
constexpr int32_t kSkyRight = 310;
constexpr int32_t kSkyTop = 60;
constexpr int32_t kSkyBottom = 215;

int32_t Red(uint32_t pixel) {
    return static_cast<int32_t>((pixel >> 16) & 0xffu);
}
int32_t Green(uint32_t pixel) {
    return static_cast<int32_t>((pixel >> 8) & 0xffu);
}
int32_t Blue(uint32_t pixel) {
    return static_cast<int32_t>(pixel & 0xffu);
}

// The writing of a name: Unicode code points in decimal, each followed by a space.
std::string EncodeName(const std::string& name) {
    std::string encoded;
    for (const char c : name) {
        encoded += std::to_string(static_cast<int32_t>(static_cast<unsigned char>(c))) + " ";
    }
    return encoded;
}

// The pixel shows the colour, or the colour darkened by up to kMostDarkening.
bool ShowsDimmed(uint32_t pixel, uint32_t colour) {
    const int32_t shown[3] = {Red(pixel), Green(pixel), Blue(pixel)};
    const int32_t drawn[3] = {Red(colour), Green(colour), Blue(colour)};
    const double share = static_cast<double>(shown[0] + shown[1] + shown[2]) / (drawn[0] + drawn[1] + drawn[2]);
    if (share < 1 - kMostDarkening || share > 1.03) {
        return false;
    }
    for (size_t channel = 0; channel < 3; ++channel) {
        if (std::abs(shown[channel] - drawn[channel] * share) > kPatchTolerance) {
            return false;
        }
    }
    return true;
}

}  // namespace

const std::vector<TownFigure>& ThePassersBy() {
    static const std::vector<TownFigure> figures{
            {"man_1", kManOne}, {"man_2", kManTwo}, {"woman_1", kWomanOne}, {"woman_2", kWomanTwo}};
    return figures;
}

ColourPatch FindColour(const Screenshot& shot, const ScreenArea& area, uint32_t colour) {
    ColourPatch patch;
    if (shot.width() != 1024 || shot.height() != 768) {
        return patch;
    }
    double sumX = 0;
    double sumY = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            if (ShowsDimmed(shot.Pixel(x, y), colour)) {
                ++patch.pixels;
                sumX += x;
                sumY += y;
            }
        }
    }
    if (patch.pixels != 0) {
        patch.x = sumX / static_cast<double>(patch.pixels);
        patch.y = sumY / static_cast<double>(patch.pixels);
    }
    return patch;
}

size_t CountTheMayorsAttentionIcon(const Screenshot& shot) {
    if (shot.width() != 1024 || shot.height() != 768) {
        return 0;
    }
    // The icon's yellow (f0c020), brightened while it blinks, darkened under the rain: red and
    // green high, blue well under red; nothing else about the mayor looks so.
    size_t count = 0;
    for (int32_t y = kMayorsIcon.top; y < kMayorsIcon.bottom; ++y) {
        for (int32_t x = kMayorsIcon.left; x < kMayorsIcon.right; ++x) {
            const uint32_t pixel = shot.Pixel(x, y);
            count += Red(pixel) >= 180 && Green(pixel) >= 140 && Green(pixel) <= Red(pixel) &&
                                     Blue(pixel) + 80 <= Red(pixel)
                             ? 1
                             : 0;
        }
    }
    return count;
}

int32_t ShowsASplash(const Screenshot& shot) {
    // The first picture's fill is blue above green above red, the second's green above blue
    // above red, whatever the black over them while they fade.
    const auto splash = [&](int32_t x, int32_t y) {
        const uint32_t pixel = shot.Pixel(x, y);
        const int32_t red = Red(pixel);
        const int32_t green = Green(pixel);
        const int32_t blue = Blue(pixel);
        if (std::max({red, green, blue}) < 24) {
            return 0;
        }
        if (blue > green + 5 && green > red + 5) {
            return 1;
        }
        return green > blue + 5 && blue > red + 5 ? 2 : 0;
    };
    if (shot.width() != 1024 || shot.height() != 768) {
        return 0;
    }
    const int32_t top = splash(20, 20);
    return top == splash(1000, 740) ? top : 0;
}

bool ShowsTheMainMenu(const Screenshot& shot) {
    return ShowsTheTown(shot) && ShowsAt(shot, 392, 720, kPlayButton) && ShowsAt(shot, 632, 758, kPlayButton) &&
           ShowsAt(shot, 372, 8, kMenuButton) && ShowsAt(shot, 652, 72, kMenuButton) &&
           !ShowsAt(shot, 1016, 6, kStoreTop);
}

bool ShowsTownMode(const Screenshot& shot) {
    return ShowsTheTown(shot) && ShowsAt(shot, 392, 720, kHudBar) && ShowsAt(shot, 1016, 6, kStoreTop) &&
           ShowsAt(shot, 906, 34, kStoreTop) && ShowsAt(shot, 112, 692, kMenuButton) &&
           ShowsAt(shot, 914, 742, kMenuButton) && !ShowsAt(shot, 372, 8, kMenuButton);
}

bool ShowsTheStorePanel(const Screenshot& shot) {
    return ShowsAt(shot, 906, 300, kStorePanel) && ShowsAt(shot, 1016, 660, kStorePanel);
}

bool ShowsTheRuinedBar(const Screenshot& shot) {
    return ShowsAt(shot, kBarX, kBarY, kRuin) && ShowsAt(shot, 240, 340, kRuin);
}

bool GlimpsesTheTown(const Screenshot& shot) {
    const auto bar = [&](int32_t x, int32_t y) {
        const uint32_t pixel = shot.Pixel(x, y);
        return Blue(pixel) >= 20 && Blue(pixel) > Red(pixel) + 6 && std::abs(Red(pixel) - Green(pixel)) <= 4;
    };
    return shot.width() == 1024 && shot.height() == 768 && bar(30, 740) && bar(1000, 760);
}

bool BarLooksUnrestored(const Screenshot& shot) {
    const uint32_t pixel = shot.Pixel(kBarX, kBarY);
    return Red(pixel) < Green(pixel);
}

bool ShowsTheRestoredBar(const Screenshot& shot) {
    return ShowsAt(shot, kBarX, kBarY, kRestoredBar) && ShowsAt(shot, 240, 340, kRestoredBar);
}

size_t CountConfetti(const Screenshot& shot) {
    constexpr int32_t kTolerance = 10;
    size_t count = 0;
    for (int32_t y = kSkyTop; y < kSkyBottom; ++y) {
        for (int32_t x = kSkyLeft; x < kSkyRight; ++x) {
            // Rain falls there too: its drops are blue over the green backdrop, while the
            // confetti, yellow fading to a clear blue, stays greener than blue.
            const uint32_t pixel = shot.Pixel(x, y);
            count += !shot.Shows(x, y, kBackdrop, kTolerance) && Blue(pixel) <= Green(pixel) ? 1 : 0;
        }
    }
    return count;
}

bool ShowsTheFountain(const Screenshot& shot) {
    return ShowsAt(shot, 450, 560, kFountain) && ShowsAt(shot, 530, 560, kFountain);
}

bool ShowsATownDialog(const Screenshot& shot) {
    // The box's top left, and its bottom right in the band across its lower part.
    return ShowsAt(shot, 310, 410, kDialogBoxFill) && ShowsAt(shot, 790, 570, kDialogBoxBand);
}

bool ShowsThePurchaseConfirmation(const Screenshot& shot) {
    return ShowsAt(shot, 340, 262, kConfirmation) && ShowsAt(shot, 684, 506, kConfirmation) &&
           ShowsAt(shot, 440, 398, kYesButton);
}

void WriteTownPlayer(const GameInstall& install, const TownPlayer& player) {
    const std::string name = EncodeName(player.name);
    std::string flags;
    for (const auto& [flag, value] : player.flags) {
        flags += Flag(flag, value);
    }
    std::string results;
    for (const int32_t level : player.levelsWon) {
        results += "<level_result level_id=\"" + std::to_string(level) + "\" result=\"3\" />";
    }
    const std::string profiles = "<root active_user=\"" + name + "\"><user name=\"" + name + "\"><flags>" +
                                 Flag("game_tutor_completed", "yes") + Flag("hard_mode", "no") +
                                 Flag("tech_user", "no") + Flag("stars_count", std::to_string(player.stars)) + flags +
                                 "</flags><level_results>" + results + "</level_results></user></root>\n";
    std::filesystem::create_directories(install.userFolder());
    std::ofstream(install.userFolder() / "profiles.xml", std::ios::binary | std::ios::trunc) << profiles;
}

}  // namespace e2e
