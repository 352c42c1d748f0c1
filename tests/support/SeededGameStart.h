#pragma once

#include <filesystem>

#include "game/app/CGameApp.h"
#include "game/scenes/CParticleDevice.h"
#include "support/AppEnvironment.h"

// Starts the application as the game's main does, then reseeds the game's random numbers from
// VELLMARSH_TEST_SEED when it is set, makes the application the game's own and lets it draw its
// particles into device, which must outlive it.
void StartSeededGame(Lark::CGameApp& app, Lark::CParticleDevice& device);

// The same over a copy of the generated demo's program folder in the environment's program
// folder, whose sounds and tunes the recording sound backend loads.
void StartSeededDemoGame(const std::filesystem::path& generated, AppEnvironment& environment, Lark::CGameApp& app,
                         Lark::CParticleDevice& device);

// Shuts the application down, deletes its queued widgets and leaves the game without one.
void ShutDownGame(Lark::CGameApp& app);
