#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixtures/EditEventDriver.h"

// The input is a sequence of edit-box events, two bytes each; the box's caret, selection and
// first visible character must stay inside its text after every one of them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = runEditEvents({data, size});
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
