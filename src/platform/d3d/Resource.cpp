/*
 * Keeps a resource alive by two counts: references, which callers take, and binds, which the
 * device takes. An application resource goes when both are zero, whichever drops last, while a
 * texture's level passes the calls on to its parent. While its own reference count is above zero,
 * a resource holds a single reference on the device, and the device's ledger follows the same
 * changes.
 */
#include "platform/d3d/Resource.h"

#include "platform/d3d/Device.h"

namespace platform::d3d {

Resource::Resource(Device& owner, Ownership kind, Resource* container, Pool memoryPool, uint32_t usageFlags,
                   uint64_t bytes)
    : device(owner), ownership(kind), parent(container), pool(memoryPool), usage(usageFlags), memoryBytes(bytes) {
    if (ownership == Ownership::device) {
        references = 0;
    }
    if (ownership == Ownership::application) {
        device.AddRef();
        device.chargeMemory(pool, memoryBytes);
        if (pool == Pool::defaultPool) {
            ++device.ledger.defaultPoolObjects;
        }
    }
}

Resource::~Resource() {
    if (ownership != Ownership::application) {
        return;
    }
    // The memory is given back here and not at the last Release, so a released resource that is
    // still bound goes on counting.
    device.freeMemory(pool, memoryBytes);
    if (references > 0) {
        // Construction failed part way (out of memory): the maker's reference goes with the object.
        if (pool == Pool::defaultPool) {
            --device.ledger.defaultPoolObjects;
        }
        device.Release();
    }
}

uint32_t Resource::AddRef() {
    if (parent != nullptr) {
        return parent->AddRef();
    }
    // Only the step from 0 to 1 takes a device reference: three AddRef calls on the back buffer
    // cost the device one, which the third Release returns.
    if (++references == 1 && ownership == Ownership::device) {
        ++device.ledger.swapChainReferences;
        device.AddRef();
    }
    return references;
}

uint32_t Resource::Release() {
    if (parent != nullptr) {
        return parent->Release();
    }
    if (references == 0) {
        return 0;
    }
    if (--references > 0) {
        return references;
    }
    // deleteIfFree may destroy this object, so the device is reached through a local from here on.
    Device& owner = device;
    if (ownership == Ownership::device) {
        --owner.ledger.swapChainReferences;
    } else {
        if (pool == Pool::defaultPool) {
            --owner.ledger.defaultPoolObjects;
        }
        deleteIfFree();
    }
    // The reference this object held on the device goes last: it may end the device, which
    // unbinds (and so deletes) what is left.
    owner.Release();
    return 0;
}

void Resource::bind() {
    if (parent != nullptr) {
        parent->bind();
        return;
    }
    ++binds;
}

void Resource::unbind() {
    if (parent != nullptr) {
        parent->unbind();
        return;
    }
    // With references left, the last unbind deletes nothing; the later Release finds binds at 0
    // and does it.
    if (binds > 0 && --binds == 0 && references == 0) {
        deleteIfFree();
    }
}

bool Resource::isReferenced() const {
    return parent != nullptr ? parent->isReferenced() : references > 0;
}

uint64_t Resource::getGeneration() const {
    return generation;
}

void Resource::touch() {
    ++generation;
}

void Resource::deleteIfFree() {
    if (ownership == Ownership::application && binds == 0) {
        delete this;
    }
}

}  // namespace platform::d3d
