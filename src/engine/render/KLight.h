#pragma once

#include <cstdint>

// One light of the 3D state (KWindow::setLight); a plain record, zero until filled.
struct KLight {
    static constexpr int32_t directional = 1;

    int32_t type = 0;  // directional, anything else positional
    float diffuseR = 0;
    float diffuseG = 0;
    float diffuseB = 0;
    float diffuseA = 0;
    float positionX = 0;
    float positionY = 0;
    float positionZ = 0;
    float directionX = 0;
    float directionY = 0;
    float directionZ = 0;
    float attenuationConstant = 0;
    float attenuationLinear = 0;
    float attenuationQuadratic = 0;
};
