#include "framework/core/LarkLog.h"

#include "engine/core/KEngineLog.h"

namespace Lark {

void LogText(std::string_view line) {
    KEngineLog::log("%.*s", static_cast<int>(line.size()), line.data());
}

}  // namespace Lark
