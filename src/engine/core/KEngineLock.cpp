/*
 * Entering and leaving go straight to the section's recursive mutex; init and destroy change
 * nothing.
 */
#include "engine/core/KEngineLock.h"

KEngineLock::Section& KEngineLock::init(Section& section) {
    return section;
}

void KEngineLock::destroy(Section& /*section*/) {
}

void KEngineLock::enter(Section& section) {
    section.mutex.lock();
}

void KEngineLock::leave(Section& section) {
    section.mutex.unlock();
}
