#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/KEngineLog.h"

// Collects the engine log while it lives, then restores the sink it replaced.
class CapturingLogSink {
public:
    CapturingLogSink();
    ~CapturingLogSink();
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;
    void clear();

private:
    mutable std::mutex mutex;
    std::vector<std::string> captured;
    KEngineLog::Sink previous;
};
