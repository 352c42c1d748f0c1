/*
 * Lets one process per user and tag hold an abstract Unix socket, and lets later ones send it a
 * raise request. signalRunningInstance tries to bind the name: success makes this process the
 * holder and starts a detached listener thread, while an address in use leads to a request to the
 * holder. The listener adds to an atomic counter that the program reads with pendingRaiseRequests
 * or empties with takeRaiseRequests.
 */
#include "platform/system/SingleInstance.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kRaiseRequest[] = "raise";
// sun_path holds 108 bytes; the first is the abstract namespace's zero.
constexpr size_t kMaxName = sizeof(sockaddr_un::sun_path) - 1;

// Shared by the listeners of all tags, so the count does not tell which name was asked for.
std::atomic<int32_t> raiseRequests{0};

uint64_t fnv1a(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    return hash;
}

// '%' and '~' are not plain, so tag text cannot pass for an escape or for the mark of a shortened
// name.
bool isPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

socklen_t addressFor(const std::string& name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // An abstract name ends by this length, not by a terminator, so trailing zeros must not be
    // counted. The name must fit in kMaxName bytes, which instanceSocketName ensures.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// Accepts connections for the life of the process and counts each raise request.
void listenForRequests(int listener) {
    for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        pollfd wait{connection, POLLIN, 0};
        char request[sizeof kRaiseRequest] = {};
        // Connections are served one at a time, so a silent peer holds up the others for at most a
        // second.
        if (poll(&wait, 1, 1000) == 1) {
            const ssize_t got = read(connection, request, sizeof request - 1);
            if (got == static_cast<ssize_t>(sizeof kRaiseRequest - 1) &&
                std::memcmp(request, kRaiseRequest, sizeof kRaiseRequest - 1) == 0) {
                raiseRequests.fetch_add(1);
            }
        }
        close(connection);
    }
}

bool sendRaiseRequest(const sockaddr_un& address, socklen_t length) {
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0) {
        return false;
    }
    bool sent = false;
    if (connect(peer, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        sent = write(peer, kRaiseRequest, sizeof kRaiseRequest - 1) == static_cast<ssize_t>(sizeof kRaiseRequest - 1);
    }
    close(peer);
    return sent;
}

// Guards heldNames, the names this process has bound, and is held through the whole of
// signalRunningInstance so that two threads cannot both try to bind one name.
std::mutex heldMutex;
std::set<std::string> heldNames;

}  // namespace

std::string instanceSocketName(std::string_view tag) {
    std::string name = "vellmarsh-instance-" + std::to_string(getuid()) + "-";
    for (const char c : tag) {
        if (isPlain(c)) {
            name.push_back(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            name.push_back('%');
            name.push_back(kHex[static_cast<uint8_t>(c) >> 4]);
            name.push_back(kHex[static_cast<uint8_t>(c) & 15]);
        }
    }
    if (name.size() > kMaxName) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(tag)));
        // With a limit of 107 bytes, 90 are kept and '~' and 16 hex digits fill the rest. The hash
        // covers the whole tag, so long tags with the same start stay apart.
        name.resize(kMaxName - 17);
        name += "~";
        name += hash;
    }
    return name;
}

bool signalRunningInstance(std::string_view tag) {
    const std::string name = instanceSocketName(tag);
    const std::lock_guard<std::mutex> lock(heldMutex);
    // Without this check a repeated call would find the address in use and send a raise request to
    // its own process.
    if (heldNames.count(name) != 0) {
        return false;
    }
    sockaddr_un address{};
    const socklen_t length = addressFor(name, address);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return false;
    }
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // errno is read before close can change it.
        const bool taken = errno == EADDRINUSE;
        close(listener);
        // The only way to true: another socket holds the name and the whole request was written to
        // it. False covers both becoming the holder and any failure.
        return taken && sendRaiseRequest(address, length);
    }
    if (listen(listener, 8) != 0) {
        close(listener);
        return false;
    }
    heldNames.insert(name);
    // The listener lives as long as the process; the name goes with it.
    std::thread(listenForRequests, listener).detach();
    return false;
}

int32_t pendingRaiseRequests() {
    return raiseRequests.load();
}

int32_t takeRaiseRequests() {
    // Reading and clearing in one step loses no request that a listener counts at the same moment.
    return raiseRequests.exchange(0);
}

}  // namespace platform
