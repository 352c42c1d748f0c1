#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <signal.h>

class KWindow;

// Process-wide services of the engine: start-up and exit, the millisecond clock and its wait,
// the data path, folders, the message box, the single-instance test, the operating-system
// description and the crash handler. Everything but the clock and the crash handler runs on the
// main thread.
class KEngineSystem {
public:
    // The report handed to the crash callback, in this order: 0; the exception code; its name;
    // whether it was an access violation; the data address touched (access violations only, else
    // 0); 0; 0; the number of frames; their return addresses; their module file names.
    using CrashCallback = void (*)(int32_t reserved, uint32_t code, const char* name, bool accessViolation,
                                   uintptr_t dataAddress, int32_t reserved2, int32_t reserved3, int32_t frameCount,
                                   const uintptr_t* addresses, const char* const* moduleNames);

    // Called for every folder entry ("." and ".." too); returning false ends the walk.
    using FolderCallback = bool (*)(const char* name, bool isFolder, void* userData);

    // Runs the start chain once (a second call does nothing) and registers the exit chain.
    static void initialize();
    // Starts the clock; a second call does nothing.
    static void initTimer();
    // Starts the clock again at 0 from the current reading of the clock source. Tests call it
    // after they replace the source.
    static void restartTimer();
    // Milliseconds since the clock started, wrapping in 32 bits. Safe from any thread.
    static int32_t getMilliseconds();
    // Returns once the millisecond clock has moved on by the given time, pumping the current
    // window's messages when asked (at every reading, and at least every millisecond). Sleeps on
    // the monotonic clock until a millisecond before the end and spins the rest, so that it ends
    // on the millisecond. Ends at once when the clock goes backwards.
    static void wait(int32_t milliseconds, bool pump);

    // "Linux <release> (<machine>)", built at start-up.
    static const std::string& getOsDescription();

    // The folder of the executable, without a trailing separator ("" when unknown).
    static const std::string& getDataPath();
    // Replaces the data path; tests point it at a temporary folder.
    static void setDataPath(std::string path);
    // The full path of a data file: one leading '/', ':' or '\' is skipped, a name with a drive
    // letter is kept whole, anything else is joined to the data path; '\' becomes '/'. An empty
    // name gives the data path with a trailing '/'. A result longer than the system allows is
    // refused with "".
    static std::string getDataFilePath(std::string_view name);

    // A modal warning box; without a display it goes to standard error. Shows a hidden cursor
    // and suspends full screen around the box.
    static void showMessageBox(const char* caption, const char* text);

    // True only when the folder was created (an existing folder gives false).
    static bool createFolderW(std::u16string_view path);
    static bool createFolder(std::string_view path);
    // True for an existing file or folder.
    static bool fileExists(std::string_view path);
    // Walks the entries of a folder in the order the system gives them.
    static void enumerateFolder(const char* folder, FolderCallback callback, void* userData);

    // True when another instance with the same tag runs; that instance is then asked to come to
    // the front. Otherwise this process becomes the running instance. From the first call on,
    // windows use the instance class name.
    static bool findRunningInstance(const char* tag);
    // The window class name: the instance class once findRunningInstance ran, else the default.
    static std::u16string getWindowClassName();
    static bool isInstanceClassSet();
    // Raise requests that later instances sent to this one and that no window carried out yet;
    // taking them resets the count.
    static int32_t takeRaiseRequests();

    // The window that opened the game window last; set and cleared by the windows.
    static KWindow* getCurrentWindow();
    static void setCurrentWindow(KWindow* window);

    // Most frames a crash report holds, and the room for each module file name (terminator
    // included).
    static constexpr int32_t kMaxStackFrames = 40;
    static constexpr size_t kModuleNameSize = 260;

    // With a callback: reports every crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP) to it and
    // then to standard error, and ends the process with status 128 + signal without running the
    // exit chain. With none: the callback is cleared and no handler is installed (one installed
    // before stays and reports to standard error alone).
    static void setCrashHandler(CrashCallback callback);
    // The signal handler that setCrashHandler installs. Never returns: the first crashing thread
    // reports, any other crashing thread waits until the process has ended.
    [[noreturn]] static void crashFilter(int signal, siginfo_t* info, void* context);
    // The name of a Windows exception code; "UNKNOWN" for a code outside the table.
    static const char* getExceptionName(uint32_t code);
    // Fills at most kMaxStackFrames return addresses, innermost first, with the file names of
    // their modules ("????" when unknown); returns how many were recorded. The walk starts at
    // the frame running at startAddress (the faulting instruction of a crash), or at the caller
    // when startAddress is 0, and skips framesToSkip frames from there. A start address that is
    // not on the stack is reported alone. Allocates nothing.
    static int32_t collectStackModules(uintptr_t startAddress, int32_t framesToSkip, char (*names)[kModuleNameSize],
                                       uintptr_t* addresses);
};
