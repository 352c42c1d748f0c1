#include "engine/core/KEngineLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Lines longer than this are formatted on the heap.
constexpr size_t kLineBuffer = 1024;

void writeToStderr(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

struct LogState {
    std::mutex mutex;
    KEngineLog::Sink sink;

    LogState() {
        const char* const choice = std::getenv("VELLMARSH_LOG");
        if (choice != nullptr && std::strcmp(choice, "stderr") == 0) {
            sink = writeToStderr;
        }
    }
};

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
    va_copy(copy, arguments);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(copy);
        return;
    }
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

KEngineLog::Sink KEngineLog::setSink(Sink sink) {
    LogState& log = state();
    const std::lock_guard<std::mutex> lock(log.mutex);
    Sink previous = std::move(log.sink);
    log.sink = std::move(sink);
    return previous;
}
