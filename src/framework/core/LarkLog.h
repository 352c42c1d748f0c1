#pragma once

#include <string_view>

#include "framework/core/LarkFormat.h"

namespace Lark {

// The framework's log sink: the formatted line goes to the engine's log, which writes nothing
// unless a sink is installed there (tests capture it; VELLMARSH_LOG=stderr shows it).
void LogText(std::string_view line);

template <typename... Args>
void LogMessage(std::string_view format, const Args&... args) {
    LogText(Format(format, args...));
}

}  // namespace Lark
