#include "game/app/GameNumberedFrames.h"

#include <cstdio>

#include "game/app/CGameApp.h"
#include "game/app/xml/MissingResources.h"

namespace Lark {

std::map<std::string, std::vector<CImageInfo>> gNumberedFramesCache;

namespace {

constexpr int32_t kMaxFrames = 500;

}  // namespace

bool LoadNumberedFrames(std::vector<CImageInfo>& frames, const std::string& base) {
    frames.clear();
    if (const auto cached = gNumberedFramesCache.find(base); cached != gNumberedFramesCache.end()) {
        frames = cached->second;
        return !frames.empty();
    }
    if (gGameApp == nullptr) {
        return false;
    }
    // The frame after the last is not there by design.
    const MissingResourceProbe probe;
    for (int32_t n = 0; n < kMaxFrames; ++n) {
        char number[12];
        std::snprintf(number, sizeof number, "%.4i", n);
        CImageInfo frame = gGameApp->GetImage(base + number, false);
        if (frame.image == nullptr) {
            break;
        }
        frames.push_back(std::move(frame));
    }
    // A sequence of the full 500 frames is kept as well, so that it is not scanned again.
    gNumberedFramesCache.emplace(base, frames);
    return !frames.empty();
}

bool FindAtlasImage(CImageInfo& info, std::string_view name) {
    if (gGameApp == nullptr) {
        return false;
    }
    const CImageInfo* const entry = gGameApp->GetResourceIndexes().FindAtlasEntry(name);
    if (entry == nullptr) {
        return false;
    }
    info = *entry;
    return true;
}

}  // namespace Lark
