/*
 * Formats a diagnostic line and passes it to the one installed sink, and reads the process and
 * thread clocks. The sink and its mutex live in a state object made on first use, which is also
 * when the environment picks the first sink. log and setSink share the mutex, and log holds it
 * while the sink runs, so a sink must not call either of them.
 */
#include "engine/core/KEngineLog.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

// Lines longer than this are formatted on the heap.
constexpr size_t kLineBuffer = 1024;

void writeToStderr(std::string_view line) {
    // A string_view need not end in a zero character, so its length is passed along.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void writeTimedToStderr(std::string_view line) {
    std::fprintf(stderr, "[%9.3f ms] %.*s\n", KEngineLog::millisecondsSinceStart(), static_cast<int>(line.size()),
                 line.data());
}

struct LogState {
    std::mutex mutex;
    KEngineLog::Sink sink;

    LogState() : sink(KEngineLog::sinkForSetting(std::getenv("VELLMARSH_LOG"))) {}
};

// A local static is made once even when threads race for it, and is ready for logging during
// static initialisation.
LogState& state() {
    static LogState instance;
    return instance;
}

}  // namespace

void KEngineLog::resetLog(const char* /*logFilePath*/, const char* /*productTitle*/, const char* /*version*/) {
}

void KEngineLog::log(const char* format, ...) {
    LogState& log = state();
    const std::lock_guard<std::mutex> lock(log.mutex);
    if (!log.sink) {
        return;
    }
    char line[kLineBuffer];
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    // The first vsnprintf uses up its argument list, so formatting a long line a second time needs
    // this copy.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(copy);
        return;
    }
    // The length leaves out the final zero: 1023 characters fit, 1024 go to the heap.
    if (static_cast<size_t>(length) < sizeof line) {
        va_end(copy);
        log.sink(std::string_view(line, static_cast<size_t>(length)));
        return;
    }
    std::vector<char> longLine(static_cast<size_t>(length) + 1);
    std::vsnprintf(longLine.data(), longLine.size(), format, copy);
    va_end(copy);
    log.sink(std::string_view(longLine.data(), static_cast<size_t>(length)));
}

KEngineLog::Sink KEngineLog::sinkForSetting(const char* setting) {
    if (setting != nullptr && std::strcmp(setting, "stderr") == 0) {
        return writeToStderr;
    }
    if (setting != nullptr && std::strcmp(setting, "stderr-timed") == 0) {
        return writeTimedToStderr;
    }
    return {};
}

double KEngineLog::millisecondsSinceStart() {
    // The process's start, in clock ticks since boot, is field 22 of /proc/self/stat; the command
    // name before it (field 2, in parentheses) may hold blanks, so the count starts after its end.
    static const double startedAt = [] {
        std::FILE* const stat = std::fopen("/proc/self/stat", "r");
        if (stat == nullptr) {
            return -1.0;
        }
        char text[1024] = {};
        const size_t length = std::fread(text, 1, sizeof text - 1, stat);
        std::fclose(stat);
        const char* field = std::strrchr(text, ')');
        // Each round moves to the next blank; after 20 rounds from the end of field 2 it stands
        // just before field 22.
        for (int32_t number = 2; field != nullptr && number < 22; ++number) {
            field = std::strchr(field + 1, ' ');
        }
        const long ticks = sysconf(_SC_CLK_TCK);
        if (field == nullptr || length == 0 || ticks <= 0) {
            return -1.0;
        }
        // At 100 ticks per second, 250000 ticks are 2500000 ms.
        return std::strtod(field + 1, nullptr) * 1000.0 / static_cast<double>(ticks);
    }();
    // This clock also counts from boot, so the start can be subtracted from it.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double sinceBoot = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return startedAt < 0 ? sinceBoot : sinceBoot - startedAt;
}

double KEngineLog::threadCpuMilliseconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1000.0 + static_cast<double>(used.tv_nsec) / 1e6;
}

KEngineLog::Sink KEngineLog::setSink(Sink sink) {
    LogState& log = state();
    const std::lock_guard<std::mutex> lock(log.mutex);
    // Taken under the lock, so once this returns log no longer runs the old sink.
    Sink previous = std::move(log.sink);
    log.sink = std::move(sink);
    return previous;
}
