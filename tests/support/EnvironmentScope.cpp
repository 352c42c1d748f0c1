/*
 * Saves a variable on entry and puts it back, or removes it, on exit.
 */
#include "support/EnvironmentScope.h"

#include <cstdlib>

EnvironmentScope::EnvironmentScope(const char* name, const char* value) : name(name) {
    if (const char* const old = std::getenv(name)) {
        // Copied, since setenv may invalidate the pointer from getenv.
        previous = old;
    }
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

EnvironmentScope::~EnvironmentScope() {
    if (previous) {
        setenv(name, previous->c_str(), 1);
    } else {
        unsetenv(name);
    }
}
