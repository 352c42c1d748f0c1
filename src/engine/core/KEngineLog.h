#pragma once

#include <functional>
#include <string_view>

// The engine's log entry. Every diagnostic of the engine is phrased "Area: text" and handed to
// the sink, which writes nothing unless one is installed: tests install a capturing sink, and
// VELLMARSH_LOG=stderr in the environment sends the lines to standard error, and
// VELLMARSH_LOG=stderr-timed does so with the milliseconds since the process started before each
// (to see where start-up spends its time).
class KEngineLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    // The framework hands over its log file, title and version; the engine opens no file.
    static void resetLog(const char* logFilePath, const char* productTitle, const char* version);

    // printf syntax. The format is always a constant of the engine; outside text (file names,
    // entry names) only ever arrives as an argument.
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The sink a value of VELLMARSH_LOG chooses: none for no value or an unknown one.
    static Sink sinkForSetting(const char* setting);

    // Milliseconds since the process started (the start as the kernel keeps it, to 10 ms; the
    // differences between two calls are exact), or since boot where that start is unknown.
    static double millisecondsSinceStart();
    // The CPU time the calling thread has used, in milliseconds, which a machine busy with other
    // work stretches less than the time since the start.
    static double threadCpuMilliseconds();

    // Installs a sink (an empty one silences the log) and returns the one it replaces.
    static Sink setSink(Sink sink);
};
