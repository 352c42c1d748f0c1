#include "engine/core/KObjectListable.h"

KObjectListable::KObjectListable(KObjectList& list) : owner(&list) {
    previous = list.last;
    if (list.last != nullptr) {
        list.last->next = this;
    } else {
        list.first = this;
    }
    list.last = this;
    ++list.count;
}

KObjectListable::~KObjectListable() {
    if (previous != nullptr) {
        previous->next = next;
    } else {
        owner->first = next;
    }
    if (next != nullptr) {
        next->previous = previous;
    } else {
        owner->last = previous;
    }
    --owner->count;
}
