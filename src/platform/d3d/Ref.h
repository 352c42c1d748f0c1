#pragma once

#include <utility>

namespace platform::d3d {

// Holds one reference to a device object and releases it when it goes; for code of our own that
// keeps objects (the device keeps references in plain pointers, as the callers of its interface do).
template <typename T>
class Ref {
public:
    Ref() = default;
    // Takes over a reference that the caller already holds (as an out-parameter gave it).
    explicit Ref(T* adopted) : object(adopted) {}
    Ref(const Ref& other) : object(other.object) {
        if (object != nullptr) {
            object->AddRef();
        }
    }
    Ref(Ref&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(object, other.object);
        return *this;
    }
    ~Ref() { reset(); }

    void reset() {
        if (T* const held = std::exchange(object, nullptr)) {
            held->Release();
        }
    }
    // For out-parameters: releases what is held and gives the slot to fill.
    T** put() {
        reset();
        return &object;
    }
    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};

}  // namespace platform::d3d
