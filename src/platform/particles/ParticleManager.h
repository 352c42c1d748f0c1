#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/particles/ParticleAtlas.h"
#include "platform/particles/ParticleDevice.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticleHost.h"
#include "platform/particles/ParticleSettings.h"

namespace platform::particles {

// Owns every emitter (those loaded from the particle files and every duplicate) and every atlas,
// in the order they were made. Emitters and atlases stay valid until release or destruction.
class ParticleManager {
public:
    // The host must outlive the manager.
    ParticleManager(const ParticleSettings& settings, ParticleHost& host);
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;
    ~ParticleManager();

    const ParticleSettings& getSettings() const { return settings; }

    // Loads every emitter of every particle file of the settings' folder, file by file; a refused
    // file is reported to the host and adds nothing. The number of emitters loaded.
    size_t loadFiles();
    // The emitters of one file, appended in file order; false (reported, nothing added) when the
    // file cannot be read or is refused.
    [[nodiscard]] bool loadFile(const std::string& path);

    size_t getEmitterCount() const { return emitters.size(); }
    ParticleEmitter& getEmitter(size_t index) { return *emitters.at(index); }
    // The first emitter of that exact name, loaded or duplicated; null when there is none.
    ParticleEmitter* findEmitter(std::string_view name);
    // A new emitter like the original (see ParticleEmitter::duplicate), owned by the manager.
    ParticleEmitter& duplicateEmitter(const ParticleEmitter& original);

    // Lays out every texture the emitters name into atlases made by the device, loads the
    // textures into them and points every emitter at its texture. Built again, an atlas of the
    // same size is kept, its old rectangles cleared first; the others are released.
    void buildAtlases(ParticleDevice& device);
    size_t getAtlasCount() const { return atlases.size(); }
    ParticleAtlas& getAtlas(size_t index) { return *atlases.at(index).atlas; }

    void stopAll();
    // Every emitter advances by that time.
    void update(float milliseconds);
    // Every emitter and every atlas goes (atlases release their images first).
    void release();

private:
    struct AtlasEntry {
        std::unique_ptr<ParticleAtlas> atlas;
        std::vector<AtlasChange> rectangles;
    };

    ParticleEmitter& adopt(std::unique_ptr<ParticleEmitter> emitter);
    uint64_t nextSeed() { return mixSeed(settings.seed, serial++); }
    void releaseAtlas(AtlasEntry& entry);
    void buildSharedAtlases(ParticleDevice& device, const std::vector<PackRequest>& textures);
    void buildSingleAtlases(ParticleDevice& device, const std::vector<PackRequest>& textures);

    ParticleSettings settings;
    ParticleHost& host;
    uint64_t serial = 0;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
    std::vector<AtlasEntry> atlases;
    // By texture file name; the map keeps each frame where emitters point at it.
    std::map<std::string, TextureFrame, std::less<>> frames;
};

}  // namespace platform::particles
