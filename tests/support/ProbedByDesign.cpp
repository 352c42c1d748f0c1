/*
 * Decides by plain substring search whether a missing name is expected. One of the fixed parts
 * anywhere in the name is enough; the numbered-frame pattern needs both of its parts.
 */
#include "support/ProbedByDesign.h"

#include <algorithm>
#include <array>

namespace {

bool Holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

bool IsProbedByDesign(std::string_view name) {
    // Change the 13 together with the list: a larger count would add empty entries, and an empty
    // part is found in every name, which would make the answer always true.
    static constexpr std::array<std::string_view, 13> kProbes = {"_autumn",
                                                                 "_winter",
                                                                 "_spring",
                                                                 "back_spring_",
                                                                 "_over",
                                                                 "_0001",
                                                                 "_.ogv",
                                                                 "weather_",
                                                                 "images/atlases_info.xml",
                                                                 "sound_groups.xml",
                                                                 "images_groups.xml",
                                                                 "town_resources.xml",
                                                                 "all_animations.xml"};
    if (std::any_of(kProbes.begin(), kProbes.end(), [name](std::string_view probe) { return Holds(name, probe); })) {
        return true;
    }
    // The frame after the last of a numbered set: "stay_N" then "_0000".
    return Holds(name, "stay_") && Holds(name, "_0000");
}
