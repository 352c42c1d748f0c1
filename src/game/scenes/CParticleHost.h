#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/particles/ParticleHost.h"

namespace Lark {

// What the particle library reaches through the game: particle files from the disk relative to
// the program folder (never from the archives), texture sizes from the particle pictures, and
// refused files reported to the framework's log.
class CParticleHost : public platform::particles::ParticleHost {
public:
    // Regular files of the folder whose names end in the extension (in any case), sorted by name.
    std::vector<std::string> listFiles(const std::string& folder, const std::string& extension) override;
    [[nodiscard]] bool readFile(const std::string& path, size_t limit, std::string& bytes) override;
    std::optional<platform::particles::TextureSize> getTextureSize(const std::string& fileName) override;
    void reportProblem(const std::string& text) override;
};

}  // namespace Lark
