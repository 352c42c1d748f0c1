/*
 * Checks the music manager against a fake sound backend that records its calls and a log sink that
 * collects the warnings. Tracks live in numbered streams; a fade belongs to a stream and moves one
 * step per Update, so the tests call Update by hand and compare the volumes it sent. A running
 * fade has its own level, which is reported in place of the track's volume. The global music
 * volume is static state that outlives a manager, so the fixture restores it after each test.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"
#include "framework/core/MusicManager.h"
#include "support/CapturingLogSink.h"
#include "support/FakeSoundBackend.h"

using Lark::WidenString;

namespace {

class MusicManagerTest : public ::testing::Test {
protected:
    // One test changes this shared volume, and others count on new tracks starting at 70.
    ~MusicManagerTest() override { Lark::MusicSoundBase::SetGlobalMusicVolume(70); }

    // Loads the track of that name into the id.
    void load(int32_t id, const std::string& name) {
        // The backend can load only the names listed here; a test that wants a load to fail leaves
        // the name out. A failed ASSERT returns from this helper, not from the calling test.
        backend.files.insert(name);
        ASSERT_TRUE(manager.LoadMusic(id, WidenString(name))) << name;
    }

    FakeSound& sound(const std::string& name) {
        FakeSound* const found = backend.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // The volumes set on the track since the calls were last cleared.
    std::vector<int32_t> volumesSet(const std::string& name) const {
        std::vector<int32_t> volumes;
        for (const RecordedCall& call : backend.callsOn("setVolume", name)) {
            // Argument 0 of the recorded call is the track's name and argument 1 the level.
            volumes.push_back(static_cast<int32_t>(call.number(1)));
        }
        return volumes;
    }

    // Runs one update and gives the volumes it set on the track.
    std::vector<int32_t> update(const std::string& name) {
        // Drops the calls made so far, so the result holds only what this one update did.
        backend.calls.clear();
        manager.Update();
        return volumesSet(name);
    }

    FakeSoundBackend backend;
    CapturingLogSink log;
    // Declared last and so destroyed first, while the backend and the log are still there.
    Lark::MusicManager manager;
};

TEST_F(MusicManagerTest, OnePathHasOneIdAndReservedIdsAreSkipped) {
    backend.files = {"music/a.ogg"};
    // Free ids are handed out from the top: 255, then 254. Without "always new" a path that is
    // already loaded gives its present id, so three calls make two loads.
    EXPECT_EQ(manager.FindOrLoadMusic(u"music/a.ogg", false), 255);
    EXPECT_EQ(manager.FindOrLoadMusic(u"music/a.ogg", false), 255);
    EXPECT_EQ(manager.FindOrLoadMusic(u"music/a.ogg", true), 254) << "always new takes the next lower free id";
    EXPECT_EQ(backend.calls.count("loadStream"), 2);

    backend.calls.clear();
    EXPECT_EQ(manager.FindOrLoadMusic(u"music/a", false), -1);
    // ASSERT, because the next line dereferences the last call, which must exist.
    ASSERT_EQ(backend.calls.count("loadStream"), 1);
    EXPECT_EQ(backend.calls.last("loadStream")->string(1), "music/a") << "no extension is added";
    EXPECT_EQ(manager.GetFreeStreamId(), 253) << "a failed load leaves the id free";

    manager.ReleaseAllMusic();
    manager.ReserveStreamId(255);
    manager.ReserveStreamId(254);
    // Reserving twice equals reserving once: the single unreserve below frees 254 again. A
    // reservation is a mark, not a count.
    manager.ReserveStreamId(254);
    EXPECT_EQ(manager.GetFreeStreamId(), 253);
    EXPECT_EQ(manager.FindOrLoadMusic(u"music/a.ogg", false), 253);
    // Naming an id goes past both the reservation and the search by path, so the same file is now
    // loaded in 253 and 255.
    EXPECT_TRUE(manager.LoadMusic(255, u"music/a.ogg")) << "a reserved id still loads when named";
    manager.UnreserveStreamId(254);
    // Giving back an id that was not reserved changes nothing.
    manager.UnreserveStreamId(17);
    EXPECT_EQ(manager.GetFreeStreamId(), 254);

    for (int32_t id = 0; id < Lark::kSoundSlotCount; ++id) {
        manager.ReserveStreamId(id);
    }
    backend.calls.clear();
    log.clear();
    EXPECT_EQ(manager.FindOrLoadMusic(u"music/a.ogg", true), -1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"WARNING : No valid stream ID left."});
    // With no id left, the request ends before a sound is created.
    EXPECT_EQ(backend.calls.count("makeSound"), 0);
}

TEST_F(MusicManagerTest, ATrackLoadsAtTheGlobalMusicVolumeAndLeavesTheStreamAtFull) {
    Lark::MusicSoundBase::SetGlobalMusicVolume(40);
    load(3, "a.ogg");
    // The new track takes its volume from the global setting, though no setVolume call reaches the
    // backend.
    EXPECT_EQ(manager.GetMusicVolume(3), 40);
    EXPECT_TRUE(backend.callsOn("setVolume", "a.ogg").empty());

    backend.calls.clear();
    // The old track is gone even though the new one does not load, so a failed load leaves the
    // stream empty.
    EXPECT_FALSE(manager.LoadMusic(3, u"missing.ogg"));
    EXPECT_EQ(backend.calls.names({"stopStream", "freeSound"}), (std::vector<std::string>{"stopStream", "freeSound"}))
            << "the old track is stopped and freed first";
    EXPECT_EQ(manager.GetMusicSound(3), nullptr);
    EXPECT_EQ(manager.GetFreeStreamId(), 255);
    EXPECT_EQ(backend.liveSounds(), 1u) << "only the manager's own sound is left";
}

TEST_F(MusicManagerTest, AFadeInRisesByItsSpeedUntilTheVolume) {
    load(5, "a.ogg");
    manager.SetMusicVolume(5, 100);
    backend.calls.clear();
    // The starting volume is set before the stream plays, so no moment is heard at full level. The
    // last argument turns looping off: false here gives playStream a true loop flag, and true
    // further down gives false.
    manager.PlayMusicFaded(5, 0, 0.5, false);
    EXPECT_EQ(backend.calls.texts(),
              (std::vector<std::string>{R"(setVolume("a.ogg", 0))", R"(playStream("a.ogg", true))"}));
    for (int32_t step = 1; step <= 200; ++step) {
        // The fade adds 0.5 per update and sends the whole part: update 1 gives 0, update 2 gives
        // 1, update 3 still 1. A step of 0.5 is exact in binary, so no rounding builds up over 200
        // updates.
        const int32_t level = step / 2;
        ASSERT_EQ(update("a.ogg"), std::vector<int32_t>{level}) << "update " << step;
        ASSERT_EQ(manager.GetMusicVolume(5), level) << "update " << step;
    }
    EXPECT_EQ(update("a.ogg"), std::vector<int32_t>{100}) << "update 201: 100.5 truncates to the volume";
    EXPECT_EQ(update("a.ogg"), std::vector<int32_t>{100}) << "update 202: 101 is above it and ends the fade";
    EXPECT_EQ(update("a.ogg"), std::vector<int32_t>{});
    EXPECT_EQ(manager.GetMusicVolume(5), 100);

    manager.PlayMusicFaded(5, 0, 0.5, true);
    EXPECT_FALSE(backend.calls.last("playStream")->flag(1)) << "no loop";
    backend.calls.clear();
    manager.PlayMusic(5);
    EXPECT_EQ(backend.calls.texts(), std::vector<std::string>{R"(playStream("a.ogg", true))"})
            << "a plain play sets no volume";
}

TEST_F(MusicManagerTest, AFadeOutEndsAtZeroWithTheTrackStillPlaying) {
    load(5, "a.ogg");
    manager.PlayMusic(5);
    manager.FadeOutMusic(5, 10.0f);
    std::vector<int32_t> levels;
    for (int32_t step = 0; step < 10; ++step) {
        for (const int32_t level : update("a.ogg")) {
            levels.push_back(level);
        }
    }
    // Starting from 70, the seventh update reaches 0 and the eighth would be -10, which is sent as
    // 0 and ends the fade. The last two updates set nothing, so ten updates give eight levels.
    EXPECT_EQ(levels, (std::vector<int32_t>{60, 50, 40, 30, 20, 10, 0, 0})) << "it ends below 0";
    // A finished fade-out does not stop the stream; a caller who wants it stopped has to do that
    // separately.
    EXPECT_TRUE(manager.IsMusicPlaying(5));
    EXPECT_EQ(backend.calls.count("stopStream"), 0);
    EXPECT_EQ(manager.GetMusicVolume(5), 70) << "the track's volume is kept for its next play";

    manager.SetMusicVolume(5, 100);
    manager.PlayMusicFaded(5, 0, 10.0, false);
    for (int32_t step = 0; step < 3; ++step) {
        manager.Update();
    }
    manager.FadeOutMusic(5, 5.0f);
    // Three updates brought the fade-in to 30, and the fade-out goes on from there, not from the
    // track's volume of 100.
    EXPECT_EQ(update("a.ogg"), std::vector<int32_t>{25}) << "a fade-in turns round where it is";
}

TEST_F(MusicManagerTest, OnlyAPlayingTrackFadesOut) {
    load(5, "a.ogg");
    struct Case {
        const char* state;
        std::function<void()> prepare;
        float speed;
        std::string expected;
    } const cases[] = {
            {"stopped", [&] { manager.StopMusic(5); }, 1.0f, "SWARNING : Trying to fade out a not playing stream."},
            {"paused",
             [&] {
                 manager.PlayMusic(5);
                 manager.PauseMusic(5, true);
             },
             1.0f, "SWARNING : Trying to fade out a not playing stream."},
            {"negative", [&] { manager.PlayMusic(5); }, -1.0f, "WARNING : Fade out speed is < 0."},
            {"not a number", [&] { manager.PlayMusic(5); }, std::nanf(""), "WARNING : Fade out speed is < 0."},
    };
    // NaN is refused along with negative speeds. It compares false with everything, so a bare
    // "less than 0" check would let it through.
    for (const Case& c : cases) {
        c.prepare();
        log.clear();
        manager.FadeOutMusic(5, c.speed);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.expected}) << c.state;
        EXPECT_EQ(update("a.ogg"), std::vector<int32_t>{}) << c.state;
    }

    manager.PlayMusic(5);
    // Zero is accepted, so the fade exists but does not move. It therefore hides the volume of 30
    // set below.
    manager.FadeOutMusic(5, 0.0f);
    EXPECT_EQ(update("a.ogg"), std::vector<int32_t>{}) << "speed 0 holds the level";
    manager.SetMusicVolume(5, 30);
    EXPECT_EQ(manager.GetMusicVolume(5), 70) << "the held level is reported while the fade is there";
}

TEST_F(MusicManagerTest, AnEndingFadeEndsTheUpdatesPass) {
    load(10, "a.ogg");
    load(20, "b.ogg");
    load(30, "c.ogg");
    for (const int32_t id : {10, 20, 30}) {
        manager.SetMusicVolume(id, 100);
    }
    // Both fade-ins pass 100 on their third step: 50, 100, then 150.
    manager.PlayMusicFaded(10, 0, 50.0, false);
    manager.PlayMusicFaded(20, 0, 50.0, false);
    manager.PlayMusic(30);
    manager.FadeOutMusic(30, 1.0f);
    struct Step {
        std::vector<int32_t> a, b, c;
    } const steps[] = {
            {{50}, {50}, {99}}, {{100}, {100}, {98}}, {{100}, {}, {}}, {{}, {100}, {}}, {{}, {}, {97}},
    };
    // In the third update the first track's fade ends and the pass stops there, so the other two
    // are not stepped. The fourth ends the second track's fade in the same way. The third track
    // thus waits two updates at 98 and reaches 97 only in the fifth.
    for (const Step& step : steps) {
        backend.calls.clear();
        manager.Update();
        EXPECT_EQ(volumesSet("a.ogg"), step.a);
        EXPECT_EQ(volumesSet("b.ogg"), step.b);
        EXPECT_EQ(volumesSet("c.ogg"), step.c);
    }
}

TEST_F(MusicManagerTest, ReleasingOrReloadingATrackDropsItsFade) {
    load(5, "a.ogg");
    manager.PlayMusicFaded(5, 0, 1.0, false);
    backend.calls.clear();
    // Stopping comes before freeing, and the fade goes with the track; otherwise the next update
    // would set the volume on a freed sound.
    manager.ReleaseMusic(5);
    EXPECT_EQ(backend.calls.texts(), (std::vector<std::string>{R"(stopStream("a.ogg"))", R"(freeSound("a.ogg"))"}));
    EXPECT_EQ(update("a.ogg"), std::vector<int32_t>{});
    EXPECT_TRUE(backend.calls.calls().empty()) << "the released track is never touched again";

    load(5, "a.ogg");
    manager.PlayMusicFaded(5, 0, 1.0, false);
    // The new track takes over the same id, so a fade kept under that id would begin to change its
    // volume.
    load(5, "b.ogg");
    backend.calls.clear();
    manager.Update();
    EXPECT_TRUE(backend.calls.calls().empty()) << "the new track is not stepped by the old fade";
    EXPECT_EQ(manager.GetMusicVolume(5), 70);

    const size_t alive = backend.liveSounds();
    // Ids outside 0 to 255 are ignored without a warning here, unlike in the other operations.
    manager.ReleaseMusic(-1);
    manager.ReleaseMusic(256);
    EXPECT_EQ(backend.liveSounds(), alive);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MusicManagerTest, FadingOutAllFadesOnlyThePlayingTracks) {
    load(1, "a.ogg");
    load(2, "b.ogg");
    load(3, "c.ogg");
    manager.PlayMusic(1);
    manager.PlayMusic(3);
    manager.FadeOutAllMusic(0, 5.0);
    // Fading out a track that is not playing logs a warning, so the empty log shows that such
    // tracks are skipped beforehand.
    EXPECT_TRUE(log.lines().empty()) << "the silent track is not asked to fade";
    manager.Update();
    EXPECT_EQ(manager.GetMusicVolume(1), 65);
    EXPECT_EQ(manager.GetMusicVolume(2), 70);
    EXPECT_EQ(manager.GetMusicVolume(3), 65);
}

TEST_F(MusicManagerTest, VolumesAreClampedAndARunningFadeOverridesThem) {
    load(5, "a.ogg");
    struct Case {
        std::function<void()> change;
        int32_t expected;
    } const cases[] = {
            {[&] { manager.SetMusicVolume(5, 150); }, 100},
            {[&] { manager.AdjustMusicVolume(5, -30); }, 70},
            {[&] { manager.SetMusicVolume(5, -1); }, 0},
            {[&] { manager.AdjustMusicVolume(5, std::numeric_limits<int32_t>::max()); }, 100},
            {[&] { manager.AdjustMusicVolume(5, std::numeric_limits<int32_t>::min()); }, 0},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(manager.GetMusicVolume(5), c.expected);
        EXPECT_EQ(sound("a.ogg").volume, c.expected);
    }

    manager.SetMusicVolume(5, 100);
    manager.PlayMusicFaded(5, 0, 10.0, false);
    manager.Update();
    // The new volume reaches the sound at once, but only until the next update: the fade goes on
    // from its own level of 10 and sends 20.
    manager.SetMusicVolume(5, 50);
    EXPECT_EQ(sound("a.ogg").volume, 50);
    EXPECT_EQ(manager.GetMusicVolume(5), 10) << "the fade's level is reported";
    EXPECT_EQ(update("a.ogg"), std::vector<int32_t>{20});
}

TEST_F(MusicManagerTest, BadIdsAreReportedInTheWordsOfEachOperation) {
    // Also lists the file with the backend, which the fresh managers below need for their own
    // loads. Id 9 stays free throughout.
    load(7, "seven.ogg");
    // The missing-sound message exists in two wordings: setting a volume and the two play calls
    // use the short one without the "WARNING" prefix.
    const std::string invalid = "WARNING : Invalid stream ID.";
    const std::string noSound = "WARNING : No sound instance for specified stream ID.";
    const std::string noSoundShort = "No sound instance for specified stream ID.";
    struct Case {
        const char* call;
        std::function<void(Lark::MusicManager&)> run;
        std::string expected;
    } const cases[] = {
            {"LoadMusic(-1)", [&](Lark::MusicManager& m) { EXPECT_FALSE(m.LoadMusic(-1, u"seven.ogg")); }, invalid},
            {"SetMusicVolume(256)", [&](Lark::MusicManager& m) { m.SetMusicVolume(256, 5); }, invalid},
            {"SetMusicVolume(free)", [&](Lark::MusicManager& m) { m.SetMusicVolume(9, 5); }, noSoundShort},
            {"AdjustMusicVolume(-1)", [&](Lark::MusicManager& m) { m.AdjustMusicVolume(-1, 5); }, invalid},
            {"AdjustMusicVolume(free)", [&](Lark::MusicManager& m) { m.AdjustMusicVolume(9, 5); }, noSound},
            {"GetMusicVolume(-1)", [&](Lark::MusicManager& m) { EXPECT_EQ(m.GetMusicVolume(-1), 0); }, invalid},
            {"GetMusicVolume(free)", [&](Lark::MusicManager& m) { EXPECT_EQ(m.GetMusicVolume(9), 0); }, noSound},
            {"StopMusic(-1)", [&](Lark::MusicManager& m) { m.StopMusic(-1); }, invalid},
            {"StopMusic(free)", [&](Lark::MusicManager& m) { m.StopMusic(9); }, noSound},
            {"PauseMusic(-1)", [&](Lark::MusicManager& m) { m.PauseMusic(-1, true); }, invalid},
            {"PauseMusic(free)", [&](Lark::MusicManager& m) { m.PauseMusic(9, true); }, noSound},
            {"IsMusicPlaying(-1)", [&](Lark::MusicManager& m) { EXPECT_FALSE(m.IsMusicPlaying(-1)); }, invalid},
            {"IsMusicPlaying(free)", [&](Lark::MusicManager& m) { EXPECT_FALSE(m.IsMusicPlaying(9)); }, noSound},
            {"FadeOutMusic(-1)", [&](Lark::MusicManager& m) { m.FadeOutMusic(-1, 1.0f); }, invalid},
            {"FadeOutMusic(free)", [&](Lark::MusicManager& m) { m.FadeOutMusic(9, 1.0f); }, noSound},
            {"PlayMusic(-1)", [&](Lark::MusicManager& m) { m.PlayMusic(-1); }, invalid},
            {"PlayMusic(free)", [&](Lark::MusicManager& m) { m.PlayMusic(9); }, noSoundShort},
            {"PlayMusicFaded(256)", [&](Lark::MusicManager& m) { m.PlayMusicFaded(256, 0, 1.0, false); }, invalid},
            {"PlayMusicFaded(free)", [&](Lark::MusicManager& m) { m.PlayMusicFaded(9, 0, 1.0, false); }, noSoundShort},
            {"PlayMusicFaded(7, -1)", [&](Lark::MusicManager& m) { m.PlayMusicFaded(7, 0, -1.0, false); },
             "WARNING : Invalid fade speed (must be > 0)."},
            {"PlayMusicFaded(7, nan)", [&](Lark::MusicManager& m) { m.PlayMusicFaded(7, 0, std::nan(""), false); },
             "WARNING : Invalid fade speed (must be > 0)."},
            {"GetMusicSound(-1)", [&](Lark::MusicManager& m) { EXPECT_EQ(m.GetMusicSound(-1), nullptr); }, invalid},
    };
    // Each operation on a manager of its own: a manager says each warning once per id.
    for (const Case& c : cases) {
        Lark::MusicManager fresh;
        ASSERT_TRUE(fresh.LoadMusic(7, u"seven.ogg"));
        // Loading makes backend calls of its own, so the records are cleared before the operation
        // under test runs.
        backend.calls.clear();
        log.clear();
        c.run(fresh);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.expected}) << c.call;
        EXPECT_EQ(backend.calls.count("playStream"), 0) << c.call << ": no failed call played anything";
        EXPECT_EQ(backend.calls.count("setVolume"), 0) << c.call;
    }

    log.clear();
    // This is the one way here to ask whether an id holds a track without causing a warning.
    EXPECT_EQ(manager.GetMusicSound(9), nullptr) << "a free id has no sound and no report";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MusicManagerTest, AStreamThatDoesNotLoadIsNamedOnceAndEachWarningIsSaidOncePerId) {
    const std::string noSound = "WARNING : No sound instance for specified stream ID.";
    const std::string noSoundShort = "No sound instance for specified stream ID.";
    const std::string invalid = "WARNING : Invalid stream ID.";
    // As a game whose track is missing asks about it: it keeps the stream's number, asks every
    // update whether it plays, and starts it again when it does not.
    for (int32_t update = 0; update < 300; ++update) {
        if (update % 100 == 0) {
            // Runs at updates 0, 100 and 200. Three failed loads give one log line, and a failure
            // does not make the other warnings due again.
            EXPECT_FALSE(manager.LoadMusic(0, u"music/gone.ogg"));
        }
        EXPECT_FALSE(manager.IsMusicPlaying(0));
        manager.StopMusic(0);
        manager.SetMusicVolume(0, 100);
        manager.PlayMusicFaded(0, 0, 0.4, true);
        // Shares its wording with the volume and faded play calls above, so the three together add
        // one line: warnings are remembered by id and text, not by operation.
        manager.PlayMusic(0);
        EXPECT_FALSE(manager.IsMusicPlaying(-1));
        manager.Update();
    }
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Music \"music/gone.ogg\" cannot be loaded into stream 0; the "
                                                     "stream stays silent, and each warning about it is said once",
                                                     noSound, noSoundShort, invalid}));

    // Another id has warnings of its own; a stream loaded into the id makes its warnings due again.
    log.clear();
    EXPECT_FALSE(manager.IsMusicPlaying(1));
    // Only a load that succeeds resets the id's warnings; after the release the stream is empty
    // again and the next query is reported.
    load(0, "music/here.ogg");
    manager.ReleaseMusic(0);
    EXPECT_FALSE(manager.IsMusicPlaying(0));
    EXPECT_FALSE(manager.IsMusicPlaying(0));
    // One line comes from id 1 and one from id 0; the second query on id 0 adds none.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{noSound, noSound}));
}

}  // namespace
