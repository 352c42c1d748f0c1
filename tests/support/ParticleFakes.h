#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/particles/ParticleDevice.h"
#include "platform/particles/ParticleHost.h"

// Fakes of what the particle library calls out to: a device and atlas that log, and a host that
// keeps its files and texture sizes in memory.

// An atlas that writes every call into the shared log, one line each.
class LoggingAtlas : public platform::particles::ParticleAtlas {
public:
    LoggingAtlas(int32_t width, int32_t height, const std::string& fileName, std::vector<std::string>& log)
        : ParticleAtlas(width, height, fileName), log(log) {}

    void releaseImage() override;
    void loadTexture(const platform::particles::AtlasChange& change) override;
    void clearRect(const platform::particles::AtlasChange& change) override;
    void setBlendMode(bool additive) override;
    void addParticle(const platform::particles::ParticleVertices& vertices, float alphaFactor) override;
    void flush() override;

    std::vector<platform::particles::ParticleVertices> particles;

private:
    std::vector<std::string>& log;
};

// A device whose atlases log into its own log.
class LoggingDevice : public platform::particles::ParticleDevice {
public:
    LoggingDevice() : ParticleDevice(1024, 768) {}

    std::unique_ptr<platform::particles::ParticleAtlas> createAtlas(int32_t width, int32_t height,
                                                                    const std::string& fileName) override;

    std::vector<std::string> log;
};

// Files and texture sizes held in memory; problems are collected.
class MemoryHost : public platform::particles::ParticleHost {
public:
    std::vector<std::string> listFiles(const std::string& folder, const std::string& extension) override;
    bool readFile(const std::string& path, size_t limit, std::string& bytes) override;
    std::optional<platform::particles::TextureSize> getTextureSize(const std::string& fileName) override;
    void reportProblem(const std::string& text) override { problems.push_back(text); }

    // Paths "folder/name" to contents, listed in path order.
    std::map<std::string, std::string> files;
    std::map<std::string, platform::particles::TextureSize> textures;
    std::vector<std::string> problems;
};

// A particle file of the given emitter elements.
std::string particleFile(const std::string& emitters);
