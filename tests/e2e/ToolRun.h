#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

struct ToolResult {
    // The exit status; 128 + the signal when a signal ended it; -1 when it could not be started
    // or ran past its limit (it is then killed).
    int status = -1;
    // What it wrote to its standard output and standard error, together.
    std::string output;
};

// The status a finished child reports: its exit status, or 128 + the signal that ended it.
int ExitStatusOf(int waitStatus);

// Runs a standard tool (looked up on PATH) with its arguments, without a shell, and waits for it
// at most limit.
ToolResult RunTool(const std::vector<std::string>& command,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(30000));

}  // namespace e2e
