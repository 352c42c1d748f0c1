// A zip directory over any bytes, then every entry looked up, inflated (deciphered when it is
// enciphered) and read.
#include <cstdint>
#include <memory>

#include "engine/core/KResourceFile.h"
#include "engine/core/archive/KResourceArchiveZip.h"
#include "files/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::ScratchFile scratch("zip");
    KResourceArchiveZip archive;
    if (archive.openArchive(scratch.write(data, size).c_str(), 0, "fuzz") != 0) {
        return 0;
    }
    for (int32_t i = 0; i < archive.getEntryCount(); ++i) {
        fuzzfiles::exercise(archive, archive.getEntryName(i));
    }
    archive.enumerateFolder(
            "", [](const char*, bool, void*) { return true; }, nullptr);
    return 0;
}
