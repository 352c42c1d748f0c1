#include "e2e/TownScreens.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
constexpr uint32_t kDialogBox = 0xf0e6c8;
constexpr uint32_t kConfirmation = 0xe8dcb8;
constexpr uint32_t kYesButton = 0x6a8a4a;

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

}  // namespace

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
    return ShowsAt(shot, 310, 410, kDialogBox) && ShowsAt(shot, 790, 570, kDialogBox);
}

bool ShowsThePurchaseConfirmation(const Screenshot& shot) {
    return ShowsAt(shot, 340, 262, kConfirmation) && ShowsAt(shot, 684, 506, kConfirmation) &&
           ShowsAt(shot, 440, 398, kYesButton);
}

void WriteTownPlayer(const GameInstall& install, const TownPlayer& player) {
    const std::string name = EncodeName(player.name);
    std::string results;
    for (const int32_t level : player.levelsWon) {
        results += "<level_result level_id=\"" + std::to_string(level) + "\" result=\"3\" />";
    }
    const std::string profiles = "<root active_user=\"" + name + "\"><user name=\"" + name + "\"><flags>" +
                                 Flag("game_tutor_completed", "yes") + Flag("hard_mode", "no") +
                                 Flag("tech_user", "no") + Flag("stars_count", std::to_string(player.stars)) +
                                 "</flags><level_results>" + results + "</level_results></user></root>\n";
    std::filesystem::create_directories(install.userFolder());
    std::ofstream(install.userFolder() / "profiles.xml", std::ios::binary | std::ios::trunc) << profiles;
}

}  // namespace e2e
