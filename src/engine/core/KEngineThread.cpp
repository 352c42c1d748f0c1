#include "engine/core/KEngineThread.h"

#include <system_error>

#include "engine/core/KEngineLog.h"
#include "platform/crash/CrashStack.h"
#include "platform/thread/ThreadPriority.h"

namespace {

// How far the lowest and highest levels move a thread's nice value from where it started.
constexpr int kPriorityNiceStep = 5;

}  // namespace

KEngineThread::~KEngineThread() {
    if (handle.joinable()) {
        handle.detach();
    }
}

void KEngineThread::start(EntryFunction entry, void* userData, int32_t argument) {
    wait();
    run = std::make_shared<Run>();
    run->entry = entry;
    run->userData = userData;
    run->argument = argument;
    try {
        handle = std::thread(threadEntry, run);
    } catch (const std::system_error&) {
        // No thread: the record stays unfinished and waiting on it returns at once.
        KEngineLog::log("Thread: cannot start thread, ERROR");
    }
}

void KEngineThread::wait() {
    if (handle.joinable()) {
        handle.join();
    }
}

void KEngineThread::setPriority(int32_t level) {
    if (!run || level < -1 || level > 1) {
        return;
    }
    const std::lock_guard<std::mutex> lock(run->priorityMutex);
    run->priority = level;
    applyPriority(*run);
}

int32_t KEngineThread::getPriority() const {
    if (!run) {
        return 0;
    }
    const std::lock_guard<std::mutex> lock(run->priorityMutex);
    return run->priority;
}

bool KEngineThread::isFinished() const {
    return run && run->finished.load(std::memory_order_acquire);
}

void KEngineThread::threadEntry(std::shared_ptr<Run> run) {
    const platform::CrashStackScope crashStack;
    {
        const std::lock_guard<std::mutex> lock(run->priorityMutex);
        run->threadId = platform::currentThreadId();
        run->baseNice = platform::threadNice(run->threadId);
        applyPriority(*run);  // a level set before the thread got here
    }
    run->entry(run->userData, run->argument);
    {
        // Kernel ids are reused: once the thread ends, a level change must not reach another.
        const std::lock_guard<std::mutex> lock(run->priorityMutex);
        run->threadId = 0;
    }
    run->finished.store(true, std::memory_order_release);
}

void KEngineThread::applyPriority(const Run& run) {
    if (run.threadId == 0) {
        return;
    }
    // Raising fails without privileges; the thread then simply keeps its level.
    platform::setThreadNice(run.threadId, run.baseNice - run.priority * kPriorityNiceStep);
}
