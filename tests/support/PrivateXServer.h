#pragma once

#include <cstdint>
#include <string>

#include <sys/types.h>

// An X server of the test's own (Xvfb) with one screen of the given size, for what depends on the
// screen: full-screen windows, the window's place on the screen, the screen's pixels. It takes a
// display number of its own on the machine (tests/support/start-xvfb); the server goes with the
// object (and with the test process). Clients reach it through display() (set DISPLAY to it);
// they should close their connections before it goes.
class PrivateXServer {
public:
    PrivateXServer(int32_t width, int32_t height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // False when Xvfb could not be started or named no display within its time.
    bool isRunning() const { return !name.empty(); }
    // ":<number>", or empty when it is not running.
    const std::string& display() const { return name; }

private:
    void stop();

    pid_t server = -1;
    std::string name;
};
