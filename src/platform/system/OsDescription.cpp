/*
 * Builds a one-line system description from the name, release and machine fields of uname.
 */
#include "platform/system/OsDescription.h"

#include <sys/utsname.h>

namespace platform {

std::string osDescription() {
    utsname name{};
    if (uname(&name) != 0) {
        return "Linux";
    }
    return std::string(name.sysname) + " " + name.release + " (" + name.machine + ")";
}

}  // namespace platform
