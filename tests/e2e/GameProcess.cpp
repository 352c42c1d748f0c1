#include "e2e/GameProcess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e/ToolRun.h"
#include "e2e/WindowGrab.h"
#include "support/ArchiveFixtures.h"
#include "support/ProbedByDesign.h"

extern char** environ;

namespace e2e {

namespace {

constexpr std::chrono::milliseconds kPollStep{50};
constexpr const char* kTimedLog = "VELLMARSH_LOG=stderr-timed";
// What the game's log says once it has presented a frame after an update that followed input.
constexpr const char* kFrameAfterInput = "Frame: presented after input";

// Numbers the runs' output files.
std::atomic<int32_t> started{0};

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Whether the options give the variable ("NAME=value") a value of their own.
bool IsGiven(const std::string& variable, const GameOptions& options) {
    const std::string name = variable.substr(0, variable.find('=') + 1);
    return std::any_of(options.environment.begin(), options.environment.end(),
                       [&](const std::string& given) { return StartsWith(given, name); });
}

// The environment of the game: the test's, with the home folder, the per-user data root and the
// audio driver replaced, no video driver forced, and the options' variables.
std::vector<std::string> GameEnvironment(const GameInstall& install, const GameOptions& options) {
    std::vector<std::string> environment;
    std::string asanOptions;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (IsGiven(variable, options)) {
            continue;
        }
        if (StartsWith(variable, "ASAN_OPTIONS=")) {
            asanOptions = variable;
        } else if (!StartsWith(variable, "HOME=") && !StartsWith(variable, "XDG_DATA_HOME=") &&
                   !StartsWith(variable, "SDL_VIDEODRIVER=") && !StartsWith(variable, "SDL_AUDIODRIVER=")) {
            environment.push_back(variable);
        }
    }
    if (options.traceFolders) {
        asanOptions += asanOptions.empty() ? "ASAN_OPTIONS=detect_leaks=0" : ":detect_leaks=0";
    }
    if (!asanOptions.empty()) {
        environment.push_back(asanOptions);
    }
    if (options.timedLog && !IsGiven(kTimedLog, options) && std::getenv("VELLMARSH_LOG") == nullptr) {
        environment.emplace_back(kTimedLog);
    }
    environment.push_back("HOME=" + install.home().string());
    environment.push_back("XDG_DATA_HOME=" + (install.home() / ".local/share").string());
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The bytes of a file; none when it is not there (or no longer: a process's files in /proc).
std::string ReadIfThere(const std::string& path) {
    try {
        return fixtures::readBytes(path);
    } catch (const std::runtime_error&) {
        return std::string();
    }
}

// Whether a game of this user holds its single-instance socket (an abstract name, which the
// kernel lists with a leading '@').
bool InstanceSocketHeld() {
    const std::string prefix = "@vellmarsh-instance-" + std::to_string(getuid()) + "-";
    std::istringstream sockets(ReadIfThere("/proc/net/unix"));
    for (std::string line; std::getline(sockets, line);) {
        if (line.find(prefix) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Waits, at most limit, until no game of this user holds the instance socket in this test's
// network namespace: the game started before may have been reaped while the kernel still holds its
// socket, and a game started then would hand over to it and end at once.
void WaitForInstanceSocket(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (InstanceSocketHeld()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error("another copy of the game runs as this user");
        }
        std::this_thread::sleep_for(kPollStep * 4);
    }
}

// The path strace printed for a descriptor ("7</tmp/x/images>"), from the '<' at start.
std::string DescriptorPath(const std::string& line, size_t start) {
    const size_t open = line.find('<', start);
    const size_t close = open == std::string::npos ? open : line.find('>', open);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

}  // namespace

GameProcess::GameProcess(const GameInstall& install, const std::vector<std::string>& arguments,
                         const GameOptions& options)
    : outputPath((install.scratch() / ("game-" + std::to_string(++started) + ".log")).string()),
      tracePath(options.traceFolders ? outputPath + ".trace" : std::string()),
      missingResourcesPath(outputPath + ".missing") {
    std::vector<std::string> command;
    if (options.traceFolders) {
        // Only the calls traced stop the game (--seccomp-bpf): stopped at every call, a game on a
        // busy machine crawls.
        command = {"/usr/bin/strace",
                   "-f",
                   "--seccomp-bpf",
                   "-qq",
                   "-y",
                   "-e",
                   "trace=getdents64,openat,newfstatat,statx,access,faccessat2",
                   "-o",
                   tracePath};
    }
    command.push_back(install.executable().string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = GameEnvironment(install, options);
    environment.push_back("VELLMARSH_MISSING_RESOURCES=" + missingResourcesPath);
    timedLog = std::find(environment.begin(), environment.end(), kTimedLog) != environment.end();
    const std::vector<char*> argv = Pointers(command);
    const std::vector<char*> envp = Pointers(environment);
    const std::string folder = install.program().string();
    const pid_t parent = getpid();
    WaitForInstanceSocket(options.limit);

    child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot start the game");
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(126);
        }
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (output < 0 || dup2(output, STDOUT_FILENO) < 0 || dup2(output, STDERR_FILENO) < 0 ||
            chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (!options.traceFolders) {
        gamePid = child;
    }
    watchdog = std::thread(&GameProcess::Watch, this, options.limit);
}

GameProcess::~GameProcess() {
    {
        std::unique_lock<std::mutex> guard(lock);
        if (!exited) {
            if (gamePid > 0) {
                kill(gamePid, SIGKILL);
            }
            kill(child, SIGKILL);
            int waitStatus = 0;
            while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
            }
            exited = true;
            exitStatus = -1;
        }
    }
    ended.notify_all();
    watchdog.join();
}

void GameProcess::Watch(std::chrono::seconds limit) {
    // Never before the limit by the test's clock; after it, once the game's own clock has gone on by
    // the limit too, or stands still (GameDeadline): a busy machine holds the game back, and the
    // limit with it.
    const auto set = std::chrono::steady_clock::now();
    const GameDeadline deadline(*this, limit);
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        if (ended.wait_for(guard, std::chrono::seconds(1), [this] { return exited; })) {
            return;
        }
        if (std::chrono::steady_clock::now() - set < limit) {
            continue;
        }
        guard.unlock();
        const bool passed = deadline.Passed();
        guard.lock();
        if (exited) {
            return;
        }
        if (passed) {
            break;
        }
    }
    // Killed but not reaped: the pid stays ours until the owner reaps it.
    if (gamePid > 0) {
        kill(gamePid, SIGKILL);
    }
    kill(child, SIGKILL);
}

pid_t GameProcess::GamePid() const {
    if (gamePid > 0 || !IsRunning()) {
        return gamePid;
    }
    // strace's child that runs the game, kept once found. A child that still runs strace's own
    // program (or is already gone) is not it: the tracee before its exec, or the short-lived probe
    // strace forks to try its seccomp filter, whose pid, once kept, no window search would find.
    std::istringstream children(
            ReadIfThere("/proc/" + std::to_string(child) + "/task/" + std::to_string(child) + "/children"));
    std::error_code error;
    const std::filesystem::path tracer =
            std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error);
    pid_t found = -1;
    while (children >> found) {
        const std::filesystem::path program =
                std::filesystem::read_symlink("/proc/" + std::to_string(found) + "/exe", error);
        if (found > 0 && !error && program != tracer) {
            gamePid = found;
            break;
        }
    }
    return gamePid;
}

bool GameProcess::IsRunning() const {
    const std::lock_guard<std::mutex> guard(lock);
    if (exited) {
        return false;
    }
    int waitStatus = 0;
    if (waitpid(child, &waitStatus, WNOHANG) == child) {
        exited = true;
        exitStatus = ExitStatusOf(waitStatus);
        ended.notify_all();
        return false;
    }
    return true;
}

int GameProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (IsRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    const std::lock_guard<std::mutex> guard(lock);
    return exitStatus;
}

int GameProcess::Quit(std::chrono::milliseconds limit) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!exited && gamePid > 0) {
            kill(gamePid, SIGTERM);
        } else if (!exited) {
            kill(child, SIGTERM);
        }
    }
    const int status = WaitForExit(limit);
    if (status == -1 && IsRunning()) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (gamePid > 0) {
                kill(gamePid, SIGKILL);
            }
            kill(child, SIGKILL);
        }
        WaitForExit(std::chrono::seconds(10));
        return -1;
    }
    return status;
}

bool GameProcess::WaitForWindow(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (IsRunning() && std::chrono::steady_clock::now() < deadline) {
        if (const pid_t pid = GamePid(); pid > 0) {
            const ToolResult found = RunTool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
            std::istringstream ids(found.output);
            if (found.status == 0 && ids >> windowId) {
                return true;
            }
        }
        std::this_thread::sleep_for(kPollStep * 4);
    }
    return false;
}

std::string GameProcess::WindowTitle() const {
    std::string title = RunTool({"xdotool", "getwindowname", windowId}).output;
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) {
        title.pop_back();
    }
    return title;
}

std::optional<Screenshot> GameProcess::TakeScreenshot() const {
    if (windowId.empty()) {
        return std::nullopt;
    }
    if (grab == nullptr) {
        grab = std::make_unique<WindowGrab>(windowId);
    }
    return grab->Take();
}

std::optional<Screenshot> GameProcess::WaitForScreen(const std::function<bool(const Screenshot&)>& check,
                                                     std::chrono::milliseconds limit) const {
    const GameDeadline deadline(*this, limit);
    std::optional<Screenshot> shot;
    do {
        shot = TakeScreenshot();
        if (shot && check(*shot)) {
            break;
        }
        std::this_thread::sleep_for(kPollStep * 4);
    } while (!deadline.Passed());
    return shot;
}

bool GameProcess::MovePointer(int32_t x, int32_t y) const {
    // No --sync: it waits for the pointer to move and so stalls (about 17 s) when the pointer is
    // already there. xdotool closes its display connection before it exits, which waits for the
    // server to have moved the pointer, so a click sent afterwards comes after the motion anyway.
    return RunTool({"xdotool", "mousemove", "--window", windowId, std::to_string(x), std::to_string(y)}).status == 0;
}

bool GameProcess::MovePointerAndWait(int32_t x, int32_t y) const {
    const size_t before = timedLog ? Log().size() : 0;
    if (!MovePointer(x, y)) {
        return false;
    }
    if (timedLog) {
        WaitForLog({kFrameAfterInput}, before, kPointerSettled);
    }
    return true;
}

bool GameProcess::InputTaken(const std::string& input, size_t from) const {
    if (!timedLog) {
        return true;
    }
    const bool taken = WaitForLog({input, kFrameAfterInput}, from).has_value() || !IsRunning();
    if (!taken) {
        std::fprintf(stderr, "The game did not take \"%s\" within %d s; its log ends:\n%s", input.c_str(),
                     static_cast<int>(kHangCeiling.count()), LogEnd().c_str());
    }
    return taken;
}

std::string GameProcess::LogEnd() const {
    const std::vector<LogLine> lines = Log();
    constexpr size_t kLastLines = 30;
    std::string end;
    for (size_t at = lines.size() > kLastLines ? lines.size() - kLastLines : 0; at < lines.size(); ++at) {
        char time[32];
        std::snprintf(time, sizeof(time), "[%10.3f ms] ", lines[at].ms);
        end += time + lines[at].text + "\n";
    }
    return end;
}

bool GameProcess::Click(int32_t x, int32_t y) const {
    if (!MovePointer(x, y)) {
        return false;
    }
    const size_t before = timedLog ? Log().size() : 0;
    return RunTool({"xdotool", "click", "1"}).status == 0 && InputTaken("Input: button 1 up", before);
}

bool GameProcess::PressKey(const std::string& key) const {
    if (!timedLog) {
        // xdotool holds a key for half the delay.
        return RunTool({"xdotool", "key", "--delay", "200", key}).status == 0;
    }
    // A key the game reads in its updates (F5) counts only while an update sees it held: a press
    // and a release that came between two updates of a stalled game would go unseen.
    const size_t beforeDown = Log().size();
    const bool down = RunTool({"xdotool", "keydown", key}).status == 0 && InputTaken("Input: key down", beforeDown);
    const size_t beforeUp = Log().size();
    return RunTool({"xdotool", "keyup", key}).status == 0 && InputTaken("Input: key up", beforeUp) && down;
}

bool GameProcess::TypeText(const std::string& text) const {
    return RunTool({"xdotool", "type", "--delay", "150", text}).status == 0;
}

std::string GameProcess::Output() const {
    return ReadIfThere(outputPath);
}

std::vector<LogLine> GameProcess::Log() const {
    std::vector<LogLine> lines;
    // A line still being written counts once it ends.
    const std::string output = Output();
    std::istringstream whole(output.substr(0, output.rfind('\n') + 1));
    for (std::string line; std::getline(whole, line);) {
        // "[   1234.567 ms] text"
        const size_t close = line.find(" ms] ");
        if (line.empty() || line[0] != '[' || close == std::string::npos) {
            continue;
        }
        char* end = nullptr;
        const double ms = std::strtod(line.c_str() + 1, &end);
        if (end != line.c_str() + close) {
            continue;
        }
        lines.push_back(LogLine{ms, line.substr(close + 5)});
    }
    return lines;
}

std::optional<size_t> GameProcess::WaitForLog(const std::vector<std::string>& texts, size_t from,
                                              std::chrono::milliseconds ceiling) const {
    const auto deadline = std::chrono::steady_clock::now() + ceiling;
    for (;;) {
        // Once the game has ended, its log is whole.
        const bool running = IsRunning();
        const std::vector<LogLine> lines = Log();
        size_t at = from;
        size_t found = 0;
        for (; at < lines.size() && found < texts.size(); ++at) {
            if (lines[at].text.find(texts[found]) != std::string::npos) {
                ++found;
            }
        }
        if (found == texts.size()) {
            return at;
        }
        if (!running || std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollStep / 5);
    }
}

std::optional<uint32_t> GameProcess::GameClock() const {
    const std::vector<LogLine> lines = Log();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const size_t at = line->text.rfind(" at update ");
        if (at != std::string::npos) {
            return static_cast<uint32_t>(std::strtoul(line->text.c_str() + at + 11, nullptr, 10));
        }
    }
    return std::nullopt;
}

std::optional<double> GameProcess::LogClock() const {
    const pid_t pid = GamePid();
    if (pid <= 0) {
        return std::nullopt;
    }
    // As the game's log counts: the process's start in clock ticks since boot (field 22 of its
    // stat, after the command name in parentheses) against the time since boot.
    const std::string stat = ReadIfThere("/proc/" + std::to_string(pid) + "/stat");
    const size_t name = stat.rfind(')');
    if (name == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat.substr(name + 2));
    std::string field;
    for (int32_t number = 3; number < 22 && fields >> field; ++number) {
    }
    double ticks = 0;
    if (!(fields >> ticks)) {
        return std::nullopt;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double sinceBoot = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return sinceBoot - ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<std::string> GameProcess::ListedFolders() const {
    std::vector<std::string> folders;
    std::istringstream trace(tracePath.empty() ? std::string() : ReadIfThere(tracePath));
    for (std::string line; std::getline(trace, line);) {
        const size_t call = line.find("getdents64(");
        if (call != std::string::npos) {
            const std::string folder = DescriptorPath(line, call);
            if (!folder.empty()) {
                folders.push_back(folder);
            }
        }
    }
    return folders;
}

std::vector<std::string> GameProcess::MissingPaths() const {
    std::vector<std::string> paths;
    std::istringstream trace(tracePath.empty() ? std::string() : ReadIfThere(tracePath));
    for (std::string line; std::getline(trace, line);) {
        if (line.find("getdents64(") != std::string::npos || line.find("= -1 ENOENT") == std::string::npos) {
            continue;
        }
        // call(AT_FDCWD</folder>, "path", ...) or call("path", ...)
        const size_t open = line.find('"');
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos) {
            continue;
        }
        const std::string path = line.substr(open + 1, close - open - 1);
        if (!path.empty() && path[0] == '/') {
            paths.push_back(path);
        } else {
            const std::string folder = DescriptorPath(line.substr(0, open), line.find('('));
            if (!folder.empty()) {
                paths.push_back(folder + "/" + path);
            }
        }
    }
    return paths;
}

std::vector<std::string> GameProcess::MissingResources() const {
    // The game makes the file as it starts: without it, nothing was heard.
    if (!std::filesystem::exists(missingResourcesPath)) {
        return {"the game wrote no list to " + missingResourcesPath};
    }
    std::vector<std::string> missing;
    std::istringstream lines(ReadIfThere(missingResourcesPath));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && !IsProbedByDesign(line)) {
            missing.push_back(line);
        }
    }
    return missing;
}

void GameProcess::WaitForGameTime(std::chrono::milliseconds time) const {
    const GameDeadline deadline(*this, time);
    while (!deadline.Passed()) {
        std::this_thread::sleep_for(kPollStep * 2);
    }
}

GameDeadline::GameDeadline(const GameProcess& waitedFor, std::chrono::milliseconds time)
    : game(waitedFor),
      limit(time),
      set(std::chrono::steady_clock::now()),
      start(waitedFor.HasTimedLog() ? waitedFor.GameClock() : std::nullopt),
      lastSeen(start),
      lastMoved(set) {
}

bool GameDeadline::Passed() const {
    const auto now = std::chrono::steady_clock::now();
    if (!game.HasTimedLog()) {
        return now - set >= limit;
    }
    if (!game.IsRunning()) {
        return true;
    }
    const std::optional<uint32_t> clock = game.GameClock();
    if (clock != lastSeen) {
        lastSeen = clock;
        lastMoved = now;
    }
    // The clock's lines come a second of it apart: the one seen when the deadline was set may be
    // that much behind the game.
    const uint32_t from = start.value_or(0);
    const auto gone = std::chrono::milliseconds(clock.has_value() && *clock > from ? (*clock - from) * 10 : 0);
    if (gone >= limit + std::chrono::milliseconds(GameProcess::kClockLineMs)) {
        return true;
    }
    // A game that hangs, or that crawls on so slowly that no test could end, ends the wait by the
    // test's own clock.
    return now - lastMoved >= kHangCeiling || now - set >= kSlowGameFactor * limit + kHangCeiling;
}

}  // namespace e2e
