#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

namespace platform {

// Hands a web address to the desktop's opener (xdg-open) and returns at once; nothing is reported
// when no opener can be started. The address is checked by the caller: it reaches the opener as
// its one argument, never through a shell.
void openExternalLink(const std::string& address);

// Replaces what openExternalLink does (tests record the addresses); returns the handler it
// replaces. An empty handler restores the real opener.
using ExternalLinkHandler = std::function<void(const std::string& address)>;
ExternalLinkHandler setExternalLinkHandler(ExternalLinkHandler handler);

// Starts the program (looked up on PATH unless it holds a '/') with the argument as its only
// argument, with the caller's environment, its standard input from /dev/null and the default
// signal dispositions, and does not wait for it. Children started here that have ended since are
// reaped first, so none stays behind as a zombie past the next call. The child's id, or -1 when
// it could not be started.
pid_t startDetached(const std::string& program, const std::string& argument);

// Reaps the children of startDetached that have ended, without waiting for the others; the number
// still running.
size_t reapDetachedChildren();

}  // namespace platform
