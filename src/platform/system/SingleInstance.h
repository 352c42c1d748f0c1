#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// One running instance per user and tag, held as an abstract Unix socket named from the user id
// and the sanitised tag (nothing on disk, so nothing goes stale). A later instance that finds
// the name taken sends a raise request over it; the running instance counts the request at once
// and its window carries it out when it next pumps.

// True when another instance with this tag runs (it was sent a raise request). Otherwise this
// process now holds the name and listens for requests; a second call with the same tag then
// answers false again.
bool signalRunningInstance(std::string_view tag);

// Raise requests received and not yet taken; taking them resets the count.
int32_t pendingRaiseRequests();
int32_t takeRaiseRequests();

// The socket name for a tag (without the leading zero byte): bytes outside [A-Za-z0-9._-] are
// written as %XX, and a long tag is shortened to a prefix and a hash.
std::string instanceSocketName(std::string_view tag);

}  // namespace platform
