#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// The rules of one person kind (workers, the hero, wolves, town people ...). Speeds are scene
// pixels per update, times seconds, shifts scene pixels.
struct CPersonSettings {
    float runSpeed = 1.0f;
    float walkSpeed = 1.0f;
    // Frames per second of its animations.
    float frameRate = 15.0f;
    float stayTime = 1.5f;
    float drawScale = 1.0f;
    float heroInteractionTime = 10.0f;
    // Drawn this many pixels higher.
    int32_t drawShiftY = 12;
    float progressPanelShiftX = 0;
    float progressPanelShiftY = 60.0f;
    float attentionIconShiftX = 0;
    float attentionIconShiftY = 0;
    std::u16string drawName;
};

}  // namespace Lark
