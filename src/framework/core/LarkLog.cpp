/*
 * Hands text views to the engine log as a length and a pointer, because a view need not end in a
 * zero.
 */
#include "framework/core/LarkLog.h"

#include "engine/core/KEngineLog.h"

namespace Lark {

void LogText(std::string_view line) {
    KEngineLog::log("%.*s", static_cast<int>(line.size()), line.data());
}

void LogStartStep(std::string_view step) {
    KEngineLog::log("Start: %.*s (main thread CPU %.1f ms)", static_cast<int>(step.size()), step.data(),
                    KEngineLog::threadCpuMilliseconds());
}

}  // namespace Lark
