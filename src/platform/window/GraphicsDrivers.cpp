#include "platform/window/GraphicsDrivers.h"

#include <string>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <link.h>

namespace platform {

void keepGraphicsDriversLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* found) {
                const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
                if (path.find("/dri/") != std::string_view::npos) {
                    static_cast<std::vector<std::string>*>(found)->emplace_back(path);
                }
                return 0;
            },
            &drivers);
    for (const std::string& driver : drivers) {
        // The handle is dropped on purpose: a library opened with RTLD_NODELETE is never unloaded.
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace platform
