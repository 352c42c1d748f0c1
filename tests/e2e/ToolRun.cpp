/*
 * Starts a child with both its output streams on one pipe, drains the pipe until end of file or
 * the deadline, then reaps the child and turns its wait status into one number. Draining comes
 * before waiting, because a child that fills the pipe blocks and cannot exit. Every early return
 * leaves the status at -1.
 */
#include "e2e/ToolRun.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

int ExitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    // A child ended by SIGKILL (9) gives 137.
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
}

ToolResult RunTool(const std::vector<std::string>& command, std::chrono::milliseconds limit) {
    ToolResult result;
    if (command.empty()) {
        return result;
    }
    int pipeEnds[2];
    // The copies made by dup2 lose the close-on-exec flag, so the child keeps just its standard
    // streams.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return result;
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, read would never report end of file.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        result.output = "cannot start " + command[0];
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool late = false;
    for (;;) {
        // Taken afresh each pass, so steady output cannot extend the deadline; under 1 ms
        // truncates to 0 and counts as late.
        const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        pollfd ready{pipeEnds[0], POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            late = polled == 0;
            break;
        }
        char buffer[4096];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    if (late) {
        kill(pid, SIGKILL);
    }
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // A late child gives -1, not 137, and keeps the output read so far.
    result.status = late ? -1 : ExitStatusOf(waitStatus);
    return result;
}

}  // namespace e2e
