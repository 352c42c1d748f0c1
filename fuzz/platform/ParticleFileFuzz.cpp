// Our particle file reader over any bytes, and what the library then does with what it accepted:
// a manager loads it, packs its textures into atlases, and runs and renders every emitter over
// short and long time steps, so that extreme values read from a file are simulated too.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/particles/ParticleFileReader.h"
#include "platform/particles/ParticleManager.h"

namespace {

using namespace platform::particles;

class CountingAtlas : public ParticleAtlas {
public:
    using ParticleAtlas::ParticleAtlas;
    void releaseImage() override {}
    void loadTexture(const AtlasChange& change) override { sum += change.x + change.width; }
    void clearRect(const AtlasChange&) override {}
    void setBlendMode(bool) override {}
    void addParticle(const ParticleVertices& vertices, float) override {
        sum += static_cast<int64_t>(vertices.color & 0xFF);
    }
    void flush() override {}

    int64_t sum = 0;
};

class CountingDevice : public ParticleDevice {
public:
    CountingDevice() : ParticleDevice(1024, 768) {}
    std::unique_ptr<ParticleAtlas> createAtlas(int32_t width, int32_t height, const std::string& fileName) override {
        return std::make_unique<CountingAtlas>(width, height, fileName);
    }
};

// One file of the fuzzer's bytes; every texture is 24 x 40.
class OneFileHost : public ParticleHost {
public:
    explicit OneFileHost(std::string bytes) : bytes(std::move(bytes)) {}
    std::vector<std::string> listFiles(const std::string&, const std::string&) override { return {"f.ptc"}; }
    bool readFile(const std::string&, size_t limit, std::string& out) override {
        out = bytes;
        return bytes.size() <= limit;
    }
    std::optional<TextureSize> getTextureSize(const std::string&) override { return TextureSize{24, 40}; }
    void reportProblem(const std::string&) override {}

private:
    std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!readParticleFile(bytes).error.empty()) {
        return 0;
    }
    OneFileHost host(bytes);
    CountingDevice device;
    ParticleManager manager(ParticleSettings{}, host);
    manager.loadFiles();
    manager.buildAtlases(device);
    const size_t loaded = manager.getEmitterCount();
    for (size_t i = 0; i < loaded; ++i) {
        ParticleEmitter& emitter = manager.getEmitter(i);
        emitter.setState(EmitterState::Running);
        for (const float step : {10.0f, 15.0f, 1000.0f, 10.0f}) {
            emitter.update(step);
            emitter.move({emitter.getPosition().x + 7, 3, 0});
            emitter.render(0.5f);
        }
        manager.duplicateEmitter(emitter).restart();
    }
    manager.update(10);
    return 0;
}
