#pragma once

#include <functional>
#include <string_view>

// A hook that hears every resource the game asks for by name and does not find: pictures, sounds,
// music, texts, XML files, animations and particle emitters. It lives beside the XML reader, the
// lowest of its callers. Nothing listens in the game; checks of the demo content listen to prove
// that a session asked for nothing that is missing.
namespace Lark {

// kind: "image", "sound", "music", "text", "xml", "animation" or "emitter"; name: as asked for.
using MissingResourceHook = std::function<void(std::string_view kind, std::string_view name)>;

// Installs the hook (an empty one removes it) and returns the one it replaces.
MissingResourceHook SetMissingResourceHook(MissingResourceHook hook);
// Tells the hook, if one is installed and no probe is running.
void ReportMissingResource(std::string_view kind, std::string_view name);

// While one lives, the game tries names on purpose and does without those that are not there (a
// seasonal variant, the first frame of a sequence that may not exist, the frame after the last):
// nothing is reported.
class MissingResourceProbe {
public:
    MissingResourceProbe();
    ~MissingResourceProbe();
    MissingResourceProbe(const MissingResourceProbe&) = delete;
    MissingResourceProbe& operator=(const MissingResourceProbe&) = delete;
};

}  // namespace Lark
