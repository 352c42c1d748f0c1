#pragma once

#include "engine/core/KObjectListable.h"

// A pixel shader that KWindow::setPixelShader binds. Each back end derives its own, carrying the
// device's shader, and keeps them on its own class-wide list so that the window can release and
// restore them around a device reset. Nothing in the engine makes one yet.
class KPixelShader : public KObjectListable {
protected:
    explicit KPixelShader(KObjectList& list) : KObjectListable(list) {}
};
