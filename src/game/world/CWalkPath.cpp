/*
 * Turns a list of control points into evenly spaced samples and looks positions up by fraction.
 * Points are added first, RemoveClosePoints may thin them, and Rebuild then fills the samples and
 * the length that PointAt, GetLength and DebugDraw read. Later changes to the control points have
 * no effect on those until the next Rebuild. Passability is carried along the path: after the
 * first control point with flag 0, the sampled steps stay 0.
 */
#include "game/world/CWalkPath.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/maths/GameDirections.h"

namespace {

// A path read from hostile data may be as long as a float allows: beyond this many samples (a
// walk of about a million pixels) the samples stop, so memory stays bounded.
constexpr size_t kMaxSamples = size_t{1} << 20;
// A segment of length 0 stands still for this many samples.
constexpr size_t kStillSamples = 9;
// Squared distances below which adjacent control points count as one.
constexpr float kDuplicateDistance = 0.1f;
constexpr float kCloseDistance = 1.0f;

float SquaredStepDistance(const CWalkPathPoint& a, const CWalkPathPoint& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

}  // namespace

void CWalkPath::AddPoint(float x, float y, uint8_t flag) {
    controlPoints.push_back({x, y, flag});
}

void CWalkPath::Rebuild() {
    samples.clear();
    totalLength = 0;
    if (controlPoints.empty()) {
        return;
    }
    RemoveDuplicatePoints();
    // Starts passable and can only drop to 0. The last control point begins no segment, so its own
    // flag does not change the running one.
    uint8_t runningFlag = 1;
    for (size_t d = 0; d + 1 < controlPoints.size(); ++d) {
        if (controlPoints[d].flag == 0) {
            runningFlag = 0;
        }
        SampleSegment(d, runningFlag);
    }
    // Happens with a single control point, or when each segment is too short to sample. The
    // control points then serve as samples, with their own flags.
    if (samples.empty()) {
        samples = controlPoints;
        return;
    }
    // Segments leave out their end point, so the end of the path is added here.
    samples.push_back({controlPoints.back().x, controlPoints.back().y, runningFlag});
}

void CWalkPath::RemoveDuplicatePoints() {
    while (controlPoints.size() > 1) {
        size_t index = 0;
        // Equal flags are required, so two points on one spot that mark a change of passability
        // both stay.
        while (index + 1 < controlPoints.size() &&
               !(controlPoints[index].flag == controlPoints[index + 1].flag &&
                 SquaredStepDistance(controlPoints[index], controlPoints[index + 1]) < kDuplicateDistance)) {
            ++index;
        }
        if (index + 1 == controlPoints.size()) {
            return;
        }
        controlPoints.erase(controlPoints.begin() + static_cast<std::ptrdiff_t>(index));
        // Tested after the erase: three equal points stop at two, while two equal points become
        // one, which Rebuild then copies as the only sample.
        if (controlPoints.size() <= 2) {
            return;
        }
    }
}

void CWalkPath::SampleSegment(size_t d, uint8_t runningFlag) {
    const CWalkPathPoint& from = controlPoints[d];
    const CWalkPathPoint& to = controlPoints[d + 1];
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Added before the early returns, so a segment too short to be sampled still counts towards
    // the length.
    totalLength += length;
    const size_t room = kMaxSamples - std::min(samples.size(), kMaxSamples);
    // Points on one spot can survive the duplicate removal when their flags differ. The repeated
    // samples make the walker pause there, although the length does not grow.
    if (length == 0) {
        samples.insert(samples.end(), std::min(kStillSamples, room), from);
        return;
    }
    if (!std::isfinite(length)) {
        return;
    }
    // The step divides the whole length; only the count of samples is held to the bound.
    const float sampledLength = std::min(length, static_cast<float>(kMaxSamples));
    // A length of 10.5 gives 10 parts, a step of 1.05 and 9 samples, at 0 to 8.4 along the
    // segment. The next segment, or the closing sample in Rebuild, supplies the end point.
    const float parts = std::trunc(sampledLength);
    const float count = std::trunc(sampledLength - 1);
    // True for lengths under 2 pixels, which add no samples of their own.
    if (count < 1) {
        return;
    }
    const float step = length / parts;
    const CFloatPoint unit = CFloatPoint{dx, dy}.GetNormalized();
    // The room left is shared by the whole path, so a long early segment can leave later ones
    // without samples.
    const size_t taken = std::min(static_cast<size_t>(count), room);
    for (size_t j = 0; j < taken; ++j) {
        const float along = step * static_cast<float>(j);
        samples.push_back({from.x + unit.x * along, from.y + unit.y * along, runningFlag});
    }
}

// With 101 samples a t of 0.5 gives index 50. The index is rounded down, with no blending between
// samples. A t that is not a number fails both comparisons and keeps index 0.
CFloatPoint CWalkPath::PointAt(float t, uint8_t* flag) const {
    if (samples.empty()) {
        return {};
    }
    size_t index = 0;
    if (t > 1) {
        index = samples.size() - 1;
    } else if (t > 0) {
        const float at = t * static_cast<float>(samples.size() - 1);
        index = std::min(static_cast<size_t>(at), samples.size() - 1);
    }
    const CWalkPathPoint& sample = samples[index];
    if (flag != nullptr) {
        *flag = sample.flag;
    }
    return {sample.x, sample.y};
}

void CWalkPath::RemoveClosePoints() {
    // Checked on entry only, so a tight cluster of three or more points can still shrink to its
    // last one.
    if (controlPoints.size() < 3) {
        return;
    }
    size_t index = 0;
    while (index + 1 < controlPoints.size()) {
        if (SquaredStepDistance(controlPoints[index], controlPoints[index + 1]) < kCloseDistance) {
            // The index stays put after an erase, so the point that moved into this place is
            // compared with its new neighbour.
            controlPoints.erase(controlPoints.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
}

void CWalkPath::Clear() {
    controlPoints.clear();
    samples.clear();
    totalLength = 0;
}

void CWalkPath::DebugDraw(Lark::Graphics* g) const {
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    // Starts at the second sample because each line needs the one before it; with fewer than two
    // samples nothing is drawn.
    for (size_t index = 1; index < samples.size(); ++index) {
        const CWalkPathPoint& from = samples[index - 1];
        const CWalkPathPoint& to = samples[index];
        g->SetColor(Lark::GetDirectionDebugColor(Lark::GetDirection(to.x - from.x, to.y - from.y, false)));
        for (const float shift : {0.0f, -1.0f, 1.0f}) {
            g->DrawLine(Lark::TruncateToInt(from.x), Lark::TruncateToInt(from.y + shift), Lark::TruncateToInt(to.x),
                        Lark::TruncateToInt(to.y + shift));
        }
    }
}
