#include "support/PrivateXServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Xvfb writes the display number it chose, then a newline, once it takes connections.
constexpr std::chrono::seconds kStartLimit{20};

// The display number Xvfb writes to the pipe, read until the newline or the limit; empty when
// none comes.
std::string ReadDisplayNumber(int pipe) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{pipe, POLLIN, 0};
        const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int polled = poll(&ready, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            break;
        }
        char c = 0;
        const ssize_t got = read(pipe, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || c == '\n') {
            break;
        }
        if (c < '0' || c > '9' || number.size() > 8) {
            return std::string();
        }
        number += c;
    }
    return number;
}

}  // namespace

PrivateXServer::PrivateXServer(int32_t width, int32_t height) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The writing end is passed on by number: it must stay open across exec.
    const std::string writeEnd = std::to_string(fds[1]);
    // Xvfb on a display number of its own on the machine, as tests/support/run-test starts its
    // servers.
    std::vector<std::string> words = {VELLMARSH_START_XVFB, writeEnd, screen};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    server = fork();
    if (server == 0) {
        // Only async-signal-safe calls from here on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(126);
        }
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        fcntl(fds[1], F_SETFD, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    if (server < 0) {
        close(fds[0]);
        return;
    }
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        stop();
        return;
    }
    name = ":" + number;
}

PrivateXServer::~PrivateXServer() {
    stop();
}

void PrivateXServer::stop() {
    if (server <= 0) {
        return;
    }
    kill(server, SIGTERM);
    int status = 0;
    while (waitpid(server, &status, 0) < 0 && errno == EINTR) {
    }
    server = -1;
    name.clear();
}
