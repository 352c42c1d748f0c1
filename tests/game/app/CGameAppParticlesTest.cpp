/*
 * Checks that a started game reads its particle files, builds their emitters and hands them out by
 * name. The fixture writes the .ptc files and one texture into the program folder first; each test
 * then starts an application, passes it the particle device and reaches the emitters through the
 * application. SetUpParticles has to come after the start, since there is no particle manager
 * before it, and Shutdown takes the manager away again. The choice of a season's emitter depends
 * on global variables, which outlive the application.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/scenes/CParticleDevice.h"
#include "platform/particles/ParticleManager.h"
#include "support/AppEnvironment.h"
#include "support/PngFixture.h"

using Lark::CGameApp;
using platform::particles::EmitterState;
using platform::particles::ParticleEmitter;
using platform::particles::ParticleManager;

namespace {

class CGameAppParticles : public ::testing::Test, protected AppEnvironment {
protected:
    CGameAppParticles() {
        // The 16 bytes fill 2 x 2 pixels of four bytes each.
        const std::vector<uint8_t> png = PngFixture{2, 2, 6, 8, false, std::vector<uint8_t>(16, 255)}.encode();
        program.write("images/particles/dot.png", std::string(png.begin(), png.end()));
        program.write("particles/b.ptc",
                      "<particles><emitter name=\"sparks\" texture=\"dot.png\" rate=\"100\" loop=\"1\"/></particles>");
        program.write("particles/a.ptc",
                      "<particles><emitter name=\"smoke\" texture=\"dot.png\"/>"
                      "<emitter name=\"lost\" texture=\"gone.png\"/></particles>");
        // An emitter without a texture attribute gets its file refused, so this one adds nothing
        // to the three emitters of the other two files.
        program.write("particles/broken.ptc", "<particles><emitter name=\"x\"/></particles>");
    }

    bool Start(CGameApp& app) { return StartGameApp(app); }

    Lark::CParticleDevice device{1024, 768, nullptr};
};

TEST_F(CGameAppParticles, SetUpLoadsBuildsAndPreWarmsEveryEmitter) {
    CGameApp app;
    ASSERT_TRUE(Start(app));
    EXPECT_EQ(app.GetParticleManager(), nullptr);
    app.SetUpParticles(device);
    ParticleManager* const manager = app.GetParticleManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->getEmitterCount(), 3u);
    EXPECT_EQ(manager->getEmitter(0).getName(), "smoke") << "files in name order";
    // a.ptc fills indices 0 and 1 with smoke and lost, so the one emitter of b.ptc lands at 2
    // although that file was written first.
    EXPECT_EQ(manager->getEmitter(2).getName(), "sparks");
    for (size_t i = 0; i < manager->getEmitterCount(); ++i) {
        const ParticleEmitter& emitter = manager->getEmitter(i);
        EXPECT_EQ(emitter.getState(), EmitterState::Stopped);
        // The file gives sparks loop="1", yet after set-up it is stopped with mode 0; whoever
        // wants it running sets both, as the next test does.
        EXPECT_EQ(emitter.getLoopMode(), 0);
        EXPECT_EQ(emitter.getPosition().x, 512);
        EXPECT_EQ(emitter.getPosition().y, 384);
        // This holds for lost too, although its gone.png does not exist.
        ASSERT_NE(emitter.getTextureFrame(), nullptr);
    }
    EXPECT_EQ(manager->getAtlasCount(), 1u);
    // The refused file goes to the log, the missing texture to a message box; the start goes on.
    EXPECT_TRUE(engineLog.contains("Particles: particles/broken.ptc: emitter 1 (x): no texture, WARNING"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, "ERROR");
    EXPECT_EQ(boxes.boxes[0].second, "TEXTURE WAS NOT LOADED := gone.png");
    app.Shutdown();
}

TEST_F(CGameAppParticles, EmittersByNameRunWithEveryUpdateAndGoAtShutdown) {
    CGameApp app;
    ASSERT_TRUE(Start(app));
    app.SetUpParticles(device);
    ParticleEmitter* const sparks = app.GetEmitter("sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(app.GetEmitter("nothing"), nullptr);
    // Three emitters came from the files; asking for sparks added a fourth, and the unknown name
    // added none.
    EXPECT_EQ(app.GetParticleManager()->getEmitterCount(), 4u);
    sparks->setLoopMode(platform::particles::kLoopRepeat);
    sparks->setState(EmitterState::Running);
    for (int i = 0; i < 5; ++i) {
        app.Update();
    }
    EXPECT_EQ(sparks->getParticles().size(), 5u);
    app.StopAllEmitters();
    EXPECT_EQ(sparks->getState(), EmitterState::Stopped);
    // The stopped emitter is handed out again instead of a new one, so the one release below
    // leaves a single free emitter; releasing null adds none.
    EXPECT_EQ(app.GetEmitter("sparks"), sparks);
    app.ReleaseEmitter(sparks);
    app.ReleaseEmitter(nullptr);
    EXPECT_EQ(app.GetEmitterPool().GetFree().size(), 1u);
    app.Shutdown();
    EXPECT_EQ(app.GetParticleManager(), nullptr);
    EXPECT_TRUE(app.GetEmitterPool().GetFree().empty());
    EXPECT_EQ(app.GetEmitter("sparks"), nullptr);
}

TEST_F(CGameAppParticles, TheSeasonsOwnEmitterIsTakenWhileSeasonVariantsAreOn) {
    program.write("particles/c.ptc", "<particles><emitter name=\"sparks_winter\" texture=\"dot.png\"/></particles>");
    CGameApp app;
    ASSERT_TRUE(Start(app));
    app.SetUpParticles(device);
    Lark::gSeasonLevelOverride = 25;
    for (const bool seasons : {false, true}) {
        Lark::gUseSeasonVariants = seasons;
        ParticleEmitter* const emitter = app.GetEmitter("sparks");
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->getName(), seasons ? "sparks_winter" : "sparks");
        app.ReleaseEmitter(emitter);
    }
    Lark::gSeasonLevelOverride = 0;  // no season: the plain name
    // Variants are still switched on here, so it is the override of 0 alone that brings back the
    // plain name.
    EXPECT_EQ(app.GetEmitter("sparks")->getName(), "sparks");
    Lark::gUseSeasonVariants = false;
    Lark::gSeasonLevelOverride = -1;
    app.Shutdown();
}

}  // namespace
