#pragma once

#include <mutex>

// Critical sections: re-entrant locks owned by the objects that embed them. The thread that holds
// a section may enter it again; other threads wait until it has left as often as it entered.
class KEngineLock {
public:
    class Section {
    public:
        Section() = default;
        Section(const Section&) = delete;
        Section& operator=(const Section&) = delete;

    private:
        friend class KEngineLock;
        std::recursive_mutex mutex;
    };

    // A section is ready once constructed and released with its owner; init and destroy mark
    // where its use begins and ends. init returns the same section.
    static Section& init(Section& section) { return section; }
    static void destroy(Section& /*section*/) {}
    // Inline, so that a section costs no more than the mutex inside it.
    static void enter(Section& section) { section.mutex.lock(); }
    static void leave(Section& section) { section.mutex.unlock(); }

    // Holds a section from its construction to the end of its scope.
    class Scope {
    public:
        explicit Scope(Section& section) : section(section) { enter(section); }
        ~Scope() { leave(section); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Section& section;
    };
};
