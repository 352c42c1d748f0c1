#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/particles/AtlasPacker.h"

namespace platform::particles {

// What the particle library needs of the program around it: it reaches files and textures only
// through these calls.
class ParticleHost {
public:
    virtual ~ParticleHost() = default;

    // The files of the folder whose names end in the extension, as paths readFile takes, in the
    // order they are to be loaded. None when the folder is missing.
    virtual std::vector<std::string> listFiles(const std::string& folder, const std::string& extension) = 0;
    // The whole file; false when it cannot be read or is larger than the limit.
    [[nodiscard]] virtual bool readFile(const std::string& path, size_t limit, std::string& bytes) = 0;
    // The size of a particle texture named as in a particle file; none when it cannot be had.
    virtual std::optional<TextureSize> getTextureSize(const std::string& fileName) = 0;
    // A particle file that was refused, with the reason.
    virtual void reportProblem(const std::string& text) = 0;
};

}  // namespace platform::particles
