#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/app/xml/MissingResources.h"

// Keeps, while it lives, every resource the game asks for and does not find, as "<kind> <name>";
// the hook before it is back afterwards.
class MissingResourceLog {
public:
    MissingResourceLog();
    ~MissingResourceLog();
    MissingResourceLog(const MissingResourceLog&) = delete;
    MissingResourceLog& operator=(const MissingResourceLog&) = delete;

    const std::vector<std::string>& entries() const { return found; }
    // The entries but those asked for by design without being shipped (IsProbedByDesign).
    std::vector<std::string> unexpected() const;
    void clear() { found.clear(); }

private:
    std::vector<std::string> found;
    Lark::MissingResourceHook previous;
};

// Names the game tries on purpose and does without: seasonal variants ("_autumn", "_winter",
// "_spring"), numbered spring backdrops, "_over" hover pictures, the frame after the last of a
// numbered set ("_0000" past "stay_N"), the second variant of a sound group ("_0001"), the alpha
// companion of a video ("<stem>_.ogv"), a weather emitter past the last, and the resource index
// caches a first start rebuilds. Works on names and on file paths alike.
bool IsProbedByDesign(std::string_view name);
