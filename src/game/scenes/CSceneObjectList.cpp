/*
 * Keeps a reading vector and an owning vector in step, so that one index names the same object in
 * both.
 */
#include "game/scenes/CSceneObjectList.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "game/scenes/CDrawableObject.h"

namespace Lark {

CSceneObjectList::CSceneObjectList() = default;

CSceneObjectList::~CSceneObjectList() {
    Clear();
}

void CSceneObjectList::Add(std::unique_ptr<CDrawableObject> object) {
    if (object == nullptr) {
        return;
    }
    // The plain pointer is taken before the move below leaves object null.
    order.push_back(object.get());
    owned.push_back(std::move(object));
}

std::unique_ptr<CDrawableObject> CSceneObjectList::Release(const CDrawableObject* object) {
    const auto found = std::find(order.begin(), order.end(), object);
    if (found == order.end()) {
        return nullptr;
    }
    const auto index = std::distance(order.begin(), found);
    std::unique_ptr<CDrawableObject> released = std::move(owned[static_cast<size_t>(index)]);
    owned.erase(owned.begin() + index);
    order.erase(found);
    return released;
}

void CSceneObjectList::Clear() {
    // While a destructor runs here, order still has its full length, but its earlier entries point
    // to objects already deleted.
    for (std::unique_ptr<CDrawableObject>& object : owned) {
        object.reset();
    }
    owned.clear();
    order.clear();
}

}  // namespace Lark
