/*
 * Points a set at the frame list that the process-wide cache keeps for a base path; a base with
 * nothing cached gets one shared empty list, so the pointer stays valid.
 */
#include "game/persons/CFrameSequence.h"

#include "game/app/GameNumberedFrames.h"
#include "game/app/rules/GameRuleLookups.h"

namespace {

const std::vector<Lark::CImageInfo> kNoFrames;

// The cached frames of the base, loaded on its first request; no frames without an application.
const std::vector<Lark::CImageInfo>& CachedFrames(const std::string& base) {
    auto found = Lark::gNumberedFramesCache.find(base);
    if (found == Lark::gNumberedFramesCache.end()) {
        std::vector<Lark::CImageInfo> loaded;
        Lark::LoadNumberedFrames(loaded, base);
        // Looked up again because the load is what enters the base in the cache; the local list is
        // dropped on return.
        found = Lark::gNumberedFramesCache.find(base);
    }
    return found != Lark::gNumberedFramesCache.end() ? found->second : kNoFrames;
}

}  // namespace

CFrameSequence::CFrameSequence() : frames(&kNoFrames) {
}

bool CFrameSequence::Load(const std::string& base, bool withLoopFrame) {
    frames = &CachedFrames(base);
    loopFrame = withLoopFrame ? Lark::GetSequenceLoopFrame(base + "0000") : 0;
    return !frames->empty();
}
