// The tar walk over any bytes, then every entry it made looked up, loaded and read.
#include <cstdint>
#include <memory>

#include "engine/core/KResourceFile.h"
#include "engine/core/archive/KResourceArchiveTar.h"
#include "files/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::ScratchFile scratch("tar");
    KResourceArchiveTar archive;
    if (archive.openArchive(scratch.write(data, size).c_str(), 0, nullptr) != 0) {
        return 0;
    }
    for (int32_t i = 0; i < archive.getEntryCount(); ++i) {
        fuzzfiles::exercise(archive, archive.getEntryName(i));
    }
    archive.enumerateFolder(
            "", [](const char*, bool, void*) { return true; }, nullptr);
    return 0;
}
