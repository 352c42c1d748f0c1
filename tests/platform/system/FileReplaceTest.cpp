/*
 * Runs replaceFile and moveAside against real files in a temporary folder and checks the resulting
 * contents, names, permission bits and links. The tests go through a small string adaptor, then
 * list the folder, so a temporary file left behind shows up as an extra name. Two tests fork: one
 * child is killed by a resource limit in the middle of a write, and four others write the same
 * target at once. Children report only through their wait status and leave with _exit, so they
 * never carry on with the parent's test.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/FileReplace.h"
#include "support/ArchiveFixtures.h"
#include "support/TempFolder.h"

using platform::replaceFile;

namespace {

// Passes the string's own size rather than relying on a terminator, so zero bytes inside it would
// be written too.
bool replaceWith(const std::string& target, const std::string& bytes) {
    return replaceFile(target, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no set order, so sorting is what lets callers
    // compare with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t permissionsOf(const std::string& path) {
    // Zeroed first because EXPECT_EQ does not stop the function: after a failed stat the result is
    // 0, not stack garbage.
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    // Drops the file type and the set-id and sticky bits, which leaves a value comparable with
    // what chmod was given.
    return status.st_mode & 0777;
}

// A writer killed by the file-size limit in the middle of writing the bytes.
void killedWhileWriting(const std::string& target, size_t size) {
    // The limit has to be set in a child: it cannot be raised again by an ordinary user, and the
    // signal ends the whole process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past 4096 bytes raises SIGXFSZ, which kills by default. The size passed in must
        // be well above that, or the child reaches _exit and the WIFSIGNALED check fails.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<uint8_t> bytes(size, 'x');
        replaceFile(target, bytes.data(), bytes.size());
        // Skips exit handlers and stream flushing, so output buffered before the fork is not
        // printed twice.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
}

}  // namespace

// The lengths close in on 255 bytes, the usual limit for one name. A temporary name made by adding
// to the target's name would break near it: 250 characters and a suffix of 8 make 258.
TEST(FileReplace, NamesAsLongAsTheFolderTakesCanBeWritten) {
    TempFolder folder;
    for (const size_t length : {size_t{1}, size_t{200}, size_t{240}, size_t{250}, size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string target = folder.file(std::string(length, 'n'));
        ASSERT_TRUE(replaceWith(target, "first"));
        // The first write creates the file and this one replaces it, so both paths run at each
        // length.
        ASSERT_TRUE(replaceWith(target, "second"));
        EXPECT_EQ(fixtures::readBytes(target), "second");
    }
    // Five lengths give five different names, so a sixth entry could only be a leftover.
    EXPECT_EQ(namesIn(folder.path()).size(), 5u) << "no temporary file is left";
    EXPECT_FALSE(replaceWith(folder.file(std::string(256, 'n')), "too long"));
}

TEST(FileReplace, TheNewFileKeepsTheOldPermissionBits) {
    TempFolder folder;
    // 0444 has no write bit even for the owner, so replacing must not depend on write permission
    // for the old file.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}, mode_t{0444}}) {
        SCOPED_TRACE(mode);
        // The number in the name is decimal: mode 0600 gives "kept-384". It only keeps the four
        // targets apart.
        const std::string target = folder.write("kept-" + std::to_string(mode), "old");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        ASSERT_TRUE(replaceWith(target, "new"));
        EXPECT_EQ(permissionsOf(target), mode);
        EXPECT_EQ(fixtures::readBytes(target), "new");
    }
    // The mask can be read only by setting one, so a passing value goes in and the old mask is put
    // straight back.
    const mode_t mask = umask(022);
    umask(mask);
    const std::string fresh = folder.file("fresh");
    ASSERT_TRUE(replaceWith(fresh, "new"));
    // With a mask of 022 this expects 0644. Temporary files are often made as 0600, and that must
    // not show through on a new target.
    EXPECT_EQ(permissionsOf(fresh), 0666 & ~mask) << "a new file gets the usual mode";
}

TEST(FileReplace, ALinkIsFollowedAndStays) {
    TempFolder folder;
    const std::string real = folder.write("data/real.bin", "old");
    std::filesystem::create_directories(folder.file("links"));
    const std::string link = folder.file("links/link.bin");
    // A relative link is resolved from the folder that holds it, here links, and not from the
    // working folder.
    std::filesystem::create_symlink("../data/real.bin", link);
    const std::string chained = folder.file("chained.bin");
    // Makes two hops, chained.bin to links/link.bin to ../data/real.bin. The second must be
    // resolved from links, although the write starts from a link in another folder.
    std::filesystem::create_symlink(link, chained);

    ASSERT_TRUE(replaceWith(link, "through the link"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(fixtures::readBytes(real), "through the link");
    ASSERT_TRUE(replaceWith(chained, "through two links"));
    EXPECT_TRUE(std::filesystem::is_symlink(chained));
    EXPECT_EQ(fixtures::readBytes(real), "through two links");
    EXPECT_EQ(namesIn(folder.file("links")), std::vector<std::string>{"link.bin"}) << "the temporary file is beside "
                                                                                      "the real file";
    EXPECT_EQ(namesIn(folder.file("data")), std::vector<std::string>{"real.bin"});

    // A link to a file not there yet makes that file; a loop of links fails.
    const std::string dangling = folder.file("dangling.bin");
    // The data folder exists already, so only the last part of the link's target is missing.
    std::filesystem::create_symlink("data/made.bin", dangling);
    ASSERT_TRUE(replaceWith(dangling, "made"));
    EXPECT_EQ(fixtures::readBytes(folder.file("data/made.bin")), "made");
    std::filesystem::create_symlink("loop-b", folder.file("loop-a"));
    std::filesystem::create_symlink("loop-a", folder.file("loop-b"));
    EXPECT_FALSE(replaceWith(folder.file("loop-a"), "never"));
}

TEST(FileReplace, AKilledWriterLeavesOneLeftoverThatTheNextWriteReplaces) {
    TempFolder folder;
    const std::string target = folder.write("save.bin", "old");
    // Three crashes in a row tell a reused temporary name from a fresh one each time, which would
    // leave three leftovers.
    for (int crash = 0; crash < 3; ++crash) {
        // 1 MiB is 256 times the limit set in the child, so the kill comes long before the bytes
        // are complete.
        killedWhileWriting(target, 1 << 20);
    }
    // The old bytes survive only if the target is not touched until the new ones are complete.
    EXPECT_EQ(fixtures::readBytes(target), "old");
    // Two names are the target and one leftover; having no leftover passes as well.
    EXPECT_LE(namesIn(folder.path()).size(), 2u) << "repeated crashes leave one leftover at most";
    ASSERT_TRUE(replaceWith(target, "new"));
    EXPECT_EQ(fixtures::readBytes(target), "new");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"save.bin"});
}

TEST(FileReplace, WritersOfOneTargetTakeTurns) {
    TempFolder folder;
    const std::string target = folder.file("shared.bin");
    std::vector<pid_t> children;
    for (int writer = 0; writer < 4; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each writer fills 64 KiB with its own letter, 'a' to 'd', so a mixture of two
            // writers can be seen in the result.
            const std::string bytes(1 << 16, static_cast<char>('a' + writer));
            bool written = true;
            for (int round = 0; round < 20; ++round) {
                // The call stands before the && so that a failed round does not short-circuit the
                // later writes.
                written = replaceWith(target, bytes) && written;
            }
            _exit(written ? 0 : 1);
        }
        children.push_back(child);
    }
    // All the writers must have ended before the file and the folder are looked at, or a temporary
    // file still in use would count as a leftover.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string result = fixtures::readBytes(target);
    // Has to stop the test on failure, because front() below needs a string that is not empty.
    ASSERT_EQ(result.size(), size_t{1} << 16);
    EXPECT_EQ(result.find_first_not_of(result.front()), std::string::npos) << "one writer's bytes, whole";
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"shared.bin"});
}

// A file moved aside takes the first free name and never replaces a file that holds one; through
// a symbolic link, the file that a write would replace is the one that moves.
TEST(FileReplace, MovingAsideTakesTheFirstFreeNameAndReplacesNothing) {
    TempFolder folder;
    const std::string target = folder.file("profiles.xml");
    // Occupies the second name in the sequence, so the moves must go .damaged, then .damaged.2,
    // then .damaged.3.
    folder.write("profiles.xml.damaged.1", "taken");
    const std::vector<std::pair<std::string, std::string>> expected = {
            {"first", ".damaged"}, {"second", ".damaged.2"}, {"third", ".damaged.3"}};
    for (const auto& [bytes, suffix] : expected) {
        folder.write("profiles.xml", bytes);
        EXPECT_EQ(platform::moveAside(target, ".damaged"), target + suffix);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    // Read back only after all three moves, so a later move that overwrote an earlier file would
    // be noticed.
    for (const auto& [bytes, suffix] : expected) {
        EXPECT_EQ(fixtures::readBytes(target + suffix), bytes);
    }
    EXPECT_EQ(fixtures::readBytes(target + ".damaged.1"), "taken");
    EXPECT_EQ(platform::moveAside(target, ".damaged"), "") << "nothing there";

    // The last move left the target's name free, so a link can take it. The new name is formed
    // from the real file's path, not the link's.
    const std::string real = folder.write("data/real.xml", "linked");
    std::filesystem::create_symlink(real, target);
    EXPECT_EQ(platform::moveAside(target, ".damaged"), real + ".damaged");
    EXPECT_EQ(fixtures::readBytes(real + ".damaged"), "linked");
    // The link now points at nothing. is_symlink looks at the link itself, where exists would
    // follow it and say false.
    EXPECT_TRUE(std::filesystem::is_symlink(target));
}
