/*
 * Exercises KEngineSystem's data paths, waits, message boxes and folder functions. The wait tests
 * replace time with a ManualClock and count pumps on a FakeWindow, so their results are exact; one
 * test uses the real clock and measures itself against a plain sleeper. Message boxes are caught
 * by a recorder or read back from stderr, and file tests work inside a TempFolder. The data path,
 * current window, cursor and video driver variable are shared by the whole process, so a test that
 * changes them has to put them back, through a scope object or by hand.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <time.h>

#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineSystem.h"
#include "platform/system/Clock.h"
#include "support/FakeDesktop.h"
#include "support/FakeWindow.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

namespace {

// Saves the data path before replacing it and restores it in the destructor, which also runs when
// an ASSERT leaves the test early. DataPathIsTheExecutableFolder relies on this, because it
// expects the untouched default.
class DataPathScope {
public:
    explicit DataPathScope(std::string path) : previous(KEngineSystem::getDataPath()) {
        KEngineSystem::setDataPath(std::move(path));
    }
    ~DataPathScope() { KEngineSystem::setDataPath(previous); }

private:
    std::string previous;
};

}  // namespace

TEST(KEngineSystem, DataFilePaths) {
    const DataPathScope scope("/opt/game");
    // The cases pin three rules: backslashes become slashes, one leading slash, backslash or colon
    // is dropped, and a name with a drive letter is not placed under the data path. Only one
    // separator goes, so "//images/a.png" keeps its second slash, and "/C:/data/x.png" loses its
    // slash before the drive is recognised. Letter case is kept.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
            {"images/a.png", "/opt/game/images/a.png"},    {"/images/a.png", "/opt/game/images/a.png"},
            {"\\images\\a.png", "/opt/game/images/a.png"}, {":images/a.png", "/opt/game/images/a.png"},
            {"//images/a.png", "/opt/game//images/a.png"}, {"", "/opt/game/"},
            {"C:\\data\\x.png", "C:/data/x.png"},          {"/C:/data/x.png", "C:/data/x.png"},
            {"fonts\\Big.TXT", "/opt/game/fonts/Big.TXT"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KEngineSystem::getDataFilePath(c.name), c.expected) << c.name;
    }
}

TEST(KEngineSystem, OverLongDataFilePathIsRefusedNotCut) {
    const DataPathScope scope("/opt/game");
    // Empty works as the failure value because even an empty name gives "/opt/game/". The second
    // name makes 10 + 4000 = 4010 characters and must come back whole.
    EXPECT_EQ(KEngineSystem::getDataFilePath(std::string(5000, 'a')), "");
    const std::string fits(4000, 'b');
    EXPECT_EQ(KEngineSystem::getDataFilePath(fits), "/opt/game/" + fits);
}

TEST(KEngineSystem, DataPathIsTheExecutableFolder) {
    const std::string path = KEngineSystem::getDataPath();
    ASSERT_FALSE(path.empty());
    // getDataFilePath puts its own slash between folder and name, so the stored path has to end
    // without one. The ASSERT comes first because back() on an empty string is undefined.
    EXPECT_NE(path.back(), '/');
    EXPECT_TRUE(KEngineSystem::fileExists(path + "/engine_tests"));
}

TEST(KEngineSystem, OsDescriptionNamesTheKernel) {
    utsname name{};
    // The expected text is built from the same system call, so the test holds on any kernel and
    // machine type.
    ASSERT_EQ(uname(&name), 0);
    EXPECT_EQ(KEngineSystem::getOsDescription(),
              std::string(name.sysname) + " " + name.release + " (" + name.machine + ")");
}

TEST(KEngineSystem, WaitEndsWhenTheTimeHasPassed) {
    // Each reading moves this clock on by 1 ms, so time passes only because wait keeps reading it.
    // The start is taken at 0.
    ManualClock clock(1);
    FakeWindow window;
    const CurrentWindowScope current(&window);
    KEngineSystem::wait(5, true);
    // Readings at 1..5 ms each pump once; the fifth ends the wait.
    EXPECT_EQ(window.pumpCount, 5);
    window.pumpCount = 0;
    // The window is still current here, so the zero count comes from the flag alone.
    KEngineSystem::wait(5, false);
    EXPECT_EQ(window.pumpCount, 0);
}

TEST(KEngineSystem, WaitOfZeroOrLessPumpsOnce) {
    ManualClock clock(0);
    FakeWindow window;
    const CurrentWindowScope current(&window);
    // The clock stands still in this test, so a wait that needed time to pass would never return.
    // The pump comes before the check for the end, which is why a wait that is already over still
    // pumps once.
    for (const int32_t milliseconds : {0, -5}) {
        window.pumpCount = 0;
        const int32_t before = clock.readings();
        KEngineSystem::wait(milliseconds, true);
        EXPECT_EQ(window.pumpCount, 1) << milliseconds;
        EXPECT_EQ(clock.readings() - before, 2) << "the start and one reading";
    }
}

TEST(KEngineSystem, WaitEndsWhenTheClockGoesBackwards) {
    ManualClock clock(0);
    FakeWindow window;
    const CurrentWindowScope current(&window);
    // The start is 100, the reading 101 pumps once, and 90 lies before the one preceding it.
    // Without a check for this, the elapsed time would turn negative and the wait would run far
    // beyond its length.
    clock.script({100, 101, 90});
    KEngineSystem::wait(1000, true);
    EXPECT_EQ(window.pumpCount, 1) << "no pump on the backwards reading";
}

TEST(KEngineSystem, WaitWithoutWindowStillEnds) {
    ManualClock clock(2);
    const CurrentWindowScope current(nullptr);
    KEngineSystem::wait(10, true);
    // At 2 ms a reading, 10 ms take the start and five more readings. Asking for pumps with no
    // window must neither crash nor end the wait early.
    EXPECT_GE(clock.readings(), 6);
}

TEST(KEngineSystem, WaitSleepsUntilItsLastMillisecondAndSpinsOnlyThatOne) {
    ManualClock clock(0);
    clock.setStepMicroseconds(10);
    const CurrentWindowScope current(nullptr);
    KEngineSystem::wait(20, false);
    EXPECT_GE(clock.sleptMilliseconds(), 18) << "asleep until a millisecond before the end";
    // One spun millisecond takes 100 readings of 10 us, and the bound leaves ten for the start and
    // the sleeps. Spinning through all 20 ms would take about 2000.
    EXPECT_LE(clock.readings(), 110) << "readings every 10 us through one millisecond, not twenty";
    EXPECT_EQ(KEngineSystem::getMilliseconds(), 20) << "ended on the millisecond";
}

TEST(KEngineSystem, APumpingWaitPumpsAtLeastEveryMillisecondWhileItSleeps) {
    ManualClock clock(0);
    clock.setStepMicroseconds(100);
    FakeWindow window;
    const CurrentWindowScope current(&window);
    std::vector<int64_t> pumped;
    window.onPump = [&] {
        // Reading the clock here moves it on by 100 us as well. The limit of 1.3 ms between pumps
        // therefore leaves room for three readings beside the millisecond of sleep.
        pumped.push_back(platform::monotonicNanoseconds());
    };
    KEngineSystem::wait(10, true);
    EXPECT_GE(clock.sleptMilliseconds(), 7);
    ASSERT_GE(pumped.size(), 10u);
    for (size_t i = 1; i < pumped.size(); ++i) {
        // A millisecond of sleep plus the readings between two pumps.
        EXPECT_LE(pumped[i] - pumped[i - 1], 1'300'000) << "between pumps " << i - 1 << " and " << i;
    }
    EXPECT_GE(KEngineSystem::getMilliseconds(), 10);
}

// On the real clock: the waits end on their millisecond, late only by as much as the system wakes
// a plain sleeper late at the time (nothing on a quiet machine, more on a loaded one), and the
// thread sleeps through most of them instead of spinning.
TEST(KEngineSystem, WaitsOnTheRealClockEndOnTimeWithoutSpinning) {
    const CurrentWindowScope current(nullptr);
    constexpr int32_t kWaits = 10;
    constexpr int32_t kMilliseconds = 10;
    constexpr int64_t kMillisecond = 1'000'000;
    // This clock counts only the processor time of the calling thread: sleeping adds almost
    // nothing to it, spinning adds its full length.
    timespec cpuBefore{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
    int64_t waiting = 0;
    std::vector<int64_t> late;
    std::vector<int64_t> sleeperLate;
    for (int32_t i = 0; i < kWaits; ++i) {
        const int64_t before = platform::monotonicNanoseconds();
        const int32_t start = KEngineSystem::getMilliseconds();
        KEngineSystem::wait(kMilliseconds, false);
        const int32_t waited = KEngineSystem::getMilliseconds() - start;
        waiting += platform::monotonicNanoseconds() - before;
        ASSERT_GE(waited, kMilliseconds);
        // The wait counts from its own first reading, which may fall a millisecond after start.
        late.push_back(std::max(0, waited - kMilliseconds - 1));

        // A plain sleep of the same length follows each wait, so both are measured under much the
        // same load.
        const int64_t due = platform::monotonicNanoseconds() + kMilliseconds * kMillisecond;
        platform::sleepUntil(due);
        // Rounds up to whole milliseconds: waking 1 ns late counts as 1, waking exactly on time as
        // 0.
        sleeperLate.push_back((platform::monotonicNanoseconds() - due + kMillisecond - 1) / kMillisecond);
    }
    timespec cpuAfter{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    // The nanosecond difference can be negative when the seconds have moved on; adding it to the
    // seconds evens that out. The sleepers' small processor time is included, while waiting holds
    // the waits alone.
    const int64_t cpu = (cpuAfter.tv_sec - cpuBefore.tv_sec) * 1'000'000'000LL + (cpuAfter.tv_nsec - cpuBefore.tv_nsec);
    std::sort(late.begin(), late.end());
    std::sort(sleeperLate.begin(), sleeperLate.end());
    // Comparing the middle values of the sorted lists keeps a few badly delayed rounds from
    // deciding the result.
    EXPECT_LE(late[kWaits / 2], sleeperLate[kWaits / 2] + 1)
            << "the waits came late by " << ::testing::PrintToString(late) << " ms, a sleeper by "
            << ::testing::PrintToString(sleeperLate) << " ms";
    EXPECT_LT(cpu, waiting / 2) << "cpu " << cpu << " ns of " << waiting << " ns";
}

TEST(KEngineSystem, MillisecondsFollowTheClockAndWrapIn32Bits) {
    ManualClock clock(0);
    EXPECT_EQ(KEngineSystem::getMilliseconds(), 0);
    clock.advance(1234);
    EXPECT_EQ(KEngineSystem::getMilliseconds(), 1234);
    clock.advance(INT32_MAX);
    // The sum is 2147484881, which becomes -2147482415 in 32 bits. It is formed unsigned because
    // signed overflow is undefined.
    EXPECT_EQ(KEngineSystem::getMilliseconds(), static_cast<int32_t>(1234u + static_cast<uint32_t>(INT32_MAX)));
}

TEST(KEngineSystem, MessageBoxShowsTheCursorAndSuspendsFullScreen) {
    MessageBoxRecorder recorder;
    FakeWindow window;
    const CurrentWindowScope current(&window);
    KEngineInput::hideCursor();
    // Starts as true so that the test also fails if the callback never runs. The cursor must be
    // sampled while the box is open, since it is hidden again by the time showMessageBox returns.
    bool hiddenDuringBox = true;
    recorder.whileOpen = [&] {
        hiddenDuringBox = KEngineInput::isCursorHidden();
    };

    KEngineSystem::showMessageBox("Caption", "Something went wrong");

    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].first, "Caption");
    EXPECT_EQ(recorder.boxes[0].second, "Something went wrong");
    EXPECT_FALSE(hiddenDuringBox);
    EXPECT_TRUE(KEngineInput::isCursorHidden());
    EXPECT_EQ(window.suspendCount, 1);
    // Cursor visibility outlives the test, so it is put back for those that follow.
    KEngineInput::showCursor();
}

TEST(KEngineSystem, MessageBoxLeavesAVisibleCursorVisible) {
    MessageBoxRecorder recorder;
    KEngineInput::showCursor();
    // The counterpart of the test above: closing the box may hide the cursor only if it was hidden
    // before.
    KEngineSystem::showMessageBox("Caption", "Text");
    EXPECT_FALSE(KEngineInput::isCursorHidden());
    EXPECT_EQ(recorder.boxes.size(), 1u);
}

TEST(KEngineSystem, MessageBoxWithoutDisplayGoesToStderr) {
    const char* const previous = std::getenv("SDL_VIDEODRIVER");
    // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
    // previous is only compared with null, to tell an unset variable from an empty one.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    KEngineSystem::showMessageBox("Caption", "No display here");
    // An EXPECT, not an ASSERT, so that the variable is restored below even when the text differs.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: No display here\n");
    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

TEST(KEngineSystem, CreateFolderReportsOnlyNewFolders) {
    TempFolder temp;
    const std::string folder = temp.file("made");
    EXPECT_TRUE(KEngineSystem::createFolder(folder));
    EXPECT_FALSE(KEngineSystem::createFolder(folder)) << "an existing folder is not created";
    EXPECT_TRUE(KEngineSystem::fileExists(folder));
    // Only the last folder of a path is created; a missing parent makes the call fail.
    EXPECT_FALSE(KEngineSystem::createFolder(temp.file("missing/child")));

    std::u16string wide;
    for (const char c : temp.file("wide\xE9")) {
        // Going through unsigned char keeps byte 0xE9 as 0x00E9. A signed char would be extended
        // to 0xFFE9, which no longer fits one byte.
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(KEngineSystem::createFolderW(wide));
    EXPECT_TRUE(KEngineSystem::fileExists(temp.file("wide\xE9"))) << "the wide path reaches the system byte for byte";
    EXPECT_FALSE(KEngineSystem::createFolderW(wide + u"\u0416")) << "a unit above 255 cannot be narrowed";
}

TEST(KEngineSystem, FileExistsForFilesAndFoldersWithEitherSeparator) {
    TempFolder temp;
    temp.write("sub/a.txt", "x");
    EXPECT_TRUE(KEngineSystem::fileExists(temp.file("sub/a.txt")));
    // A backslash is an ordinary file name character on Linux, so this succeeds only because it is
    // turned into a slash first.
    EXPECT_TRUE(KEngineSystem::fileExists(temp.file("sub\\a.txt")));
    EXPECT_TRUE(KEngineSystem::fileExists(temp.file("sub")));
    EXPECT_FALSE(KEngineSystem::fileExists(temp.file("sub/b.txt")));
    EXPECT_FALSE(KEngineSystem::fileExists(""));
}

TEST(KEngineSystem, EnumerateFolderVisitsEveryEntryUntilTold) {
    TempFolder temp;
    temp.write("a.txt", "1");
    temp.write("b.txt", "2");
    temp.write("inner/c.txt", "3");

    struct Seen {
        std::vector<std::pair<std::string, bool>> entries;
        size_t stopAfter = 100;
    } seen;
    // The lambda captures nothing, so it can be passed as a plain function pointer and reaches its
    // results through the user pointer. Returning false ends the enumeration: with stopAfter 2
    // that happens on the second entry, which is still recorded.
    const auto collect = [](const char* name, bool isFolder, void* user) {
        auto* const target = static_cast<Seen*>(user);
        target->entries.emplace_back(name, isFolder);
        return target->entries.size() < target->stopAfter;
    };
    KEngineSystem::enumerateFolder(temp.path().c_str(), collect, &seen);
    // The system returns folder entries in no fixed order, so they are sorted before the
    // comparison.
    std::sort(seen.entries.begin(), seen.entries.end());
    // The folder's own "." and ".." are reported as folders, and inner/c.txt is absent because
    // subfolders are not entered.
    const std::vector<std::pair<std::string, bool>> expected = {
            {".", true}, {"..", true}, {"a.txt", false}, {"b.txt", false}, {"inner", true}};
    EXPECT_EQ(seen.entries, expected);

    seen.entries.clear();
    seen.stopAfter = 2;
    KEngineSystem::enumerateFolder(temp.path().c_str(), collect, &seen);
    EXPECT_EQ(seen.entries.size(), 2u);

    seen.entries.clear();
    // A null path, a null callback and a missing folder must each return without a visit. The list
    // was cleared first, so any entry would come from these calls.
    KEngineSystem::enumerateFolder(nullptr, collect, &seen);
    KEngineSystem::enumerateFolder(temp.path().c_str(), nullptr, &seen);
    KEngineSystem::enumerateFolder(temp.file("missing").c_str(), collect, &seen);
    EXPECT_TRUE(seen.entries.empty());
}
