/*
 * Runs a ParticleManager against a host that keeps files and texture sizes in memory and a device
 * that logs its calls. Loading turns files into emitters with fixed indices, building atlases then
 * gives each emitter a texture frame, and updating moves the emitters set to Running. Atlas tests
 * compare the device log as text, so the order of the calls counts as much as their arguments.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/particles/ParticleManager.h"
#include "support/ParticleFakes.h"

using platform::particles::EmitterState;
using platform::particles::ParticleEmitter;
using platform::particles::ParticleManager;
using platform::particles::ParticleSettings;

namespace {

// Loading yields "fire" at index 0, "smoke" at 1 and the second "fire" at 2, and the tests rely on
// those indices. The other entries must add no emitter: one lacks a name, one has another
// extension and one lies outside the folder.
class ParticleManagerTest : public ::testing::Test {
protected:
    ParticleManagerTest() {
        host.files["particles/a.ptc"] = particleFile(
                "<emitter name=\"fire\" texture=\"spark.png\" loop=\"1\"/>"
                "<emitter name=\"smoke\" texture=\"smoke.png\" loop=\"0\"/>");
        host.files["particles/b.ptc"] = particleFile("<emitter name=\"fire\" texture=\"dot.png\"/>");
        host.files["particles/broken.ptc"] = "<particles><emitter/></particles>";
        host.files["particles/notes.txt"] = "not a particle file";
        host.files["elsewhere/c.ptc"] = particleFile("<emitter name=\"far\" texture=\"dot.png\"/>");
        host.textures["spark.png"] = {16, 16};
        host.textures["smoke.png"] = {32, 32};
        host.textures["dot.png"] = {8, 8};
    }

    MemoryHost host;
    LoggingDevice device;
};

TEST_F(ParticleManagerTest, LoadsEveryFileOfItsFolderAndReportsTheRefusedOnes) {
    ParticleManager manager(ParticleSettings{}, host);
    // The result counts emitters, not files: two accepted files give three.
    EXPECT_EQ(manager.loadFiles(), 3u);
    ASSERT_EQ(host.problems.size(), 1u);
    EXPECT_EQ(host.problems[0], "particles/broken.ptc: emitter 1: no name");
    EXPECT_EQ(manager.getEmitter(0).getName(), "fire");
    EXPECT_EQ(manager.getEmitter(1).getName(), "smoke");
    EXPECT_EQ(manager.getEmitter(2).getName(), "fire");
    EXPECT_EQ(manager.findEmitter("fire"), &manager.getEmitter(0)) << "the first in the manager's order";
    EXPECT_EQ(manager.findEmitter("far"), nullptr);
    EXPECT_EQ(manager.findEmitter("Fire"), nullptr);
    EXPECT_FALSE(manager.loadFile("particles/missing.ptc"));
    EXPECT_EQ(host.problems.size(), 2u);
}

TEST_F(ParticleManagerTest, LoadedEmittersTakeTheManagersLoopModeOrTheirFilesOwn) {
    ParticleManager ownLoops(ParticleSettings{}, host);
    ownLoops.loadFiles();
    EXPECT_EQ(ownLoops.getEmitter(0).getLoopMode(), platform::particles::kLoopRepeat);
    EXPECT_EQ(ownLoops.getEmitter(1).getLoopMode(), platform::particles::kLoopOnce);
    ParticleSettings settings;
    // Zero counts as a set mode, so it overrides both files, although one says loop="1" and the
    // other loop="0".
    settings.loopModeOfLoaded = 0;
    ParticleManager fixed(settings, host);
    fixed.loadFiles();
    EXPECT_EQ(fixed.getEmitter(0).getLoopMode(), 0);
    EXPECT_EQ(fixed.getEmitter(1).getLoopMode(), 0);
}

TEST_F(ParticleManagerTest, DuplicatesAreRegisteredAndDrawTheirOwnRandomStreams) {
    ParticleManager manager(ParticleSettings{}, host);
    manager.loadFiles();
    // This reference is used again after duplicateEmitter has added to the manager, so existing
    // emitters must keep their addresses.
    ParticleEmitter& original = *manager.findEmitter("smoke");
    ParticleEmitter& copy = manager.duplicateEmitter(original);
    EXPECT_EQ(manager.getEmitterCount(), 4u);
    EXPECT_EQ(&manager.getEmitter(3), &copy);
    EXPECT_EQ(copy.getName(), "smoke");
    for (ParticleEmitter* emitter : {&original, &copy}) {
        emitter->setState(EmitterState::Running);
    }
    manager.update(100);
    ASSERT_FALSE(copy.getParticles().empty());
    ASSERT_EQ(copy.getParticles().size(), original.getParticles().size());
    // Both emitters share a definition and the same update, so only their random streams can make
    // the velocities differ.
    EXPECT_NE(copy.getParticles()[0].velocityX, original.getParticles()[0].velocityX);
    manager.stopAll();
    EXPECT_EQ(copy.getState(), EmitterState::Stopped);
    EXPECT_TRUE(original.getParticles().empty());
}

TEST_F(ParticleManagerTest, TheSameSeedRunsTheSameEffects) {
    // A fresh manager for each call starts the random numbers again from the seed. The update must
    // be long enough to emit a particle, as the last line reads the first one.
    const auto firstParticle = [&](uint64_t seed) {
        ParticleSettings settings;
        settings.seed = seed;
        ParticleManager manager(settings, host);
        manager.loadFiles();
        manager.getEmitter(0).setState(EmitterState::Running);
        manager.update(50);
        return manager.getEmitter(0).getParticles()[0].velocityY;
    };
    EXPECT_EQ(firstParticle(7), firstParticle(7));
    EXPECT_NE(firstParticle(7), firstParticle(8));
}

TEST_F(ParticleManagerTest, BuildsSharedAtlasesAndPointsEveryEmitterAtItsFrame) {
    ParticleManager manager(ParticleSettings{}, host);
    manager.loadFiles();
    manager.buildAtlases(device);
    // Textures are placed largest first with one pixel around them: 32 wide at x = 1, 16 wide at 1
    // + 32 + 1 = 34 and 8 wide at 34 + 16 + 1 = 51. The frame of spark.png thus runs from 34/64 to
    // 50/64.
    EXPECT_EQ(device.log,
              (std::vector<std::string>{"createAtlas 64 64 ", "loadTexture 1 1 32 32 smoke.png",
                                        "loadTexture 34 1 16 16 spark.png", "loadTexture 51 1 8 8 dot.png"}));
    ASSERT_EQ(manager.getAtlasCount(), 1u);
    const platform::particles::TextureFrame* frame = manager.getEmitter(0).getTextureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->atlas, &manager.getAtlas(0));
    EXPECT_EQ(frame->u0, 34.0f / 64);
    EXPECT_EQ(frame->v0, 1.0f / 64);
    EXPECT_EQ(frame->u1, 50.0f / 64);
    EXPECT_EQ(frame->v1, 17.0f / 64);
    // An emitter loaded or duplicated later finds its texture's frame.
    host.files["particles/late.ptc"] = particleFile("<emitter name=\"late\" texture=\"dot.png\"/>");
    ASSERT_TRUE(manager.loadFile("particles/late.ptc"));
    // Comparing pointers shows that emitters with the same texture share one frame, without
    // another build.
    EXPECT_EQ(manager.findEmitter("late")->getTextureFrame(), manager.getEmitter(2).getTextureFrame());
    EXPECT_EQ(manager.duplicateEmitter(manager.getEmitter(1)).getTextureFrame(),
              manager.getEmitter(1).getTextureFrame());
}

TEST_F(ParticleManagerTest, RebuildingKeepsAnAtlasOfTheSameSizeAndClearsItsOldRectangles) {
    ParticleManager manager(ParticleSettings{}, host);
    manager.loadFiles();
    manager.buildAtlases(device);
    platform::particles::ParticleAtlas* const atlas = &manager.getAtlas(0);
    device.log.clear();
    host.textures["spark.png"] = {8, 8};
    manager.buildAtlases(device);
    EXPECT_EQ(&manager.getAtlas(0), atlas);
    // The old rectangles are cleared at their former sizes before anything is loaded. At 8 pixels
    // spark.png ties with dot.png and follows it by name, so dot.png moves to 34 and spark.png to
    // 34 + 8 + 1 = 43.
    EXPECT_EQ(device.log, (std::vector<std::string>{"clearRect 1 1 32 32 smoke.png", "clearRect 34 1 16 16 spark.png",
                                                    "clearRect 51 1 8 8 dot.png", "loadTexture 1 1 32 32 smoke.png",
                                                    "loadTexture 34 1 8 8 dot.png", "loadTexture 43 1 8 8 spark.png"}));
    EXPECT_EQ(manager.getEmitter(0).getTextureFrame()->u0, 43.0f / 64) << "the frame moved with its texture";
}

TEST_F(ParticleManagerTest, AnUnknownTextureStillGetsAFrameForTheAtlasToReport) {
    host.textures.erase("dot.png");
    ParticleManager manager(ParticleSettings{}, host);
    manager.loadFiles();
    manager.buildAtlases(device);
    EXPECT_EQ(device.log[2], "loadTexture 34 1 16 16 dot.png") << "dot now sorts with the 16-pixel textures";
}

TEST_F(ParticleManagerTest, WithoutPackingEveryTextureIsAnAtlasMadeFromItsFile) {
    ParticleSettings settings;
    settings.packAtlases = false;
    ParticleManager manager(settings, host);
    manager.loadFiles();
    manager.buildAtlases(device);
    // Without packing the order is by name, not size, and no loadTexture follows.
    EXPECT_EQ(device.log, (std::vector<std::string>{"createAtlas 8 8 dot.png", "createAtlas 32 32 smoke.png",
                                                    "createAtlas 16 16 spark.png"}));
    const platform::particles::TextureFrame* frame = manager.getEmitter(1).getTextureFrame();
    EXPECT_EQ(frame->atlas->getFileName(), "smoke.png");
    EXPECT_EQ(frame->u1, 1.0f);
}

TEST_F(ParticleManagerTest, ReleaseLetsGoOfEveryEmitterAndAtlasImage) {
    {
        // The inner scope runs the destructor before the last check, which would see a second
        // release in the log.
        ParticleManager manager(ParticleSettings{}, host);
        manager.loadFiles();
        manager.buildAtlases(device);
        manager.duplicateEmitter(manager.getEmitter(0));
        device.log.clear();
        manager.release();
        EXPECT_EQ(manager.getEmitterCount(), 0u);
        EXPECT_EQ(manager.getAtlasCount(), 0u);
        EXPECT_EQ(device.log, (std::vector<std::string>{"releaseImage"}));
    }
    EXPECT_EQ(device.log.size(), 1u) << "nothing left for the destructor";
}

TEST_F(ParticleManagerTest, TheLastDeviceMadeIsCurrentWhileItLives) {
    EXPECT_EQ(platform::particles::ParticleDevice::getCurrent(), &device);
    {
        LoggingDevice other;
        EXPECT_EQ(platform::particles::ParticleDevice::getCurrent(), &other);
    }
    // The fixture's device still lives, but ending the newer one does not make it current again.
    EXPECT_EQ(platform::particles::ParticleDevice::getCurrent(), nullptr);
}

}  // namespace
