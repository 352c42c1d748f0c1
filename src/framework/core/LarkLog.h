#pragma once

#include <string_view>

#include "framework/core/LarkFormat.h"

namespace Lark {

// The framework's log sink: the formatted line goes to the engine's log, which writes nothing
// unless a sink is installed there (tests capture it; VELLMARSH_LOG=stderr shows it).
void LogText(std::string_view line);

// A step of the application's start reached, for the log's timed form to show where the time
// to the first picture goes: "Start: <step> (main thread CPU <ms> ms)".
void LogStartStep(std::string_view step);

template <typename... Args>
void LogMessage(std::string_view format, const Args&... args) {
    LogText(Format(format, args...));
}

}  // namespace Lark
