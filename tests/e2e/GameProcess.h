#pragma once

// End-to-end runs of the real game: the vellmarsh executable on a temporary copy of the program
// folder, on the X display of the test ($DISPLAY). Tests that use it belong to suites named
// "...Display", which ctest runs each on its own Xvfb server (1280 x 1024) and in its own network
// namespace (tests/support/run-test), with no other test beside them.
//
//     e2e::GameInstall install;                        // program folder copy + empty home folder
//     e2e::GameProcess game(install, {"record"});         // ./vellmarsh record
//     ASSERT_TRUE(game.WaitForWindow()) << game.Output();
//     game.Click(512, 384);                            // left click, window coordinates (xdotool)
//     game.PressKey("F5");                             // a key pressed and let go (xdotool)
//     const auto shot = game.WaitForScreen([](const e2e::Screenshot& s) { return s.CountColours() > 1; });
//     EXPECT_EQ(game.Quit(), 0) << game.Output();      // asks the game to close, as closing the window does
//
// A game still running when the GameProcess goes (or when its time limit passes, or when the test
// process dies) is killed. Its standard output and error are kept (Output()); with GameOptions::traceFolders
// it runs under strace, which records the folders it lists and the paths it looks for in vain.
// The game allows one instance per user, through an abstract socket of the network namespace: a
// test keeps one GameProcess at a time (a second start waits until the first game has let go of
// the socket), and one run without a namespace of its own fails while a game started by hand
// (./play) runs.
// The game writes the resources it asks for in vain to a file of the scratch folder
// (MissingResources()). Needs xdotool, ImageMagick (import) and strace.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "e2e/GameInstall.h"
#include "e2e/Screenshot.h"

namespace e2e {

class WindowGrab;

struct GameOptions {
    // The game is killed when it runs longer, by the test's clock and by its own (a game held back
    // by a busy machine runs on until its own clock has gone on as long; GameDeadline).
    std::chrono::seconds limit{120};
    // Runs the game under strace (LeakSanitizer, which cannot run under ptrace, is off).
    bool traceFolders = false;
    // The game writes its log with times (VELLMARSH_LOG=stderr-timed), unless the test's
    // environment or the variables below give a setting of their own.
    bool timedLog = true;
    // Variables given to the game ("NAME=value"), over the test's own.
    std::vector<std::string> environment;
};

// A line of the game's timed log: the milliseconds since the game's process started, and the text.
struct LogLine {
    double ms = 0;
    std::string text;
};

// What the log says once the first frame that shows an update is on the screen: the game takes
// presses from then on (a click before may go unseen).
constexpr const char* kFirstUpdatedFrame = "Start: first frame after an update presented";

// How long a wait for what the game does may last: only a game that hangs takes this long, however
// busy the machine.
constexpr std::chrono::seconds kHangCeiling{90};

class GameProcess {
public:
    // Starts the game in the install's program folder with the command line's words ({"record"}
    // records, {"play", "3"} replays recording 03), with HOME and XDG_DATA_HOME on the install's
    // home folder and the dummy audio driver.
    explicit GameProcess(const GameInstall& install, const std::vector<std::string>& arguments = {},
                         const GameOptions& options = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Waits until the game has mapped its window; false when it ended first or limit passed (a
    // game under strace and AddressSanitizer, beside other display tests, may take a minute).
    bool WaitForWindow(std::chrono::milliseconds limit = std::chrono::seconds(120));
    // The X window id (decimal) found by WaitForWindow.
    const std::string& window() const { return windowId; }
    // The window's title (UTF-8), as the X server has it.
    std::string WindowTitle() const;

    // The game's window as the X server has it now, read over a connection of the test's own
    // (WindowGrab): a few milliseconds, where ImageMagick's import takes seconds on a busy machine.
    std::optional<Screenshot> TakeScreenshot() const;
    // Takes screenshots until one passes the check or the limit of the game's own clock passes
    // (GameDeadline); the last one taken.
    std::optional<Screenshot> WaitForScreen(const std::function<bool(const Screenshot&)>& check,
                                            std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
    // Moves the pointer to a point of the window and clicks the left button there. With the timed
    // log, returns once the game has taken the click and presented a frame after an update
    // (InputTrace), or has ended; false when neither came within kHangCeiling.
    bool Click(int32_t x, int32_t y) const;
    bool MovePointer(int32_t x, int32_t y) const;
    // MovePointer, and with the timed log a wait until the game has presented a frame after an
    // update that saw the motion: what lies under the pointer is found in the updates. The wait
    // ends after kPointerSettled at the most, since a pointer already there makes no motion.
    bool MovePointerAndWait(int32_t x, int32_t y) const;
    static constexpr std::chrono::seconds kPointerSettled{30};
    // Presses a key (an X key name: "F5", "KP_Subtract") and lets it go about 100 ms later, so
    // that several of the game's updates see it held. With the timed log the key is held until the
    // game has taken the press and presented a frame after an update, which has seen it held, and
    // the call returns once the release is taken as well (or the game has ended).
    bool PressKey(const std::string& key) const;
    // The characters typed one after another with real key presses (xdotool), a pause between.
    bool TypeText(const std::string& text) const;

    // Asks the game to close (SIGTERM, which the game takes as the window's close) and waits for
    // it: its exit status (128 + the signal when a signal ended it); -1 when it had to be killed.
    int Quit(std::chrono::milliseconds limit = std::chrono::seconds(60));
    // Waits for the game to end by itself; its exit status, -1 when limit passed (it runs on).
    int WaitForExit(std::chrono::milliseconds limit);
    bool IsRunning() const;

    // What the game wrote to its standard output and error.
    std::string Output() const;
    // Whether the game writes its log with times (GameOptions::timedLog).
    bool HasTimedLog() const { return timedLog; }
    // The lines of the timed log so far, in order.
    std::vector<LogLine> Log() const;
    // The last lines of the log, one a line with its time, for a failure's report.
    std::string LogEnd() const;
    // Waits until the timed log holds, past its first lines (from), a line containing each text in
    // turn: the number of lines up to the last one found; none when the game ended first or the
    // ceiling passed.
    std::optional<size_t> WaitForLog(const std::vector<std::string>& texts, size_t from = 0,
                                     std::chrono::milliseconds ceiling = kHangCeiling) const;
    // Now on the clock of the timed log: milliseconds since the game's process started, as the kernel
    // keeps its start; none once the game has ended.
    std::optional<double> LogClock() const;
    // The game's own clock as its log last gave it: the count of updates (10 ms each) at the last
    // line that says one ("... at update 812"), which the game writes at least once a second of it
    // ("Clock: at update 800"); none before such a line.
    std::optional<uint32_t> GameClock() const;
    static constexpr int32_t kClockLineMs = 1000;
    // Waits until at least that much of the game's own clock has gone by (GameDeadline).
    void WaitForGameTime(std::chrono::milliseconds time) const;
    // With traceFolders, once the game has ended: the folders it listed and the paths it looked
    // up that do not exist, absolute, in the order of the trace.
    std::vector<std::string> ListedFolders() const;
    std::vector<std::string> MissingPaths() const;
    // The resources the game asked for by name and did not find so far ("<kind> <name>", in the
    // order asked), but those it probes by design (IsProbedByDesign): an end-to-end run ends with
    // none. A game that wrote no list at all gives an entry saying so.
    std::vector<std::string> MissingResources() const;

private:
    void Reap(int waitStatus);
    pid_t GamePid() const;
    void Watch(std::chrono::seconds limit);

    const std::string outputPath;
    const std::string tracePath;
    const std::string missingResourcesPath;
    // Waits for the lines after an input sent when the log had lines (from): that the game took
    // it and presented a frame after an update. True also when the game has ended.
    bool InputTaken(const std::string& input, size_t from) const;

    bool timedLog = false;
    pid_t child = -1;            // the game, or strace running it
    mutable pid_t gamePid = -1;  // the game itself
    std::string windowId;
    // Made at the first screenshot of the window.
    mutable std::unique_ptr<WindowGrab> grab;

    mutable std::mutex lock;
    mutable std::condition_variable ended;
    mutable bool exited = false;
    mutable int exitStatus = -1;
    std::thread watchdog;
};

// A time limit on the game's own clock, for the waits of a test: it has passed once the game's log
// says its clock has gone on by the limit since the deadline was set (a line comes once a second of
// it), or once the game has ended. A game whose clock stands still for kHangCeiling of the test's
// clock (it hangs) passes it too, and so does any game once the test's clock has gone on by
// kSlowGameFactor times the limit and kHangCeiling. A machine busy with other work holds the game back and the
// deadline with it. For a game without the timed log, the test's clock counts.
class GameDeadline {
public:
    static constexpr int32_t kSlowGameFactor = 10;
    GameDeadline(const GameProcess& game, std::chrono::milliseconds limit);
    bool Passed() const;

private:
    const GameProcess& game;
    const std::chrono::milliseconds limit;
    const std::chrono::steady_clock::time_point set;
    const std::optional<uint32_t> start;
    mutable std::optional<uint32_t> lastSeen;
    mutable std::chrono::steady_clock::time_point lastMoved;
};

}  // namespace e2e
