#pragma once

#include <string>

namespace platform {

// "Linux <release> (<machine>)" from uname; "Linux" alone when uname fails.
std::string osDescription();

}  // namespace platform
