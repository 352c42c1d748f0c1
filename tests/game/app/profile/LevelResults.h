#pragma once

#include <cstdint>
#include <string>

#include "game/app/profile/CUserProfile.h"
#include "game/app/xml/CXmlNode.h"

// Gives the profile results (3 stars) for levels 1 to level - 1, so that level is its current one.
inline void ReadResultsBelow(Lark::CUserProfile& profile, int32_t level) {
    Lark::CXmlNode node("user");
    Lark::CXmlNode& results = *node.AddChild("level_results");
    for (int32_t id = 1; id < level; ++id) {
        Lark::CXmlNode& result = *results.AddChild("level_result");
        result.SetAttribute("level_id", std::to_string(id));
        result.SetAttribute("result", "3");
    }
    profile.Read(node);
}
