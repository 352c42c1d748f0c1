#pragma once

#include <cstdint>

// A value that bounces between a bottom and a top a given number of times, holding a moment at
// each end: the brief glow or swell that draws the player's eye to an object. Idle at the bottom
// from construction until the first Start.
class CPulse {
public:
    CPulse(float top, float bottom) : top(top), bottom(bottom) {}

    // Still bouncing, or not yet back at the bottom.
    bool IsActive() const { return repeats != 0 || value != bottom; }
    // Sets the bounces to do; an idle pulse starts rising, a running one keeps its phase.
    void Start(int32_t count);
    // One step of 0.01 s; nothing while idle.
    void Update();

    float value = 0;
    // Bounces still to do; a bounce ends when the value has held at the bottom.
    int32_t repeats = 0;
    // Seconds spent at the current end.
    float holdTimer = 0;
    float holdTop = 0.15f;
    float holdBottom = 0.15f;
    // 1 rising, -1 falling, 0 idle.
    int32_t direction = 1;
    float top;
    float bottom;
    // Per second.
    float riseSpeed = 3.5f;
    float fallSpeed = 3.5f;
};
