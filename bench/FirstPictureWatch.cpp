/*
 * Starts a program and measures the seconds until it first draws in a window on the X display and
 * until one of its windows shows a pixel that is not black, with the CPU time spent by each
 * moment. The constructor opens the display and subscribes to window events and damage on the root
 * window; if that fails it leaves a reason in why, and Run then returns nothing. Run forks the
 * program, keeps a map of top-level windows from the events, matches each damaged rectangle to the
 * mapped ones and reads the pixels of the window last drawn in. The connection and its shared
 * image are kept between runs, while the child is closed or reaped before Run returns.
 */
#include "FirstPictureWatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int32_t kGameWidth = 1024;
constexpr int32_t kGameHeight = 768;
constexpr int32_t kTrueColourDepth = 24;
// Bounds each wait for events, so that the child's exit and the time limit are noticed even when
// nothing is drawn.
constexpr int kPollMilliseconds = 20;
// How long a program asked to close may take before it is killed.
constexpr double kCloseSeconds = 30;

// The monotonic clock does not jump when the wall clock is set, so differences between two
// readings stay valid.
double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A window gone while it is read reports an error; the read then gives nothing.
int ignoreError(::Display* /*display*/, XErrorEvent* /*error*/) {
    // Xlib ignores this value; having a handler at all is what matters, since the default one ends
    // the process.
    return 0;
}

// A top-level window the started program made, in screen coordinates.
struct Shown {
    XRectangle area{};
    // Set only by MapNotify: damage over a window that is created but not yet mapped is not
    // counted as its drawing.
    bool mapped = false;
};

// Right and bottom edges are exclusive: a window at x 100 of width 1024 covers 100 to 1123, so a
// rectangle starting at 1124 does not touch it. The short coordinates are promoted to int, so the
// sums do not wrap.
bool overlaps(const XRectangle& a, const XRectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The CPU seconds the process has spent, its threads together; 0 when it cannot be read.
double cpuSecondsOf(pid_t process) {
    const std::string path = "/proc/" + std::to_string(process) + "/stat";
    FILE* const file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return 0;
    }
    // Zeroed and filled to one byte less than its size, so the text is always terminated for
    // strrchr and sscanf.
    char line[1024] = {};
    const size_t read = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    // The fields after the command's closing parenthesis: state is the 3rd, utime the 14th and
    // stime the 15th of the line.
    const char* const afterName = std::strrchr(line, ')');
    unsigned long user = 0;
    unsigned long system = 0;
    if (read == 0 || afterName == nullptr ||
        std::sscanf(afterName + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2) {
        return 0;
    }
    // Both fields count clock ticks: with 100 ticks a second, 150 user and 50 system ticks give
    // 2.0 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Whether any pixel of the picture is not black.
bool lit(const XImage& image) {
    // Pixels of 32 bits are read straight from the rows.
    const bool direct = image.bits_per_pixel == 32;
    for (int y = 0; y < image.height; ++y) {
        const char* const row = image.data + static_cast<ptrdiff_t>(y) * image.bytes_per_line;
        for (int x = 0; x < image.width; ++x) {
            uint32_t pixel = 0;
            if (direct) {
                std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * 4, sizeof pixel);
            } else {
                pixel = static_cast<uint32_t>(XGetPixel(const_cast<XImage*>(&image), x, y));
            }
            // The top byte is padding or alpha and is masked off, so 0xFF000000 still counts as
            // black.
            if ((pixel & 0xFFFFFFu) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Runs in the forked child and never returns: it ends in execv or in _exit, which skips the exit
// handlers and stdio buffers copied from the parent. Status 126 means the folder or error file
// could not be set up, 127 that execv failed.
void startChild(const std::vector<std::string>& command, const std::string& folder,
                const std::vector<std::string>& environment, const std::string& errorFile) {
    if (chdir(folder.c_str()) != 0) {
        _exit(126);
    }
    if (!errorFile.empty()) {
        // Opened after chdir, so a relative path is taken from the program's folder.
        const int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0 || dup2(file, STDERR_FILENO) < 0) {
            _exit(126);
        }
        close(file);
    }
    for (const std::string& variable : environment) {
        // putenv keeps the pointer rather than a copy; the strings live in the caller's vector,
        // which is untouched until execv.
        putenv(const_cast<char*>(variable.c_str()));
    }
    std::vector<char*> arguments;
    for (const std::string& word : command) {
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);
    // execv does not search PATH, so the first word must be a path; a relative one starts from the
    // folder entered above.
    execv(arguments[0], arguments.data());
    _exit(127);
}

// Asks the child to close, and kills it when it does not in time.
void endChild(pid_t child) {
    kill(child, SIGTERM);
    const double until = monotonicSeconds() + kCloseSeconds;
    int status = 0;
    // waitpid gives 0 while the child still runs; once it has ended, this same call reaps it and
    // the loop stops.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (monotonicSeconds() > until) {
            kill(child, SIGKILL);
            // SIGKILL cannot be caught, so this wait may block; it leaves no zombie behind.
            waitpid(child, &status, 0);
            return;
        }
        usleep(10000);
    }
}

}  // namespace

struct FirstPictureWatch::Connection {
    ::Display* display = nullptr;
    Window root = 0;
    // The extension's first event number, assigned by the server; XDamageNotify is added to it to
    // recognise damage events.
    int damageEvents = 0;
    Damage damage = 0;
    // The window's pixels are read through shared memory where the server offers it: the server
    // then copies them once, where a plain read would send them over the socket to the launcher
    // while the started program draws.
    XShmSegmentInfo segment{};
    XImage* shared = nullptr;

    // The server detaches first, then the image structure goes, then our mapping: XDestroyImage
    // does not release the pixels of a shared image. The null check makes a second call harmless.
    void dropSharedImage() {
        if (shared == nullptr) {
            return;
        }
        XShmDetach(display, &segment);
        XDestroyImage(shared);
        shmdt(segment.shmaddr);
        shared = nullptr;
    }

    // Reuses the image while the window size stays the same and rebuilds it otherwise. Returns
    // null when shared memory cannot be set up, and the caller then falls back to XGetImage.
    XImage* sharedImage(unsigned int width, unsigned int height) {
        if (shared != nullptr && static_cast<unsigned int>(shared->width) == width &&
            static_cast<unsigned int>(shared->height) == height) {
            return shared;
        }
        dropSharedImage();
        if (!XShmQueryExtension(display)) {
            return nullptr;
        }
        const int screen = DefaultScreen(display);
        shared = XShmCreateImage(display, DefaultVisual(display, screen),
                                 static_cast<unsigned int>(DefaultDepth(display, screen)), ZPixmap, nullptr, &segment,
                                 width, height);
        if (shared == nullptr) {
            return nullptr;
        }
        segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(shared->bytes_per_line) * height, IPC_CREAT | 0600);
        void* const memory = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        bool attached = false;
        if (memory != reinterpret_cast<void*>(-1)) {
            segment.shmaddr = shared->data = static_cast<char*>(memory);
            segment.readOnly = False;
            attached = XShmAttach(display, &segment) != 0;
            // Waits until the server has handled the attach, so that the segment is marked for
            // removal only afterwards.
            XSync(display, False);
        }
        if (segment.shmid >= 0) {
            // Marked for removal at once: it goes with the last process attached to it.
            shmctl(segment.shmid, IPC_RMID, nullptr);
        }
        if (!attached) {
            if (memory != reinterpret_cast<void*>(-1)) {
                shmdt(memory);
            }
            XDestroyImage(shared);
            shared = nullptr;
        }
        return shared;
    }

    // Whether any pixel of the window is not black.
    bool showsAPicture(Window window, const XRectangle& area) {
        // A window of another depth than the screen's is read the plain way.
        XImage* const inMemory = sharedImage(area.width, area.height);
        if (inMemory != nullptr && XShmGetImage(display, window, inMemory, 0, 0, AllPlanes)) {
            return lit(*inMemory);
        }
        XImage* const image = XGetImage(display, window, 0, 0, area.width, area.height, AllPlanes, ZPixmap);
        // A window that vanished or cannot be read counts as showing no picture.
        if (image == nullptr) {
            return false;
        }
        const bool shows = lit(*image);
        XDestroyImage(image);
        return shows;
    }
};

FirstPictureWatch::FirstPictureWatch() : connection(std::make_unique<Connection>()) {
    ::Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        why = "no display (run under xvfb-run)";
        return;
    }
    connection->display = display;
    XSetErrorHandler(ignoreError);
    connection->root = DefaultRootWindow(display);
    const Screen* const screen = DefaultScreenOfDisplay(display);
    int damageErrors = 0;
    if (!XDamageQueryExtension(display, &connection->damageEvents, &damageErrors)) {
        why = "the display has no Damage extension";
    } else if (DefaultDepthOfScreen(screen) < kTrueColourDepth || WidthOfScreen(screen) < kGameWidth ||
               HeightOfScreen(screen) < kGameHeight) {
        why = "the screen holds no 1024 x 768 window in true colour (xvfb-run -s \"-screen 0 1280x1024x24\")";
    } else {
        // Reports creation, moves, mapping and destruction of the root's direct children, which
        // Run turns into its window map.
        XSelectInput(display, connection->root, SubstructureNotifyMask);
        // Damage on the root also covers drawing in the windows below it. Raw rectangles arrive
        // for every drawing, so nothing has to be subtracted between events to get the next one.
        connection->damage = XDamageCreate(display, connection->root, XDamageReportRawRectangles);
        XSync(display, False);
    }
}

FirstPictureWatch::~FirstPictureWatch() {
    // The shared image and the damage object are released through the display, so it is closed
    // last.
    if (connection->display != nullptr) {
        connection->dropSharedImage();
        if (connection->damage != 0) {
            XDamageDestroy(connection->display, connection->damage);
        }
        XCloseDisplay(connection->display);
    }
}

// Returns nothing when setup failed, the command is empty, fork fails, or the program ends or
// reaches the limit without showing a picture.
std::optional<FirstPictureTimes> FirstPictureWatch::Run(const std::vector<std::string>& command,
                                                        const std::string& folder,
                                                        const std::vector<std::string>& environment,
                                                        double limitSeconds, const std::string& errorFile) {
    if (!why.empty() || command.empty()) {
        return std::nullopt;
    }
    ::Display* const display = connection->display;
    // What was drawn before the start is not the program's.
    XSync(display, True);
    std::fflush(stdout);
    // Taken before fork, so the times include process creation and loading.
    const double startedAt = monotonicSeconds();
    const pid_t child = fork();
    if (child == 0) {
        startChild(command, folder, environment, errorFile);
    }
    if (child < 0) {
        return std::nullopt;
    }
    std::map<Window, Shown> windows;
    std::optional<double> firstPresent;
    double cpuAtPresent = 0;
    std::optional<FirstPictureTimes> times;
    bool ended = false;
    while (!times.has_value() && !ended && monotonicSeconds() - startedAt < limitSeconds) {
        // Polls only when Xlib's own queue is empty: events already read from the socket would not
        // wake poll.
        if (XPending(display) == 0) {
            pollfd ready{ConnectionNumber(display), POLLIN, 0};
            poll(&ready, 1, kPollMilliseconds);
        }
        // The drawings since the last look; the window they fell in is read once.
        std::optional<Window> drawnIn;
        double drawnAt = 0;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Only windows created after the start get an entry; the branches below ignore
            // configure and map events of unknown windows.
            if (event.type == CreateNotify && event.xcreatewindow.parent == connection->root) {
                const XCreateWindowEvent& made = event.xcreatewindow;
                windows[made.window].area =
                        XRectangle{static_cast<short>(made.x), static_cast<short>(made.y),
                                   static_cast<unsigned short>(made.width), static_cast<unsigned short>(made.height)};
            } else if (event.type == ConfigureNotify && windows.count(event.xconfigure.window) > 0) {
                const XConfigureEvent& moved = event.xconfigure;
                windows[moved.window].area =
                        XRectangle{static_cast<short>(moved.x), static_cast<short>(moved.y),
                                   static_cast<unsigned short>(moved.width), static_cast<unsigned short>(moved.height)};
            } else if (event.type == MapNotify && windows.count(event.xmap.window) > 0) {
                windows[event.xmap.window].mapped = true;
            } else if (event.type == UnmapNotify && windows.count(event.xunmap.window) > 0) {
                windows[event.xunmap.window].mapped = false;
            } else if (event.type == DestroyNotify) {
                windows.erase(event.xdestroywindow.window);
            } else if (event.type == connection->damageEvents + XDamageNotify) {
                // Relative to the root, so in the same screen coordinates as the stored window
                // areas.
                const XRectangle& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
                for (const auto& [window, shown] : windows) {
                    if (shown.mapped && overlaps(area, shown.area)) {
                        // Later matches overwrite earlier ones, so one batch of events costs at
                        // most one pixel read, of the window matched last.
                        drawnIn = window;
                        drawnAt = monotonicSeconds() - startedAt;
                        // Taken at the first drawing even if it is black: black at 0.4 s and a
                        // picture at 1.2 s give 0.4 and 1.2.
                        if (!firstPresent.has_value()) {
                            firstPresent = drawnAt;
                            cpuAtPresent = cpuSecondsOf(child);
                        }
                    }
                }
            }
        }
        if (drawnIn.has_value() && connection->showsAPicture(*drawnIn, windows[*drawnIn].area)) {
            // When it was drawn, not when it was read.
            times = FirstPictureTimes{*firstPresent, drawnAt, cpuAtPresent, cpuSecondsOf(child)};
        }
        // Comes after the CPU reading, because reaping the child removes its /proc entry.
        ended = waitpid(child, nullptr, WNOHANG) == child;
    }
    // A child already reaped must not be signalled: its process id may belong to another process
    // by then.
    if (!ended) {
        endChild(child);
    }
    return times;
}
