#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoTree.h"
#include "platform/particles/ParticleFileReader.h"

namespace demo_particles_test {

// The particle files: each reads with the game's reader, each texture exists, and every emitter
// that the code or the data asks for is defined exactly once over all of them.
namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The effects the game's code asks for by name (goals, the win sequence, bushes, the town, trains,
// work effects, chimneys and the farm).
const std::vector<std::string> kNamesInCode = {
        "task_completed",  "fireworks_red",
        "fireworks_green", "berries",
        "town_confetti",   "train_smoke",
        "train_smoke_1",   "weather_rain_1",
        "weather_rain_2",  "action_dust",
        "action_chips",    "action_splash",
        "chimney_smoke",   "farm_smoke_enable_when_building_builded",
};

struct Definitions {
    // Name to the files that define it, one entry per definition.
    std::map<std::string, std::vector<std::string>> where;
    std::vector<std::string> problems;
};

const Definitions& definitions() {
    static const Definitions all = [] {
        Definitions out;
        for (const std::string& file : demo::gameFiles()) {
            if (!endsWith(file, ".ptc")) {
                continue;
            }
            if (file.rfind("particles/", 0) != 0 || file.find('/', 10) != std::string::npos) {
                out.problems.push_back(file + ": not directly in particles/, where the game looks");
            }
            const platform::particles::ParticleFile parsed =
                    platform::particles::readParticleFile(demo::readGameFile(file));
            if (!parsed.error.empty()) {
                out.problems.push_back(file + ": " + parsed.error);
            }
            for (const platform::particles::EmitterDefinition& emitter : parsed.emitters) {
                out.where[emitter.name].push_back(file);
                const std::string texture = emitter.texture.substr(0, emitter.texture.size() - 4);
                if (!demo::pictureExists("images/particles/" + texture)) {
                    out.problems.push_back(file + ": " + emitter.name + ": no texture images/particles/" + texture);
                }
            }
        }
        return out;
    }();
    return all;
}

// Emitter names the data asks for: objects whose medium is "<name>.emt", and the first emitter of
// every weather.
std::set<std::string> namesInData() {
    std::set<std::string> names;
    for (const auto& [file, document] : demo::dataXml()) {
        if (!document.root) {
            continue;
        }
        demo::walk(*document.root, "", [&](const Lark::CXmlNode& node, const std::string&) {
            for (const auto& [key, value] : demo::attributes(node)) {
                if (endsWith(value, ".emt")) {
                    const size_t slash = value.rfind('/');
                    const size_t start = slash == std::string::npos ? 0 : slash + 1;
                    names.insert(value.substr(start, value.size() - start - 4));
                }
            }
            if (node.name.rfind("weather", 0) == 0 && demo::attribute(node, "name") != nullptr) {
                names.insert("weather_" + *demo::attribute(node, "name") + "_1");
            }
        });
    }
    return names;
}

}  // namespace

TEST(DemoParticles, EveryFileReadsAndEveryTextureExists) {
    EXPECT_FALSE(definitions().where.empty()) << "no particle file in the program folder";
    EXPECT_TRUE(definitions().problems.empty()) << demo::report(definitions().problems);
}

TEST(DemoParticles, EveryEmitterAskedForIsDefinedExactlyOnce) {
    std::set<std::string> asked(kNamesInCode.begin(), kNamesInCode.end());
    asked.merge(namesInData());
    std::vector<std::string> offenders;
    for (const std::string& name : asked) {
        const auto found = definitions().where.find(name);
        if (found == definitions().where.end()) {
            offenders.push_back(name + ": defined nowhere");
        }
    }
    for (const auto& [name, files] : definitions().where) {
        if (files.size() > 1) {
            offenders.push_back(name + ": defined " + std::to_string(files.size()) + " times");
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

}  // namespace demo_particles_test
