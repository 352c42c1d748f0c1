#pragma once

#include <cstdint>

// The demo's colours of the game's dialogs, as the picture generator fills them (rrggbb).
namespace e2e {

// The panels of the options, players, name, delete, difficulty, purchase and level-won dialogs.
constexpr uint32_t kDialogPanel = 0x4a3c2c;
// The wide button of those dialogs, and the level select's level button.
constexpr uint32_t kDialogButton = 0x3a6a2a;
// The in-level dialog's box, and the band across its lower 30% where its caption is written.
constexpr uint32_t kDialogBoxFill = 0xf0e6c8;
constexpr uint32_t kDialogBoxBand = 0x3c3932;

}  // namespace e2e
