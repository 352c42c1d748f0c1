#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Lark {

class CDrawableObject;

// The scene objects of a board: owned here, in draw order within a layer. It reads as a list of
// plain pointers; only Add and Release move ownership in and out.
class CSceneObjectList {
public:
    using value_type = CDrawableObject*;
    using const_iterator = std::vector<CDrawableObject*>::const_iterator;
    using iterator = const_iterator;
    using const_reverse_iterator = std::vector<CDrawableObject*>::const_reverse_iterator;

    CSceneObjectList();
    // Deletes the objects in list order (Clear).
    ~CSceneObjectList();
    CSceneObjectList(const CSceneObjectList&) = delete;
    CSceneObjectList& operator=(const CSceneObjectList&) = delete;

    // Appends the object; null is not added.
    void Add(std::unique_ptr<CDrawableObject> object);
    // Takes the object off the list and hands it back; null when it is not on the list.
    std::unique_ptr<CDrawableObject> Release(const CDrawableObject* object);
    // Deletes the objects in list order; the list still names each one while it is deleted.
    void Clear();

    const_iterator begin() const { return order.begin(); }
    const_iterator end() const { return order.end(); }
    const_reverse_iterator rbegin() const { return order.rbegin(); }
    const_reverse_iterator rend() const { return order.rend(); }
    size_t size() const { return order.size(); }
    bool empty() const { return order.empty(); }
    CDrawableObject* operator[](size_t index) const { return order[index]; }

    friend bool operator==(const CSceneObjectList& list, const std::vector<CDrawableObject*>& objects) {
        return list.order == objects;
    }

private:
    // The same objects in the same order: order is what the board reads, owned what deletes them.
    std::vector<CDrawableObject*> order;
    std::vector<std::unique_ptr<CDrawableObject>> owned;
};

}  // namespace Lark
