/*
 * Answers the particle library's requests for file names, file contents and texture sizes, and
 * passes its problems to the log. The paths from listFiles already carry the folder and can go
 * straight to readFile, while getTextureSize takes a texture name and works out the path itself.
 */
#include "game/scenes/CParticleHost.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "framework/core/LarkLog.h"
#include "framework/ui/graphics/ImageUtilities.h"
#include "game/app/xml/ReadDiskFile.h"
#include "game/scenes/CParticleAtlas.h"

namespace Lark {

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
    // For a text shorter than the ending, the start position below would fall before the text's
    // first character.
    if (text.size() < end.size()) {
        return false;
    }
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::vector<std::string> CParticleHost::listFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list. The increment sets error afresh, so a
    // file whose type cannot be read is only skipped.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_regular_file(error) && EndsWithIgnoringCase(name, extension)) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified, so sorting keeps the result repeatable.
    std::sort(names.begin(), names.end());
    for (std::string& name : names) {
        name = folder + "/" + name;
    }
    return names;
}

bool CParticleHost::readFile(const std::string& path, size_t limit, std::string& bytes) {
    return ReadDiskFile(path, limit, bytes);
}

std::optional<platform::particles::TextureSize> CParticleHost::getTextureSize(const std::string& fileName) {
    const std::unique_ptr<LarkImage> texture = LoadImageNarrow(ParticleTexturePath(fileName), true);
    // A picture without area counts as missing, so both sides of a returned size are positive.
    if (texture == nullptr || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) {
        return std::nullopt;
    }
    return platform::particles::TextureSize{texture->GetWidth(), texture->GetHeight()};
}

void CParticleHost::reportProblem(const std::string& text) {
    LogText("Particles: " + text + ", WARNING");
}

}  // namespace Lark
