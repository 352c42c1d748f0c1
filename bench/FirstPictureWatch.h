#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Starts a program as a process and watches the X display ($DISPLAY) for what it shows: its first
// present (the first drawing into a window it mapped) and its first picture (the first frame in
// that window with a pixel that is not black), both in seconds from just before the fork. The
// display's whole screen is watched through the Damage extension, which reports every drawing
// the server does, so a present is seen however soon after its window it comes; run it on a
// display of its own (xvfb-run -s "-screen 0 1280x1024x24"), where nothing else draws.
struct FirstPictureTimes {
    double firstPresent = 0;
    double firstPicture = 0;
    // The CPU time the program had spent by then (all its threads, read from /proc in the
    // kernel's ticks of 10 ms), which a machine busy with other work stretches less.
    double cpuAtPresent = 0;
    double cpuAtPicture = 0;
};

class FirstPictureWatch {
public:
    FirstPictureWatch();
    ~FirstPictureWatch();
    FirstPictureWatch(const FirstPictureWatch&) = delete;
    FirstPictureWatch& operator=(const FirstPictureWatch&) = delete;

    // Empty when the display can be watched; else why not.
    const std::string& problem() const { return why; }

    // Starts the command (its first word the program's path) in the folder, with the variables
    // ("NAME=value") added to this process's environment and its standard error written to the
    // file named (kept as this process's where none is); once it has shown a picture that is not
    // black, asks it to close (SIGTERM) and waits for it. None when it showed none within the
    // limit, or ended first.
    std::optional<FirstPictureTimes> Run(const std::vector<std::string>& command, const std::string& folder,
                                         const std::vector<std::string>& environment, double limitSeconds,
                                         const std::string& errorFile = std::string());

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
    std::string why;
};
