#pragma once

// The empty root of the engine's classes.
class KObjectBase {
public:
    virtual ~KObjectBase() = default;
};
