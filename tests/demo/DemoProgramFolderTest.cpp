/*
 * Checks that a test works on its own copy of the game folder, which holds the working directory,
 * data path and per-user folder while it lives, and that the source folder keeps its executable
 * beside the data.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "DemoTree.h"
#include "engine/core/KEngineSystem.h"
#include "platform/system/Folders.h"
#include "support/DemoProgramFolder.h"

TEST(DemoProgramFolder, TestsRunOnACopyWithAPerUserFolderOfTheirOwn) {
    // Read before the copy exists, to be compared with the state after the block.
    const std::string home = platform::applicationDataFolder();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::path copy;
    {
        const DemoProgramFolder folder(demo::gameFolder());
        copy = folder.path();
        EXPECT_NE(copy, demo::gameFolder());
        EXPECT_EQ(KEngineSystem::getDataPath(), copy.string());
        EXPECT_EQ(std::filesystem::current_path(), copy);
        EXPECT_EQ(platform::applicationDataFolder(), folder.userData().string());
        EXPECT_TRUE(std::filesystem::is_empty(folder.userData()));
        for (const std::string& file : demo::gameFiles()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(copy / file)) << file;
        }
        EXPECT_FALSE(std::filesystem::exists(copy / DemoProgramFolder::kExecutable));
        // What the game writes lands in the copy only.
        std::ofstream(copy / "sound_groups.xml") << "<root/>";
        EXPECT_FALSE(std::filesystem::exists(demo::gameFolder() / "sound_groups.xml"));
    }
    // The folder object died with the block, so its destructor must have removed the copy and put
    // back both process-wide folders.
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(platform::applicationDataFolder(), home);
}

TEST(DemoProgramFolder, TheGameSitsInTheRootBesideItsData) {
    // The game reads its data from the folder of its executable.
    const std::filesystem::path game = demo::gameFolder() / DemoProgramFolder::kExecutable;
    // Has to stop the test: a missing file's status has unknown permissions, with all bits set, so
    // the executable check below would pass.
    ASSERT_TRUE(std::filesystem::is_regular_file(game)) << game;
    EXPECT_NE(std::filesystem::status(game).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    for (const char* data : {"data/game_settings.xml", "data/gametexts.txt", "fonts/simplefont.txt"}) {
        EXPECT_TRUE(demo::gameFileExists(data)) << data;
    }
}
