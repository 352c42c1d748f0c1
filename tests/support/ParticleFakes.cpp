/*
 * Test doubles that turn calls on the particle library's interfaces into lines of text and answer
 * its file queries from maps. An atlas holds a reference to the log of the device that created it,
 * so lines from both land in one vector in call order, and the device must outlive its atlases.
 */
#include "support/ParticleFakes.h"

#include <sstream>

using platform::particles::AtlasChange;

namespace {

std::string describe(const AtlasChange& change) {
    std::ostringstream text;
    text << change.x << " " << change.y << " " << change.width << " " << change.height << " " << change.fileName;
    return text.str();
}

}  // namespace

void LoggingAtlas::releaseImage() {
    log.push_back("releaseImage");
}

void LoggingAtlas::loadTexture(const AtlasChange& change) {
    log.push_back("loadTexture " + describe(change));
}

void LoggingAtlas::clearRect(const AtlasChange& change) {
    log.push_back("clearRect " + describe(change));
}

void LoggingAtlas::setBlendMode(bool additive) {
    log.push_back(additive ? "setBlendMode additive" : "setBlendMode normal");
}

void LoggingAtlas::addParticle(const platform::particles::ParticleVertices& vertices, float alphaFactor) {
    std::ostringstream text;
    // Only the alpha factor goes into the line; the vertices go to particles in the same order.
    text << "addParticle " << alphaFactor;
    log.push_back(text.str());
    particles.push_back(vertices);
}

void LoggingAtlas::flush() {
    log.push_back("flush");
}

std::unique_ptr<platform::particles::ParticleAtlas> LoggingDevice::createAtlas(int32_t width, int32_t height,
                                                                               const std::string& fileName) {
    log.push_back("createAtlas " + std::to_string(width) + " " + std::to_string(height) + " " + fileName);
    return std::make_unique<LoggingAtlas>(width, height, fileName, log);
}

std::vector<std::string> MemoryHost::listFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : files) {
        // rfind at position 0 tests only the start of the path, so files in subfolders are listed
        // too. The size check keeps the subtraction below from wrapping.
        if (path.rfind(folder + "/", 0) == 0 && path.size() >= extension.size() &&
            path.compare(path.size() - extension.size(), extension.size(), extension) == 0) {
            paths.push_back(path);
        }
    }
    return paths;
}

bool MemoryHost::readFile(const std::string& path, size_t limit, std::string& bytes) {
    const auto found = files.find(path);
    // A file of exactly limit bytes is still read; on failure bytes keeps its old content.
    if (found == files.end() || found->second.size() > limit) {
        return false;
    }
    bytes = found->second;
    return true;
}

std::optional<platform::particles::TextureSize> MemoryHost::getTextureSize(const std::string& fileName) {
    const auto found = textures.find(fileName);
    return found != textures.end() ? std::optional(found->second) : std::nullopt;
}

std::string particleFile(const std::string& emitters) {
    return "<?xml version=\"1.0\"?>\n<particles version=\"1\">\n" + emitters + "</particles>\n";
}
