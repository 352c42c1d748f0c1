#include "game/app/CGameApp.h"
#include "game/app/NumberedFrames.h"

// What the scene objects call of the images-by-name and sounds-by-name services, standing in until
// those services are joined: no image is found and no sound plays.
namespace Lark {

CImageInfo CGameApp::GetImage(const std::string& /*name*/, bool /*usePlaceholder*/) {
    return {};
}

int32_t CGameApp::PlaySound(const std::string& /*name*/, bool /*loop*/, int32_t /*volume*/, int32_t /*maxCopies*/,
                            std::string* /*chosenName*/) {
    return -1;
}

void CGameApp::SetSoundVolume(int32_t /*slot*/, int32_t /*volume*/) {
}

void CGameApp::StopSound(int32_t /*slot*/) {
}

bool LoadNumberedFrames(std::vector<CImageInfo>& frames, const std::string& /*base*/) {
    frames.clear();
    return false;
}

}  // namespace Lark
