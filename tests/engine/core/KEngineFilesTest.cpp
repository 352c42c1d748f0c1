/*
 * Tests how KEngineFiles finds and reads files across added archives and the plain folder behind
 * them. The fixture puts shared.txt in a zip, a tar and the folder with different text in each, so
 * the text read tells which source answered. Two helpers read by the two routes, loading whole or
 * opening, reading and closing, and both give an optional that can be held against the same
 * expected value. The set of archives lives on between the static calls, so the fixture pairs its
 * temporary folder with a FileRegistryScope, and tests that need archives add them first.
 */
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/KResourceFile.h"
#include "support/ArchiveFixtures.h"
#include "support/CapturingLogSink.h"
#include "support/FileRegistryScope.h"
#include "support/TempFolder.h"

namespace {

// Loads the file in one call. The string is built from the reported size, so zero bytes in the
// data do not cut it short.
std::optional<std::string> load(const std::string& path) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!KEngineFiles::loadFile(path, data, size)) {
        return std::nullopt;
    }
    // The buffer from loadFile belongs to the caller and is released as an array, even if building
    // the string throws.
    const std::unique_ptr<uint8_t[]> owned(data);
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Reads the same content through an open file. A refused open must leave the pointer null, which
// is checked before giving nothing.
std::optional<std::string> readOpened(const std::string& path) {
    KResourceFile* file = nullptr;
    if (KEngineFiles::openFile(path, file) != 0) {
        EXPECT_EQ(file, nullptr);
        return std::nullopt;
    }
    // The size comes from a second look-up by path, not from the open file, so the result is right
    // only if both look-ups settle on the same source.
    KResourceInfo info;
    EXPECT_TRUE(KEngineFiles::getFileInfo(path, info));
    std::string bytes(info.size, '\0');
    EXPECT_EQ(file->read(bytes.data(), info.size), 0);
    KEngineFiles::closeFile(file);
    EXPECT_EQ(file, nullptr);
    return bytes;
}

fixtures::ZipEntry zipEntry(std::string name, std::string data) {
    fixtures::ZipEntry entry;
    entry.name = std::move(name);
    entry.data = std::move(data);
    return entry;
}

// A data folder holding a zip and a tar archive and some plain files.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() : scope(folder.path().string()) {}

    // images/a.png is only in the zip, tar-only.txt only in the tar, and Way.png only in the
    // folder, under mixed-case names that the look-ups spell differently.
    void SetUp() override {
        ASSERT_TRUE(fixtures::writeZip(folder.file("first.zip"),
                                       {zipEntry("shared.txt", "from the zip"), zipEntry("images/a.png", "zip png")}));
        folder.write("second.tar",
                     fixtures::tarFile("shared.txt", "from the tar") + fixtures::tarFile("tar-only.txt", "tar only"));
        folder.write("shared.txt", "from the folder");
        folder.write("Images/HUD/Way.png", "way png");
    }

    // The order matters: the zip goes in first and so wins for shared.txt. A failing ASSERT here
    // leaves this helper but not the test that called it.
    void addBoth() {
        ASSERT_EQ(KEngineFiles::addArchive(folder.file("first.zip"), 0, nullptr), 0);
        ASSERT_EQ(KEngineFiles::addArchive(folder.file("second.tar"), 0, nullptr), 0);
        ASSERT_EQ(KEngineFiles::getArchiveCount(), 2);
    }

    std::string inData(const std::string& name) const { return folder.file(name); }

    // Must stay declared before scope: members are built in this order, and scope's initialiser
    // reads the folder's path. Destruction runs the other way, so the folder outlives the scope.
    TempFolder folder;
    FileRegistryScope scope;
};

// Runs the call on a thread of its own. A call still waiting after two seconds (for a writer to
// open the pipe) counts as stuck, and is set free by writers opening and closing the pipe.
template <class Call>
bool finishesWithoutAWriter(const std::string& pipe, Call call) {
    // A future from std::async waits for its thread when destroyed, so a stuck call has to be
    // freed before this function can return.
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) {
        done.get();
        return true;
    }
    // Repeated because the call may open the pipe more than once. With O_NONBLOCK, opening for
    // writing fails at once while nobody reads, so this loop cannot get stuck itself; closing the
    // writer gives the reader its end of file.
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    done.get();
    return false;
}

// A path and the content expected from it; no data means that both ways of reading must fail.
struct RegistryLookUp {
    std::string path;
    std::optional<std::string> data;
};

}  // namespace

TEST_F(RegistryTest, AsksTheArchivesOldestFirstThenTheFolder) {
    addBoth();
    const std::string data = folder.path().string();
    std::string upperData = data;
    // The data path is matched without regard to case, and the look-up built from this also puts
    // ':' in place of the separator after it.
    for (char& c : upperData) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string backslashed = data + "\\images\\a.png";
    // Full paths below the data folder are tried in the archives as well: data + "/shared.txt"
    // gives the zip's text although the folder has a file of that name. The name of 5000
    // characters is longer than Linux allows and must count as not found.
    const RegistryLookUp lookUps[] = {
            {"shared.txt", "from the zip"},
            {"tar-only.txt", "tar only"},
            {"images/a.png", "zip png"},
            {"images\\a.png", "zip png"},
            {data + "/images/a.png", "zip png"},
            {backslashed, "zip png"},
            {upperData + ":images/a.png", "zip png"},
            {data + "/shared.txt", "from the zip"},
            // Not in any archive: the folder, with '\' separators and any letter case.
            {data + "/Images/HUD/Way.png", "way png"},
            {data + "\\images\\hud\\WAY.PNG", "way png"},
            {data + "/images/hud/missing.png", std::nullopt},
            {"nowhere.txt", std::nullopt},
            {data + "/" + std::string(5000, 'x'), std::nullopt},
    };
    for (const RegistryLookUp& lookUp : lookUps) {
        SCOPED_TRACE(lookUp.path);
        EXPECT_EQ(load(lookUp.path), lookUp.data);
        EXPECT_EQ(readOpened(lookUp.path), lookUp.data);
    }
}

TEST_F(RegistryTest, WithoutArchivesTheFolderAnswers) {
    // The folder answers below although the count is 0, so the count covers added archives and
    // leaves the folder out.
    EXPECT_EQ(KEngineFiles::getArchiveCount(), 0);
    EXPECT_EQ(load(inData("shared.txt")), "from the folder");
    EXPECT_EQ(load("shared.txt"), std::nullopt);  // relative to the working folder, not the data path
    KResourceInfo info;
    // Information is given for a folder too, while loading or opening one is refused further down.
    ASSERT_TRUE(KEngineFiles::getFileInfo(inData("images/hud"), info));
    EXPECT_TRUE(info.isFolder);
    EXPECT_FALSE(info.inArchive);
    ASSERT_TRUE(KEngineFiles::getFileInfo(inData("IMAGES\\Hud\\way.png"), info));
    EXPECT_FALSE(info.isFolder);
    // "way png" has 7 characters.
    EXPECT_EQ(info.size, 7u);
    EXPECT_GT(info.modificationTime, 0);
    // Folders are not files.
    EXPECT_EQ(load(inData("Images")), std::nullopt);
    EXPECT_EQ(readOpened(inData("Images")), std::nullopt);
}

TEST_F(RegistryTest, ArchiveInfoComesFromTheFirstArchiveThatHoldsThePath) {
    addBoth();
    KResourceInfo info;
    ASSERT_TRUE(KEngineFiles::getFileInfo("tar-only.txt", info));
    EXPECT_TRUE(info.inArchive);
    EXPECT_EQ(info.size, 8u);
    ASSERT_TRUE(KEngineFiles::getFileInfo("shared.txt", info));
    // The length of "from the zip"; the folder's own copy would give 15.
    EXPECT_EQ(info.size, 12u);
}

TEST_F(RegistryTest, AddingArchives) {
    CapturingLogSink log;
    // 1004 is returned with or without the optional flag; the flag only keeps the log line away.
    EXPECT_EQ(KEngineFiles::addArchive(folder.file("missing.pak"), 0, nullptr), 1004);
    EXPECT_TRUE(log.contains("Resource: missing archive '" + folder.file("missing.pak") + "'"));
    // Emptied so that the check after the next call sees only what that call logged.
    log.clear();
    EXPECT_EQ(KEngineFiles::addArchive(folder.file("missing.pak"), KEngineFiles::kOptionalArchive, nullptr), 1004);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(KEngineFiles::getArchiveCount(), 0);
    // Any file that opens is taken as a tar archive, usually without entries.
    EXPECT_EQ(KEngineFiles::addArchive(folder.file("shared.txt"), 0, nullptr), 0);
    EXPECT_EQ(KEngineFiles::getArchiveCount(), 1);
    EXPECT_TRUE(log.contains("Resource: added archive '" + folder.file("shared.txt") + "' with 0 entries"));
    // The archive path itself is found without regard to case.
    EXPECT_EQ(KEngineFiles::addArchive(folder.file("FIRST.ZIP"), 0, nullptr), 0);
    // The archive without entries was added earlier and is asked first, but it does not hide what
    // the zip holds.
    EXPECT_EQ(load("images/a.png"), "zip png");
}

// Opening a pipe for reading normally blocks until a writer comes. The calls run through
// finishesWithoutAWriter so that such a wait shows up as a failed expectation and not as a hanging
// test.
TEST_F(RegistryTest, NamedPipesAreRefusedWithoutWaiting) {
    const std::string pipe = inData("pipe.bin");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(finishesWithoutAWriter(pipe, [&] { EXPECT_EQ(load(pipe), std::nullopt); }));
    EXPECT_TRUE(finishesWithoutAWriter(pipe, [&] { EXPECT_EQ(readOpened(pipe), std::nullopt); }));
    EXPECT_TRUE(finishesWithoutAWriter(pipe, [&] { EXPECT_EQ(KEngineFiles::addArchive(pipe, 0, nullptr), 1004); }));
    EXPECT_EQ(KEngineFiles::getArchiveCount(), 0);
    KResourceInfo info;
    ASSERT_TRUE(KEngineFiles::getFileInfo(pipe, info)) << "it is there, it just cannot be read";
    EXPECT_FALSE(info.isFolder);
}

TEST_F(RegistryTest, ClosingEverything) {
    addBoth();
    KResourceFile* file = nullptr;
    ASSERT_EQ(KEngineFiles::openFile("tar-only.txt", file), 0);
    KEngineFiles::closeAllArchives();
    EXPECT_EQ(KEngineFiles::getArchiveCount(), 0);
    char byte = 0;
    // The open file object outlives its archive: reading from it now gives error 1000, and it
    // still has to be closed by its holder.
    EXPECT_EQ(file->read(&byte, 1), 1000);
    KEngineFiles::closeFile(file);
    // The first call has set the pointer to null, so this one checks that closing null does no
    // harm.
    KEngineFiles::closeFile(file);
    EXPECT_EQ(file, nullptr);
    // Without the folder archive nothing is found; the start step makes it again.
    EXPECT_EQ(load(inData("shared.txt")), std::nullopt);
    // 1003 is what openFile gives for a path that is not found.
    EXPECT_EQ(KEngineFiles::openFile(inData("shared.txt"), file), 1003);
    KEngineFiles::createFolderArchive();
    EXPECT_EQ(load(inData("shared.txt")), "from the folder");
}

TEST_F(RegistryTest, ArchivesMadeByTheStandardTools) {
    // 7 + 120 + 4 = 131 characters, more than the 100 that a tar header's name field holds, so GNU
    // tar has to store the name in an extra record.
    const std::string longName = "folder/" + std::string(120, 'l') + ".txt";
    folder.write("tool-input/" + longName, "made by tar");
    folder.write("tool-input/sealed.txt", "made by zip");
    const std::string input = folder.file("tool-input");
    const std::string tarCommand =
            "tar --format=gnu -C '" + input + "' -cf '" + folder.file("tool.tar") + "' '" + longName + "' 2>/dev/null";
    const std::string zipCommand =
            "cd '" + input + "' && zip -q -P 'open sesame' '" + folder.file("tool.zip") + "' sealed.txt 2>/dev/null";
    // A machine without tar or zip fails here, since the shell's exit status is then not 0.
    ASSERT_EQ(std::system(tarCommand.c_str()), 0);
    ASSERT_EQ(std::system(zipCommand.c_str()), 0);
    // With the input gone, the content read below can come only from the archives.
    std::filesystem::remove_all(input);

    // The password is handed over once, when the archive is added; the reads below do not mention
    // it.
    ASSERT_EQ(KEngineFiles::addArchive(folder.file("tool.zip"), 0, "open sesame"), 0);
    ASSERT_EQ(KEngineFiles::addArchive(folder.file("tool.tar"), 0, nullptr), 0);
    EXPECT_EQ(load(longName), "made by tar");
    EXPECT_EQ(readOpened(longName), "made by tar");
    EXPECT_EQ(load("sealed.txt"), "made by zip");
    EXPECT_EQ(readOpened("SEALED.TXT"), "made by zip");
}

TEST(KEngineFiles, AnEncryptedZipWithoutItsPasswordGivesNothing) {
    TempFolder folder;
    FileRegistryScope scope(folder.path().string());
    folder.write("in/sealed.txt", "made by zip");
    const std::string command =
            "cd '" + folder.file("in") + "' && zip -q -P secret '" + folder.file("a.zip") + "' sealed.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Adding succeeds without the password because this kind of zip encryption covers the entries'
    // data and leaves their names readable; the failure comes only on reading.
    ASSERT_EQ(KEngineFiles::addArchive(folder.file("a.zip"), 0, nullptr), 0);
    EXPECT_EQ(load("sealed.txt"), std::nullopt);
}

TEST(KEngineFiles, TheStartChainMakesTheFolderArchive) {
    TempFolder folder;
    const std::string path = folder.write("plain.txt", "plain");
    // No FileRegistryScope is set up here, so the load below depends on initialize having made the
    // folder archive.
    KEngineSystem::initialize();
    EXPECT_EQ(load(path), "plain");
}
