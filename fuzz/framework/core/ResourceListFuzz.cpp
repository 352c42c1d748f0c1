// The resource manager over any resource-list file: every section parsed into records, then the
// record look-ups of each kind for an id the seeds use. Nothing is loaded.
#include <cstdint>
#include <string>

#include "files/FuzzFiles.h"
#include "framework/app/ResourceManager.h"
#include "framework/core/LarkStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::ScratchFile scratch("resources", ".xml");
    const std::string& path = scratch.write(data, size);
    Lark::ResourceManager manager;
    // A list that fails to parse must still leave a manager that answers every lookup.
    static_cast<void>(manager.ParseResourcesFile(Lark::WidenString(path)));
    manager.GetImageRes(u"a");
    manager.GetSoundRes(u"a");
    manager.GetMusicRes(u"a");
    manager.GetFontRes(u"a");
    manager.GetMovieRes(u"a");
    manager.GetGroupIds(u"main");
    return 0;
}
