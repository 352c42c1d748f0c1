/*
 * A small particle file is loaded from memory into a manager, and the pool is then checked as it
 * hands out copies of those emitters by name and takes them back. Get moves an emitter to the
 * active list, reusing a free one of that name before asking the manager for another copy. Release
 * and StopAll stop emitters and move them to the free list. The manager must have loaded its files
 * before Get can find a name.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/CEmitterPool.h"
#include "platform/particles/ParticleManager.h"
#include "support/ParticleFakes.h"

using Lark::CEmitterPool;
using platform::particles::EmitterState;
using platform::particles::ParticleEmitter;
using platform::particles::ParticleManager;

namespace {

class CEmitterPoolTest : public ::testing::Test {
protected:
    CEmitterPoolTest() {
        files.files["particles/demo.ptc"] =
                "<particles><emitter name=\"fire\" texture=\"spark.png\"/>"
                "<emitter name=\"snow\" texture=\"flake.png\"/>"
                "<emitter name=\"rain\" texture=\"drop.png\"/><emitter name=\"rain_winter\" texture=\"flake.png\"/>"
                "</particles>";
        manager.loadFiles();
        EXPECT_TRUE(files.problems.empty());
        pool.SetManager(&manager);
    }

    MemoryHost files;
    // The manager is given the host while it is still empty; the constructor fills it before
    // loadFiles reads from it. Declared between the two, the manager is destroyed after the pool
    // that points to it and before the host.
    ParticleManager manager{platform::particles::ParticleSettings{}, files};
    CEmitterPool pool;
};

TEST_F(CEmitterPoolTest, CopiesAreMadeOnlyWhenMoreRunAtOnceThanEver) {
    ParticleEmitter* const first = pool.Get("fire", "");
    ParticleEmitter* const second = pool.Get("fire", "");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, manager.findEmitter("fire")) << "never the loaded emitter itself";
    // The four loaded emitters plus two copies make six. The count stays at six below because both
    // later requests are met from the free list, in the order of release.
    EXPECT_EQ(manager.getEmitterCount(), 6u);
    first->setState(EmitterState::Running);
    pool.Release(first);
    pool.Release(second);
    EXPECT_EQ(first->getState(), EmitterState::Stopped);
    EXPECT_EQ(pool.GetFree(), (std::vector<ParticleEmitter*>{first, second}));
    EXPECT_TRUE(pool.GetActive().empty());
    EXPECT_EQ(pool.Get("fire", ""), first);
    EXPECT_EQ(pool.Get("fire", ""), second);
    EXPECT_EQ(manager.getEmitterCount(), 6u) << "no new duplicate";
    EXPECT_EQ(pool.GetActive(), (std::vector<ParticleEmitter*>{first, second}));
}

TEST_F(CEmitterPoolTest, ASeasonSuffixTriesTheVariantFirst) {
    ParticleEmitter* const rain = pool.Get("rain", "_winter");
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->getName(), "rain_winter");
    ParticleEmitter* const snow = pool.Get("snow", "_winter");
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->getName(), "snow") << "no snow_winter: snow itself";
    EXPECT_EQ(pool.GetActive().size(), 2u);
    pool.Release(rain);
    // The freed copy is filed under its own name, not the one asked for, so the full name without
    // a suffix finds it again.
    EXPECT_EQ(pool.Get("rain_winter", ""), rain);
}

TEST_F(CEmitterPoolTest, ReleasingTwiceKeepsOneEntryAndNullIsIgnored) {
    ParticleEmitter* const fire = pool.Get("fire", "");
    pool.Release(fire);
    pool.Release(fire);
    pool.Release(nullptr);
    EXPECT_EQ(pool.GetFree(), (std::vector<ParticleEmitter*>{fire}));
    EXPECT_EQ(pool.Get("snow", "")->getName(), "snow") << "the pool is searched past every entry safely";
}

TEST_F(CEmitterPoolTest, StopAllReturnsEveryActiveEmitterStopped) {
    std::vector<ParticleEmitter*> handedOut;
    for (const char* name : {"fire", "snow", "fire"}) {
        handedOut.push_back(pool.Get(name, ""));
        handedOut.back()->setState(EmitterState::Running);
    }
    pool.StopAll();
    EXPECT_TRUE(pool.GetActive().empty());
    // The free list keeps the order of handing out, and the two copies of fire stay separate
    // entries.
    EXPECT_EQ(pool.GetFree(), handedOut);
    for (ParticleEmitter* emitter : handedOut) {
        EXPECT_EQ(emitter->getState(), EmitterState::Stopped);
    }
}

TEST_F(CEmitterPoolTest, UnknownNamesAndAMissingManagerGiveNull) {
    EXPECT_EQ(pool.Get("smoke", ""), nullptr);
    // Names are matched by case: neither Fire_winter nor the fallback Fire exists, though fire
    // does.
    EXPECT_EQ(pool.Get("Fire", "_winter"), nullptr);
    CEmitterPool empty;
    EXPECT_EQ(empty.Get("fire", ""), nullptr);
    EXPECT_TRUE(pool.GetActive().empty());
}

}  // namespace
