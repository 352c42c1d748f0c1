#include "platform/system/ExternalLinkOpener.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

constexpr const char* kDesktopOpener = "xdg-open";

ExternalLinkHandler& handler() {
    static ExternalLinkHandler installed;
    return installed;
}

// Children started by startDetached and not yet reaped. Only these are waited for: waiting for
// any child would take the exit status of children that other parts of the program wait for.
struct DetachedChildren {
    std::mutex lock;
    std::vector<pid_t> running;
};

DetachedChildren& children() {
    static DetachedChildren all;
    return all;
}

// True when the child has ended and is reaped, or is no child of ours any more.
bool reapIfEnded(pid_t child) {
    int status = 0;
    pid_t result = 0;
    do {
        result = waitpid(child, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    return result != 0;
}

size_t reapLocked(std::vector<pid_t>& running) {
    running.erase(std::remove_if(running.begin(), running.end(), reapIfEnded), running.end());
    return running.size();
}

}  // namespace

void openExternalLink(const std::string& address) {
    if (handler()) {
        handler()(address);
        return;
    }
    static_cast<void>(startDetached(kDesktopOpener, address));
}

ExternalLinkHandler setExternalLinkHandler(ExternalLinkHandler replacement) {
    ExternalLinkHandler previous = std::move(handler());
    handler() = std::move(replacement);
    return previous;
}

pid_t startDetached(const std::string& program, const std::string& argument) {
    DetachedChildren& all = children();
    const std::lock_guard<std::mutex> guard(all.lock);
    reapLocked(all.running);
    if (program.empty()) {
        return -1;
    }

    std::string name = program;
    std::string only = argument;
    char* const arguments[] = {name.data(), only.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return -1;
    }
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child starts with no signal blocked and with the default action for the signals the
    // game may catch or ignore.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = -1;
    const int spawned = posix_spawnp(&child, name.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    all.running.push_back(child);
    return child;
}

size_t reapDetachedChildren() {
    DetachedChildren& all = children();
    const std::lock_guard<std::mutex> guard(all.lock);
    return reapLocked(all.running);
}

}  // namespace platform
