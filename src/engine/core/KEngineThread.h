#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// A worker thread, made and deleted by its owner. The entry function runs once per start and is
// never stopped from outside; the owner waits for it, or polls isFinished, before deleting the
// record. A record deleted while its thread still runs lets the thread finish on its own.
class KEngineThread {
public:
    using EntryFunction = void (*)(void* userData, int32_t argument);

    KEngineThread() = default;
    ~KEngineThread();
    KEngineThread(const KEngineThread&) = delete;
    KEngineThread& operator=(const KEngineThread&) = delete;

    // Starts a thread that calls entry(userData, argument). A record runs one thread at a time:
    // starting again first waits for the previous thread.
    void start(EntryFunction entry, void* userData, int32_t argument);
    // Blocks until the thread has ended; returns at once when none was started or it was
    // already waited for.
    void wait();
    // -1 lowest, 0 normal, 1 highest; any other level, or a record never started, changes
    // nothing. Best effort: a level the system refuses is still kept as the requested one.
    void setPriority(int32_t level);
    // The level last accepted by setPriority (0 until then).
    int32_t getPriority() const;
    // Set by the thread once its entry function has returned.
    bool isFinished() const;

private:
    // What the thread shares with its record. The thread holds a reference of its own, so
    // deleting the record while the thread runs leaves nothing dangling.
    struct Run {
        EntryFunction entry = nullptr;
        void* userData = nullptr;
        int32_t argument = 0;
        std::atomic<bool> finished{false};

        std::mutex priorityMutex;  // guards the fields below
        int32_t priority = 0;
        int32_t threadId = 0;  // kernel id while the thread runs, else 0
        int baseNice = 0;      // the nice value the thread started with
    };

    static void threadEntry(std::shared_ptr<Run> run);
    static void applyPriority(const Run& run);

    std::thread handle;
    std::shared_ptr<Run> run;
};
