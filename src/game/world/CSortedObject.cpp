/*
 * Forwards drawing and the sort key to the wrapped scene object.
 */
#include "game/world/CSortedObject.h"

#include "game/scenes/CDrawableObject.h"

void CSortedObject::Draw(Lark::Graphics* g) {
    sceneObject->DrawDirect(g, nullptr);
}

float CSortedObject::GetSortY() {
    return sceneObject->GetPosition().y;
}
