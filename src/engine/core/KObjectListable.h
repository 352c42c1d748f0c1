#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

class KObjectListable;

// The class-wide list of one concrete class: every live object of that class, oldest first.
// Objects are made and destroyed on the main thread, so the list takes no lock.
struct KObjectList {
    KObjectListable* first = nullptr;
    KObjectListable* last = nullptr;
    int32_t count = 0;
};

// Base of the engine objects that must be found again as a group (pictures and batches around a
// device reset, sounds, archives). A concrete class owns one static KObjectList and hands it to
// this constructor; the object is appended there and unlinked when it is destroyed.
class KObjectListable : public KObjectBase {
public:
    KObjectListable(const KObjectListable&) = delete;
    KObjectListable& operator=(const KObjectListable&) = delete;

    KObjectListable* getNext() const { return next; }
    KObjectListable* getPrevious() const { return previous; }

    // Calls visit(T&) for every object on the list, oldest first. The visitor may destroy the
    // object it is given, since the next link is read before the call.
    template <class T, class Visit>
    static void forEach(const KObjectList& list, Visit&& visit) {
        KObjectListable* object = list.first;
        while (object != nullptr) {
            KObjectListable* const following = object->next;
            visit(static_cast<T&>(*object));
            object = following;
        }
    }

protected:
    explicit KObjectListable(KObjectList& list);
    // An object that is put on a list later, by linkTo: a class whose lists are shared with
    // another thread links and unlinks its objects under its own lock.
    struct Unlinked {};
    explicit KObjectListable(Unlinked);
    // Takes the object off the list that holds it, if any.
    ~KObjectListable() override;

    // Appends the object to a list; it must be on none.
    void linkTo(KObjectList& list);
    // Takes the object off its list; nothing when it is on none.
    void unlink();
    // The list that holds the object, or none.
    KObjectList* getList() const { return owner; }

private:
    KObjectList* owner;
    KObjectListable* next = nullptr;
    KObjectListable* previous = nullptr;
};
