#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/archive/FolderListings.h"
#include "engine/core/archive/FolderPath.h"
#include "platform/system/Folders.h"
#include "support/TempFolder.h"

namespace {

struct FolderLookUp {
    std::string path;                  // below the temporary folder
    std::optional<std::string> found;  // below the temporary folder; none: not found
};

uint64_t walks() {
    return archive::FolderListings::get().getWalkCount();
}

}  // namespace

TEST(FolderPath, MatchesEachMissingComponentWithoutRegardToCase) {
    TempFolder folder;
    folder.write("Data/Images/Way.png", "way");
    folder.write("Data/Pair.TXT", "upper");
    folder.write("Data/pair.txt", "lower");
    std::filesystem::create_symlink("nowhere.png", folder.path() / "Data/Gone.png");
    const FolderLookUp lookUps[] = {
            {"Data/Images/Way.png", "Data/Images/Way.png"},
            {"data/IMAGES/way.PNG", "Data/Images/Way.png"},
            {"Data\\images\\WAY.png", "Data/Images/Way.png"},
            {"Data//images/way.png", "Data/Images/Way.png"},
            // The smallest of the names that match wins.
            {"data/PAIR.txt", "Data/Pair.TXT"},
            {"Data/pair.txt", "Data/pair.txt"},
            // "." and ".." are kept as they are.
            {"data/../DATA/./images/way.png", "Data/../Data/./Images/Way.png"},
            {"Data/Images/missing.png", std::nullopt},
            {"Missing/way.png", std::nullopt},
            {"data/pair.TXT/way.png", std::nullopt},
            // A link that leads nowhere is no file to read, in any case.
            {"Data/Gone.png", std::nullopt},
            {"data/gone.PNG", std::nullopt},
    };
    const std::string root = folder.path().string() + "/";
    for (const FolderLookUp& lookUp : lookUps) {
        SCOPED_TRACE(lookUp.path);
        const std::optional<std::string> expected =
                lookUp.found ? std::optional<std::string>(root + *lookUp.found) : std::nullopt;
        EXPECT_EQ(archive::findForReading(root + lookUp.path), expected);
        // With the status of what was found.
        struct stat status {};
        EXPECT_EQ(archive::findForReading(root + lookUp.path, status), expected);
        struct stat direct {};
        if (expected && stat(expected->c_str(), &direct) == 0) {
            EXPECT_EQ(status.st_ino, direct.st_ino);
            EXPECT_EQ(status.st_size, direct.st_size);
        }
    }
}

// A folder changed just now is walked again at every look-up: a change within the same tick of
// the file system's clock would not show in its times.
TEST(FolderPath, RecentChangesAreSeenAtOnce) {
    TempFolder folder;
    folder.write("Box/One.txt", "1");
    const std::string box = folder.file("box");
    EXPECT_EQ(archive::findForReading(box + "/ONE.TXT"), folder.file("Box/One.txt"));
    folder.write("Box/Two.txt", "2");
    EXPECT_EQ(archive::findForReading(box + "/two.TXT"), folder.file("Box/Two.txt"));
    std::filesystem::remove(folder.file("Box/One.txt"));
    EXPECT_EQ(archive::findForReading(box + "/one.txt"), std::nullopt);
    std::filesystem::rename(folder.file("Box"), folder.file("Crate"));
    EXPECT_EQ(archive::findForReading(folder.file("CRATE/TWO.TXT")), folder.file("Crate/Two.txt"));
}

// Once the folder's times lie a tick of the file system's clock back, its listing serves every
// look-up until the folder changes, even when its modification time is put back afterwards.
TEST(FolderPath, SettledListingsServeUntilTheFolderChanges) {
    TempFolder folder;
    folder.write("Old/A.txt", "a");
    const int64_t tick = platform::fileTimeResolutionNanoseconds(folder.file("Old"));
    std::this_thread::sleep_for(std::chrono::nanoseconds(tick) + std::chrono::milliseconds(100));
    const std::string old = folder.file("old");
    EXPECT_EQ(archive::findForReading(old + "/a.TXT"), folder.file("Old/A.txt"));
    const uint64_t walked = walks();
    EXPECT_EQ(archive::findForReading(old + "/A.TXT"), folder.file("Old/A.txt"));
    EXPECT_EQ(archive::findForReading(old + "/b.txt"), std::nullopt);
    EXPECT_EQ(walks(), walked);

    struct stat before {};
    ASSERT_EQ(stat(folder.file("Old").c_str(), &before), 0);
    folder.write("Old/B.txt", "b");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.file("Old").c_str(), times, 0), 0);
    EXPECT_EQ(archive::findForReading(old + "/b.txt"), folder.file("Old/B.txt"));
    EXPECT_EQ(walks(), walked + 1);
}
