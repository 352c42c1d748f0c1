/*
 * Fills the position, face point and both type strings; other members keep their in-class
 * defaults.
 */
#include "game/world/CInteractionObj.h"

CInteractionObj::CInteractionObj(float x, float y, const std::string& type)
    : faceX(x), faceY(y), typeName(type), baseType(type), posX(x), posY(y) {
}
