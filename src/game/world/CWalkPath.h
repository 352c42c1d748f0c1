#pragma once

#include <cstdint>
#include <vector>

#include "game/app/maths/CFloatPoint.h"

namespace Lark {
class Graphics;
}

// A point of a walking path. For a control point the flag means passable; for a sample it means
// passable so far.
struct CWalkPathPoint {
    float x = 0;
    float y = 0;
    uint8_t flag = 0;
};

// The polyline one walker (or one route preview) follows: control points added in walking order,
// then resampled once into points about a pixel apart, so that the point at a fraction of the
// walk is a constant-time lookup. Single precision throughout, as the walkers' timing depends on
// the lengths.
class CWalkPath {
public:
    void AddPoint(float x, float y, uint8_t flag);
    // Computes the length and the samples from the control points, after removing adjacent
    // near-duplicates of the same flag. Starts afresh each time: a second call gives the same
    // samples, not twice as many. Nothing without control points.
    void Rebuild();
    // The sum of the segment lengths as the last Rebuild measured them; 0 before.
    float GetLength() const { return totalLength; }
    // The sample at the fraction t of the sample list: the last one beyond 1, the first one below 0
    // or for a t that is not a number. Without samples (0, 0), and the flag is left as it was.
    CFloatPoint PointAt(float t, uint8_t* flag) const;
    // Erases each control point that lies less than a pixel from the next one (flags not compared),
    // never the last; nothing with fewer than three. Used by animals before Rebuild.
    void RemoveClosePoints();
    // Frees both lists and the length.
    void Clear();
    // The debug view of the samples: each step as three lines a pixel apart, in the debug colour of
    // its four-way direction.
    void DebugDraw(Lark::Graphics* g) const;

    const std::vector<CWalkPathPoint>& GetControlPoints() const { return controlPoints; }
    const std::vector<CWalkPathPoint>& GetSamples() const { return samples; }

private:
    // Erases the earlier of the first two adjacent control points with the same flag less than
    // sqrt(0.1) apart, again from the start, while more than two remain.
    void RemoveDuplicatePoints();
    // The samples of the segment from control point d, with the running flag.
    void SampleSegment(size_t d, uint8_t runningFlag);

    std::vector<CWalkPathPoint> controlPoints;
    float totalLength = 0;
    std::vector<CWalkPathPoint> samples;
};
