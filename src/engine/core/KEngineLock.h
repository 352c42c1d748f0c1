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
    static Section& init(Section& section);
    static void destroy(Section& section);
    static void enter(Section& section);
    static void leave(Section& section);
};
