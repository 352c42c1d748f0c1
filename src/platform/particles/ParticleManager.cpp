/*
 * Loads emitters from particle files, gives their textures places in atlases and advances all of
 * them together. Emitters hold pointers to entries of the frame map, and those entries point at
 * atlases, so the three collections have to be changed in step. Files are normally loaded first
 * and buildAtlases called afterwards; an emitter whose texture has no frame entry yet gets its
 * pointer at the next build. Files and texture sizes come from the host, atlases from the device.
 */
#include "platform/particles/ParticleManager.h"

#include <set>

#include "platform/particles/ParticleFileReader.h"

namespace platform::particles {

namespace {

// The frame a texture gets when the host cannot tell its size: the atlas then reports the
// texture as missing when it is loaded, and its particles draw with the empty rectangle.
constexpr TextureSize kUnknownTextureSize = {16, 16};
// Atlases smaller than this could not hold a texture between their frame gaps.
constexpr int32_t kSmallestAtlas = 16;

}  // namespace

ParticleManager::ParticleManager(const ParticleSettings& settings, ParticleHost& host)
    : settings(settings), host(host) {
    // The parameter hides the member of the same name, so this-> selects the manager's own copy. A
    // width of 0 becomes 16.
    this->settings.atlasWidth = std::max(this->settings.atlasWidth, kSmallestAtlas);
    this->settings.atlasHeight = std::max(this->settings.atlasHeight, kSmallestAtlas);
}

ParticleManager::~ParticleManager() {
    release();
}

size_t ParticleManager::loadFiles() {
    const size_t before = emitters.size();
    for (const std::string& path : host.listFiles(settings.folder, settings.extension)) {
        // A file that cannot be read adds no emitter; the count tells.
        static_cast<void>(loadFile(path));
    }
    return emitters.size() - before;
}

bool ParticleManager::loadFile(const std::string& path) {
    std::string bytes;
    if (!host.readFile(path, kMaxParticleFileSize, bytes)) {
        host.reportProblem(path + ": cannot be read or is larger than " + std::to_string(kMaxParticleFileSize) +
                           " bytes");
        return false;
    }
    // The file is read completely before any emitter is made, so a refused file leaves the list
    // unchanged.
    ParticleFile file = readParticleFile(bytes);
    if (!file.error.empty()) {
        host.reportProblem(path + ": " + file.error);
        return false;
    }
    for (EmitterDefinition& definition : file.emitters) {
        // A loop mode in the settings overrides the one of every loaded file; without it the
        // file's own loop attribute decides.
        const int32_t loopMode = settings.loopModeOfLoaded.value_or(definition.loop ? kLoopRepeat : kLoopOnce);
        auto shared = std::make_shared<const EmitterDefinition>(std::move(definition));
        auto emitter = std::make_unique<ParticleEmitter>(shared, loopMode, nextSeed());
        emitter->setInterpolation(settings.interpolation);
        // Finds a frame only when an earlier buildAtlases has dealt with this texture. Otherwise
        // the pointer stays null until the next build.
        if (const auto frame = frames.find(shared->texture); frame != frames.end()) {
            emitter->setTextureFrame(&frame->second);
        }
        adopt(std::move(emitter));
    }
    return true;
}

ParticleEmitter* ParticleManager::findEmitter(std::string_view name) {
    // Names are unique only within one file, so several emitters can match; the one added earliest
    // wins.
    for (const std::unique_ptr<ParticleEmitter>& emitter : emitters) {
        if (emitter->getName() == name) {
            return emitter.get();
        }
    }
    return nullptr;
}

ParticleEmitter& ParticleManager::duplicateEmitter(const ParticleEmitter& original) {
    return adopt(original.duplicate(nextSeed()));
}

ParticleEmitter& ParticleManager::adopt(std::unique_ptr<ParticleEmitter> emitter) {
    emitters.push_back(std::move(emitter));
    // The list holds pointers, so this reference stays valid when the vector grows.
    return *emitters.back();
}

void ParticleManager::buildAtlases(ParticleDevice& device) {
    // The set keeps one entry per texture however many emitters use it, and its sorted order makes
    // the packing requests independent of the loading order.
    std::set<std::string> names;
    for (const std::unique_ptr<ParticleEmitter>& emitter : emitters) {
        names.insert(emitter->getDefinition().texture);
    }
    std::vector<PackRequest> textures;
    for (const std::string& name : names) {
        textures.push_back({name, host.getTextureSize(name).value_or(kUnknownTextureSize)});
    }
    // Emitters keep pointing at their frames; the map's entries are updated in place.
    for (auto& [name, frame] : frames) {
        frame = TextureFrame{};
    }
    if (settings.packAtlases) {
        buildSharedAtlases(device, textures);
    } else {
        buildSingleAtlases(device, textures);
    }
    for (const std::unique_ptr<ParticleEmitter>& emitter : emitters) {
        // The lookup creates a default frame for a texture that got no atlas, so after a build
        // every emitter has a non-null frame pointer.
        emitter->setTextureFrame(&frames[emitter->getDefinition().texture]);
    }
}

void ParticleManager::buildSharedAtlases(ParticleDevice& device, const std::vector<PackRequest>& textures) {
    const AtlasLayout layout =
            packTextures(textures, PackSettings{settings.atlasWidth, settings.atlasHeight, settings.frameStep,
                                                settings.atlasScale, settings.scaleStep});
    std::vector<AtlasEntry> built;
    for (size_t index = 0; index < layout.sheets.size(); ++index) {
        const AtlasLayout::Sheet& sheet = layout.sheets[index];
        AtlasEntry entry;
        // An old atlas is reused only by the sheet at the same index, with the same size and no
        // file name, which sets it apart from the atlases of buildSingleAtlases.
        const bool keep = index < atlases.size() && atlases[index].atlas->getFileName().empty() &&
                          atlases[index].atlas->getWidth() == sheet.width &&
                          atlases[index].atlas->getHeight() == sheet.height;
        if (keep) {
            entry.atlas = std::move(atlases[index].atlas);
            // The old rectangles go before any new texture is loaded, since clearing later could
            // erase new textures placed over them.
            for (const AtlasChange& old : atlases[index].rectangles) {
                entry.atlas->clearRect(old);
            }
        } else {
            entry.atlas = device.createAtlas(sheet.width, sheet.height, std::string());
        }
        // Without an atlas the sheet is skipped, and its textures keep the default frame set in
        // buildAtlases.
        if (entry.atlas == nullptr) {
            continue;
        }
        const float width = static_cast<float>(sheet.width);
        const float height = static_cast<float>(sheet.height);
        for (const AtlasLayout::Placement& placement : sheet.placements) {
            const AtlasChange change{placement.x, placement.y, placement.width, placement.height, placement.fileName};
            entry.atlas->loadTexture(change);
            entry.rectangles.push_back(change);
            // The corners are fractions of the sheet: a 32 by 32 texture at (64, 32) on a 256 by
            // 128 sheet gives 0.25, 0.25, 0.375, 0.5. The atlas pointer stays valid when the entry
            // is moved into the new list.
            frames[placement.fileName] = TextureFrame{entry.atlas.get(), static_cast<float>(placement.x) / width,
                                                      static_cast<float>(placement.y) / height,
                                                      static_cast<float>(placement.x + placement.width) / width,
                                                      static_cast<float>(placement.y + placement.height) / height};
        }
        built.push_back(std::move(entry));
    }
    // Reused atlases were moved out and are null here, so only those left over are released.
    for (AtlasEntry& old : atlases) {
        releaseAtlas(old);
    }
    atlases = std::move(built);
}

void ParticleManager::buildSingleAtlases(ParticleDevice& device, const std::vector<PackRequest>& textures) {
    // Nothing is reused in this mode, and the old atlases are released before new ones are
    // created.
    for (AtlasEntry& old : atlases) {
        releaseAtlas(old);
    }
    atlases.clear();
    for (const PackRequest& texture : textures) {
        AtlasEntry entry;
        // Each atlas has the size of its one texture and receives its file name, so the frame
        // below covers it from 0 to 1.
        entry.atlas = device.createAtlas(texture.size.width, texture.size.height, texture.fileName);
        if (entry.atlas == nullptr) {
            continue;
        }
        frames[texture.fileName] = TextureFrame{entry.atlas.get(), 0, 0, 1, 1};
        atlases.push_back(std::move(entry));
    }
}

void ParticleManager::releaseAtlas(AtlasEntry& entry) {
    if (entry.atlas != nullptr) {
        entry.atlas->releaseImage();
        entry.atlas.reset();
    }
}

void ParticleManager::stopAll() {
    for (const std::unique_ptr<ParticleEmitter>& emitter : emitters) {
        emitter->setState(EmitterState::Stopped);
    }
}

void ParticleManager::update(float milliseconds) {
    for (const std::unique_ptr<ParticleEmitter>& emitter : emitters) {
        emitter->update(milliseconds);
    }
}

void ParticleManager::release() {
    // Emitters go first because they point at the frames, which in turn point at the atlases. A
    // second call finds empty lists and does nothing, so the destructor may follow an explicit
    // release. The serial is kept, so seeds continue from where they were.
    emitters.clear();
    for (AtlasEntry& entry : atlases) {
        releaseAtlas(entry);
    }
    atlases.clear();
    frames.clear();
}

}  // namespace platform::particles
