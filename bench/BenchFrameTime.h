#pragma once

#include <chrono>
#include <ctime>

// The time a stretch of work took, on the wall clock and on this thread's CPU clock, in
// milliseconds. On a shared machine the thread's CPU time leaves out the time other processes
// held the core, which the wall clock counts.
struct BenchFrameTime {
    double wall = 0;
    double cpu = 0;

    BenchFrameTime& operator+=(const BenchFrameTime& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
    BenchFrameTime Per(double count) const {
        return count > 0 ? BenchFrameTime{wall / count, cpu / count} : BenchFrameTime{};
    }
};

// Started at construction; Elapsed answers the time since.
class BenchFrameClock {
public:
    BenchFrameTime Elapsed() const {
        const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - wallStart;
        return {wall.count(), ThreadCpuMilliseconds() - cpuStart};
    }

private:
    static double ThreadCpuMilliseconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    double cpuStart = ThreadCpuMilliseconds();
};
