/*
 * Keeps an intrusive doubly linked list: linkTo appends at the tail, unlink joins the neighbours
 * or moves the list's ends, and owner tells whether the object is linked.
 */
#include "engine/core/KObjectListable.h"

KObjectListable::KObjectListable(KObjectList& list) : owner(nullptr) {
    linkTo(list);
}

KObjectListable::KObjectListable(Unlinked) : owner(nullptr) {
}

KObjectListable::~KObjectListable() {
    unlink();
}

void KObjectListable::linkTo(KObjectList& list) {
    owner = &list;
    previous = list.last;
    next = nullptr;
    if (list.last != nullptr) {
        list.last->next = this;
    } else {
        list.first = this;
    }
    list.last = this;
    ++list.count;
}

void KObjectListable::unlink() {
    // The destructor comes here too, so an object already unlinked must leave the count alone.
    if (owner == nullptr) {
        return;
    }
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
    owner = nullptr;
    next = nullptr;
    previous = nullptr;
}
