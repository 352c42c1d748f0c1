/*
 * Swaps in a log sink that copies each line into a vector, with one mutex around writing and
 * reading, so a test may look at the lines while other threads still log.
 */
#include "support/CapturingLogSink.h"

#include <algorithm>

CapturingLogSink::CapturingLogSink() {
    // The lambda holds this, so the object must outlive its time as the sink; the destructor ends
    // that time by putting the previous sink back.
    previous = KEngineLog::setSink([this](std::string_view line) {
        const std::lock_guard<std::mutex> lock(mutex);
        captured.emplace_back(line);
    });
}

CapturingLogSink::~CapturingLogSink() {
    KEngineLog::setSink(std::move(previous));
}

std::vector<std::string> CapturingLogSink::lines() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return captured;
}

bool CapturingLogSink::contains(const std::string& line) const {
    const std::lock_guard<std::mutex> lock(mutex);
    return std::find(captured.begin(), captured.end(), line) != captured.end();
}

void CapturingLogSink::clear() {
    const std::lock_guard<std::mutex> lock(mutex);
    captured.clear();
}
