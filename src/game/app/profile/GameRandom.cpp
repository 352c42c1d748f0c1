/*
 * Serves random numbers from one of two places: the journal while it plays back, otherwise the
 * generator, whose draws are also passed to the journal while it records. The journal is asked for
 * anew on each request, so recording can start or stop between draws.
 */
#include "game/app/profile/GameRandom.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/core/MersenneTwister.h"
#include "game/app/profile/GameRandomJournal.h"

namespace Lark {

namespace {

// The largest float below 2^31, so that a clamped value always converts to an int32_t.
constexpr float kLargestIntFloat = 2147483520.0f;

GameRandomJournalSource journalSource = nullptr;

float ClampReplayed(float value, float low, float high) {
    // std::clamp would let a NaN through, and converting that to an integer is undefined. The
    // ranges of both callers contain 0.
    return std::isnan(value) ? 0.0f : std::clamp(value, low, high);
}

GameRandomJournal* Journal() {
    return journalSource != nullptr ? journalSource() : nullptr;
}

}  // namespace

GameRandomJournalSource SetGameRandomJournalSource(GameRandomJournalSource source) {
    return std::exchange(journalSource, source);
}

int32_t GameRandomInt(int32_t n) {
    GameRandomJournal* const app = Journal();
    if (app != nullptr && app->IsPlayingBack()) {
        const float high = n >= 1 ? std::min(static_cast<float>(n - 1), kLargestIntFloat) : kLargestIntFloat;
        const auto value = static_cast<int32_t>(ClampReplayed(std::trunc(app->NextRecordedRandom()), 0.0f, high));
        // A float can't hold every large n - 1: for n = 16777220 the bound rounds up to 16777220,
        // so the integer limit is applied again.
        return n >= 1 ? std::min(value, n - 1) : value;
    }
    const int32_t value = RandomInt(n);
    if (app != nullptr && app->IsRecording()) {
        app->RecordRandom(static_cast<float>(value));
    }
    return value;
}

float GameRandomFloat(float max) {
    GameRandomJournal* const app = Journal();
    if (app != nullptr && app->IsPlayingBack()) {
        return ClampReplayed(app->NextRecordedRandom(), std::min(max, 0.0f), std::max(max, 0.0f));
    }
    const float value = RandomFloat(max);
    if (app != nullptr && app->IsRecording()) {
        app->RecordRandom(value);
    }
    return value;
}

}  // namespace Lark
