/*
 * Tests SoundManager through a fake backend that records each call, a log sink that captures its
 * warnings and, for loading in the background, a fake window. Samples live in ids 0 to 255, and
 * time passes only when a test calls Update, which starts delayed plays, advances chains and moves
 * the clock that throttling measures against. Tests therefore count updates rather than seconds.
 * Many clear the recorded calls or the log between steps, and later counts are relative to the
 * last clear.
 */
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"
#include "framework/core/SoundManager.h"
#include "support/CapturingLogSink.h"
#include "support/FakeSoundBackend.h"
#include "support/FakeWindow.h"
#include "support/RecordingApp.h"

using Lark::WidenString;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // Loads the file of that name into the id at volume 100.
    void load(int32_t id, const std::string& name, int32_t volume = 100) {
        backend.files.insert(name);
        ASSERT_TRUE(manager.LoadSample(id, WidenString(name), volume)) << name;
    }

    // Looks the sound up by the name it was loaded from. Releasing or reloading an id frees its
    // sound, so call this again afterwards instead of keeping the reference.
    FakeSound& sound(const std::string& name) {
        FakeSound* const found = backend.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // How often the sample loaded from name has been played.
    int32_t plays(const std::string& name) const {
        // Counts recorded calls, so clearing backend.calls sets it back to zero.
        return static_cast<int32_t>(backend.callsOn("playSample", name).size());
    }

    // Runs updates and gives the update numbers (1 = the next one) after which the sample had
    // been played once more.
    std::vector<int32_t> updatesPlaying(const std::string& name, int32_t updates,
                                        const std::function<void()>& eachUpdate = {}) {
        std::vector<int32_t> played;
        for (int32_t update = 1; update <= updates; ++update) {
            // The count is taken before Update and compared after eachUpdate, so a play started by
            // either belongs to this update. Two plays in one update still give a single entry;
            // tests that care also check plays().
            const int32_t before = plays(name);
            manager.Update();
            if (eachUpdate) {
                eachUpdate();
            }
            if (plays(name) != before) {
                played.push_back(update);
            }
        }
        return played;
    }

    // Order matters: the manager makes a sound as it is constructed and frees its sounds as it is
    // destroyed, so backend must be declared before it.
    FakeSoundBackend backend;
    CapturingLogSink log;
    Lark::SoundManager manager;
};

TEST_F(SoundManagerTest, FindOrLoadTriesTheSuffixesAndFillsTheHighestFreeIdFirst) {
    backend.files = {"snd/x.wav", "snd/y"};
    // Only the .wav file exists for this name, so the bare name and .ogg have to fail first.
    EXPECT_EQ(manager.FindOrLoadSample(u"snd/x", 80), 255);
    std::vector<std::string> tried;
    for (const RecordedCall& call : backend.calls.named("loadSample")) {
        tried.push_back(call.string(1));
        EXPECT_EQ(call.number(2), 80);
        EXPECT_FALSE(call.flag(3)) << "samples load without looping";
        EXPECT_EQ(call.number(4), 2) << "two instances";
    }
    EXPECT_EQ(tried, (std::vector<std::string>{"snd/x", "snd/x.ogg", "snd/x.wav"}));
    EXPECT_EQ(manager.GetSampleName(255), "snd/x") << "the name as given, without the suffix that loaded";
    EXPECT_EQ(manager.GetSampleBaseVolume(255), 80);
    EXPECT_EQ(manager.GetSampleVolume(255), 80);

    backend.calls.clear();
    // The new volume 20 is ignored: finding a loaded name does not touch the sample, which keeps
    // its 80.
    EXPECT_EQ(manager.FindOrLoadSample(u"snd/x", 20), 255);
    EXPECT_TRUE(backend.calls.calls().empty()) << "a loaded name is found without loading";
    EXPECT_EQ(manager.GetSampleVolume(255), 80);

    // 255 is taken, so the next id down is used. The calls were cleared above, so the single
    // loadSample below belongs to this load.
    EXPECT_EQ(manager.FindOrLoadSample(u"snd/y", 250), 254);
    ASSERT_EQ(backend.calls.count("loadSample"), 1) << "the name itself loaded";
    EXPECT_EQ(backend.calls.last("loadSample")->number(2), 100) << "volumes are clamped before loading";
    EXPECT_EQ(manager.GetSampleBaseVolume(254), 100);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundManagerTest, ReleasedIdsAreReusedAndAFullTableLoadsNothing) {
    for (int32_t i = 0; i < Lark::kSoundSlotCount; ++i) {
        const std::string name = "s" + std::to_string(i);
        backend.files.insert(name);
        // Ids are handed out downwards: s0 gets 255, s238 gets 17 and the last name gets 0.
        ASSERT_EQ(manager.FindOrLoadSample(WidenString(name), 50), 255 - i);
    }
    EXPECT_EQ(manager.GetFreeSampleId(), -1);
    backend.files.insert("new");
    backend.calls.clear();
    EXPECT_EQ(manager.FindOrLoadSample(u"new", 50), -1);
    // With no free id the search gives up before a sound is even made.
    EXPECT_EQ(backend.calls.count("makeSound"), 0);

    manager.ReleaseSample(17);
    EXPECT_TRUE(manager.IsSampleIdFree(17));
    EXPECT_EQ(manager.GetSampleName(17), "");
    // 17 is the only gap in a full table, so it must be both the free id and the one that the next
    // load takes.
    EXPECT_EQ(manager.GetFreeSampleId(), 17);
    EXPECT_EQ(manager.FindOrLoadSample(u"new", 50), 17);

    const size_t alive = backend.liveSounds();
    manager.ReleaseSample(-1);
    manager.ReleaseSample(256);
    EXPECT_EQ(backend.liveSounds(), alive) << "ids outside 0..255 are ignored";
    EXPECT_FALSE(manager.IsSampleIdFree(0));
    // Ids out of range count as free, so a true answer here does not mean that an id can be loaded
    // into.
    EXPECT_TRUE(manager.IsSampleIdFree(-1));
    EXPECT_TRUE(manager.IsSampleIdFree(256));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundManagerTest, AFailedLoadLeavesTheIdFree) {
    EXPECT_EQ(manager.FindOrLoadSample(u"missing", 50), -1);
    EXPECT_FALSE(manager.LoadSample(5, u"missing", 50));
    EXPECT_TRUE(manager.IsSampleIdFree(5));
    EXPECT_EQ(backend.liveSounds(), 1u) << "only the manager's own sound is left";

    load(5, "a");
    backend.calls.clear();
    // A reload releases what the id held before it tries the new file, so a failure leaves the id
    // empty rather than keeping the old sample.
    EXPECT_FALSE(manager.LoadSample(5, u"missing", 50)) << "a failed reload";
    EXPECT_TRUE(manager.IsSampleIdFree(5));
    // The old sample is stopped before it is freed. Passing names filters the record, which leaves
    // the failed load attempts out of the comparison.
    EXPECT_EQ(backend.calls.names({"stopSample", "freeSound"}), (std::vector<std::string>{"stopSample", "freeSound"}));
    EXPECT_EQ(backend.callsOn("freeSound", "a").size(), 1u) << "the old sample was released first";
    EXPECT_EQ(backend.find("a"), nullptr);
}

TEST_F(SoundManagerTest, ANameThatCannotBeNarrowedLoadsNoOtherFile) {
    // The suffixes exist as files of their own, so a name that was narrowed to nothing and then
    // given a suffix would find one. The load has to stop before the backend is asked.
    backend.files = {"", ".ogg", ".wav"};
    EXPECT_FALSE(manager.LoadSample(3, u"\u0101", 50));
    EXPECT_EQ(backend.calls.count("loadSample"), 0);
    EXPECT_TRUE(manager.IsSampleIdFree(3));
}

TEST_F(SoundManagerTest, BadIdsAreReportedInTheWordsOfEachOperation) {
    load(7, "seven");
    // Lines are compared exactly and the wording differs by operation: PlaySampleThrottled and
    // SetSampleVolume report a missing sound without the WARNING prefix, PlaySample reports a bad
    // id without it, and LoadSample puts its own name in front.
    const std::string invalid = "WARNING : Invalid sample ID.";
    const std::string noSound = "WARNING : No sound instance for specified sample ID.";
    const std::string noSoundShort = "No sound instance for specified sample ID.";
    struct Case {
        const char* call;
        std::function<void(Lark::SoundManager&)> run;
        std::string expected;
    } const cases[] = {
            {"LoadSample(-1)", [&](Lark::SoundManager& m) { EXPECT_FALSE(m.LoadSample(-1, u"seven", 5)); },
             "LoadSample: WARNING : Invalid sample ID."},
            {"LoadSample(256)", [&](Lark::SoundManager& m) { EXPECT_FALSE(m.LoadSample(256, u"seven", 5)); },
             "LoadSample: WARNING : Invalid sample ID."},
            {"PlaySample(-1)", [&](Lark::SoundManager& m) { m.PlaySample(-1); }, "Invalid sample ID."},
            {"PlaySample(free)", [&](Lark::SoundManager& m) { m.PlaySample(9); }, noSound},
            {"PlaySampleThrottled(256)", [&](Lark::SoundManager& m) { m.PlaySampleThrottled(256, 0); }, invalid},
            {"PlaySampleThrottled(free)", [&](Lark::SoundManager& m) { m.PlaySampleThrottled(9, 0); }, noSoundShort},
            {"SetSampleVolume(-5)", [&](Lark::SoundManager& m) { m.SetSampleVolume(-5, 10); }, invalid},
            {"SetSampleVolume(free)", [&](Lark::SoundManager& m) { m.SetSampleVolume(9, 10); }, noSoundShort},
            {"AdjustSampleVolume(-1)", [&](Lark::SoundManager& m) { m.AdjustSampleVolume(-1, 10); }, invalid},
            {"AdjustSampleVolume(free)", [&](Lark::SoundManager& m) { m.AdjustSampleVolume(9, 10); }, noSound},
            {"GetSampleBaseVolume(256)", [&](Lark::SoundManager& m) { EXPECT_EQ(m.GetSampleBaseVolume(256), 0); },
             invalid},
            {"GetSampleBaseVolume(free)", [&](Lark::SoundManager& m) { EXPECT_EQ(m.GetSampleBaseVolume(9), 0); },
             noSound},
            {"GetSampleVolume(-1)", [&](Lark::SoundManager& m) { EXPECT_EQ(m.GetSampleVolume(-1), 0); }, invalid},
            {"GetSampleVolume(free)", [&](Lark::SoundManager& m) { EXPECT_EQ(m.GetSampleVolume(9), 0); }, noSound},
            {"StopSample(-1)", [&](Lark::SoundManager& m) { m.StopSample(-1); }, invalid},
            {"StopSample(free)", [&](Lark::SoundManager& m) { m.StopSample(9); }, noSound},
            {"PauseSample(-1)", [&](Lark::SoundManager& m) { m.PauseSample(-1, true); }, invalid},
            {"PauseSample(free)", [&](Lark::SoundManager& m) { m.PauseSample(9, true); }, noSound},
            {"IsSamplePlaying(-1)", [&](Lark::SoundManager& m) { EXPECT_FALSE(m.IsSamplePlaying(-1)); }, invalid},
            {"IsSamplePlaying(free)", [&](Lark::SoundManager& m) { EXPECT_FALSE(m.IsSamplePlaying(9)); }, noSound},
            {"PlaySampleThen(-1, 7)", [&](Lark::SoundManager& m) { m.PlaySampleThen(-1, 7, 1); }, invalid},
            {"PlaySampleThen(7, 300)", [&](Lark::SoundManager& m) { m.PlaySampleThen(7, 300, 1); }, invalid},
            {"PlaySampleThen(free, 7)", [&](Lark::SoundManager& m) { m.PlaySampleThen(9, 7, 1); }, noSound},
            {"PlaySampleThen(7, free)", [&](Lark::SoundManager& m) { m.PlaySampleThen(7, 9, 1); }, noSound},
            {"GetSampleName(-1)", [&](Lark::SoundManager& m) { EXPECT_EQ(m.GetSampleName(-1), ""); }, invalid},
            {"FadeOutSample(7)", [&](Lark::SoundManager& m) { m.FadeOutSample(7, 1.0f); },
             "WARNING : Trying to fade out a not looping sample."},
            {"due PlaySampleDelayed(-1)",
             [&](Lark::SoundManager& m) {
                 // A delay of 0 falls due in the next update, so the case runs one itself before
                 // the log is read.
                 m.PlaySampleDelayed(-1, 0);
                 m.Update();
             },
             invalid},
            {"due PlaySampleDelayed(free)",
             [&](Lark::SoundManager& m) {
                 m.PlaySampleDelayed(9, 0);
                 m.Update();
             },
             noSound},
    };
    // Each operation on a manager of its own: a manager says each warning once per id.
    backend.files.insert("nine");
    for (const Case& c : cases) {
        Lark::SoundManager fresh;
        // Id 7 has to be valid in each manager: the chain cases need one good id beside the bad
        // one, and the fade case needs a loaded sample that does not loop.
        ASSERT_TRUE(fresh.LoadSample(7, u"seven", 100));
        // Drops the calls and lines of the setup load, so that what follows is the work of the
        // case alone.
        backend.calls.clear();
        log.clear();
        c.run(fresh);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.expected}) << c.call;
        // For PlaySampleThen(7, 300) and PlaySampleThen(7, 9) this means that the second id is
        // checked before the first sample starts.
        EXPECT_EQ(plays("seven"), 0) << c.call << ": no failed call played anything";
        EXPECT_EQ(backend.calls.count("setVolume"), 0) << c.call;
        EXPECT_EQ(backend.calls.count("stopSample"), 0) << c.call;
        // Due entries with bad ids are dropped after their report: the id loaded now stays silent.
        ASSERT_TRUE(fresh.LoadSample(9, u"nine", 100));
        fresh.Update();
        EXPECT_EQ(plays("nine"), 0) << c.call;
    }
    log.clear();
    EXPECT_EQ(manager.GetSampleName(9), "") << "a free id has an empty name and no report";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundManagerTest, DelayedPlaysComeInTheUpdateAfterTheirDelay) {
    load(7, "seven");
    // A delay of n plays in update n + 1: a delay of 3 lets three updates pass and plays in the
    // fourth. Fifteen updates outlast the longest delay, so no entry spills over into the next
    // case.
    struct Case {
        uint32_t delay;
        int32_t update;
    } const cases[] = {{0, 1}, {3, 4}, {10, 11}};
    for (const Case& c : cases) {
        manager.PlaySampleDelayed(7, c.delay);
        EXPECT_EQ(updatesPlaying("seven", 15), std::vector<int32_t>{c.update}) << c.delay;
    }

    // The entry queued second falls due first, so the order of queuing does not decide the order
    // of playing.
    manager.PlaySampleDelayed(7, 3);
    manager.PlaySampleDelayed(7, 0);
    manager.PlaySampleDelayed(7, 3);
    EXPECT_EQ(updatesPlaying("seven", 6), (std::vector<int32_t>{1, 4})) << "two due in one update play twice";
    // Three plays from the table and three from here. The total is needed because the two plays in
    // update 4 show as one entry in the list.
    EXPECT_EQ(plays("seven"), 3 + 3);

    manager.PlaySampleDelayed(7, 0);
    manager.Update();
    const int32_t before = plays("seven");
    // Asks for more than five updates since the last play, and none has passed since the delayed
    // one.
    manager.PlaySampleThrottled(7, 5);
    EXPECT_EQ(plays("seven"), before) << "a delayed play counts as the last play";
}

TEST_F(SoundManagerTest, AThrottledSamplePlaysOnceInEveryMinimumPlusOneUpdates) {
    load(7, "seven");
    // The throttled call comes after each Update. The first one plays at once, then more than 10
    // updates must pass: 1 + 11 = 12 and 12 + 11 = 23; the next would be 34, beyond the 30 run
    // here.
    EXPECT_EQ(updatesPlaying("seven", 30, [&] { manager.PlaySampleThrottled(7, 10); }),
              (std::vector<int32_t>{1, 12, 23}));

    load(8, "eight");
    // Even a minimum of 0 needs one update between two plays, so the second call is refused.
    manager.PlaySampleThrottled(8, 0);
    manager.PlaySampleThrottled(8, 0);
    EXPECT_EQ(plays("eight"), 1) << "once per update at the least";
    manager.Update();
    manager.PlaySampleThrottled(8, 0);
    EXPECT_EQ(plays("eight"), 2);

    manager.PlaySample(8);
    manager.PlaySample(8);
    EXPECT_EQ(plays("eight"), 4) << "plain plays are not throttled";
    manager.PlaySampleThrottled(8, 1000);
    // The largest minimum must be refused as well; a sum of minimum and one that wrapped round to
    // 0 would let it play.
    manager.PlaySampleThrottled(8, std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(plays("eight"), 4) << "and count as the last play";
}

TEST_F(SoundManagerTest, AChainedSampleStartsAfterTheFirstHasBeenSilentForItsCount) {
    load(3, "three");
    load(4, "four");
    // The first sample falls silent after update 5, so update 6 is the first to find it silent,
    // and the next sample starts in update 5 + count: 6, 7 and 10. A count of 0 never starts it,
    // which the 300 updates check.
    struct Case {
        uint32_t count;
        std::vector<int32_t> updates;
    } const cases[] = {{1, {6}}, {2, {7}}, {5, {10}}, {0, {}}};
    for (const Case& c : cases) {
        manager.PlaySampleThen(3, 4, c.count);
        EXPECT_EQ(plays("three"), 1) << "the first sample plays at once";
        // The first sample ends after the fifth update.
        const std::vector<int32_t> played = updatesPlaying("four", 300, [&, update = 0]() mutable {
            if (++update == 5) {
                sound("three").playing = false;
            }
        });
        EXPECT_EQ(played, c.updates) << "count " << c.count;
        // Sets the play counts back to zero for the check at the top of the loop. Releasing the
        // first sample also drops its chain, which for a count of 0 would otherwise still be
        // waiting.
        backend.calls.clear();
        manager.ReleaseSample(3);
        load(3, "three");
    }

    manager.PlaySampleThen(3, 4, 1);
    // The minimum of 1000 would refuse this play if the chain's start had been recorded as a last
    // play. That it goes through gives the two plays expected.
    manager.PlaySampleThrottled(3, 1000);
    EXPECT_EQ(plays("three"), 2) << "the chain's first play records no last play";
}

TEST_F(SoundManagerTest, ReleasingAChainedSampleDropsItsChain) {
    load(3, "three");
    load(4, "four");
    manager.PlaySampleThen(3, 4, 1);
    manager.ReleaseSample(3);
    // Cleared after the release, so any call recorded from here on could only come from Update.
    backend.calls.clear();
    for (int32_t i = 0; i < 5; ++i) {
        manager.Update();
    }
    EXPECT_TRUE(backend.calls.calls().empty()) << "the released sample is never asked again";

    load(3, "three");
    manager.PlaySampleThen(3, 4, 1);
    // Loading into an id that is in use releases the old sample first, and its chain goes with it.
    load(3, "three");
    EXPECT_EQ(updatesPlaying("four", 5), std::vector<int32_t>{}) << "a reload drops the chain too";

    manager.PlaySampleThen(3, 4, 1);
    // Releasing the next sample does not cancel the chain, which belongs to the first one. The
    // missing sound is noticed only when the chain falls due.
    manager.ReleaseSample(4);
    // With a count of 1, the next update finds the first sample silent and the chain due.
    sound("three").playing = false;
    log.clear();
    manager.Update();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"WARNING : No sound instance for specified sample ID."})
            << "a chain whose next sample went is dropped when due";
    log.clear();
    manager.Update();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundManagerTest, VolumesAreClampedToZeroToHundred) {
    load(7, "seven", 50);
    // Each row starts from the volume the last one left: 150 is cut to 100, then -30 gives 70,
    // then -4 is raised to 0. The two int32 limits check that an extreme adjustment ends at 100 or
    // 0 instead of wrapping.
    struct Case {
        std::function<void()> change;
        int32_t expected;
    } const cases[] = {
            {[&] { manager.SetSampleVolume(7, 150); }, 100},
            {[&] { manager.AdjustSampleVolume(7, -30); }, 70},
            {[&] { manager.SetSampleVolume(7, -4); }, 0},
            {[&] { manager.AdjustSampleVolume(7, std::numeric_limits<int32_t>::max()); }, 100},
            {[&] { manager.AdjustSampleVolume(7, std::numeric_limits<int32_t>::min()); }, 0},
            {[&] { manager.SetSampleVolume(7, 35); }, 35},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(manager.GetSampleVolume(7), c.expected);
        // The clamped value is also what the backend's sound receives, not just what the getter
        // reports.
        EXPECT_EQ(sound("seven").volume, c.expected);
    }
    // The base volume is the one given at load, held apart from the current volume that the rows
    // changed.
    EXPECT_EQ(manager.GetSampleBaseVolume(7), 50) << "the load's volume stays";
}

TEST_F(SoundManagerTest, StopPauseAndLoopingReachTheSample) {
    load(3, "three");
    load(7, "seven");
    load(200, "two hundred");
    manager.StopAllSamples();
    // Only the three loaded ids are stopped; free ids cause no backend call.
    EXPECT_EQ(backend.calls.named("stopSample").size(), 3u);
    std::vector<std::string> order;
    for (const RecordedCall& call : backend.calls.named("stopSample")) {
        order.push_back(call.string(0));
    }
    // Ids are walked from the highest down, whatever the order of loading.
    EXPECT_EQ(order, (std::vector<std::string>{"two hundred", "seven", "three"}));

    manager.PlaySample(7);
    EXPECT_TRUE(manager.IsSamplePlaying(7));
    manager.PauseSample(7, true);
    EXPECT_TRUE(backend.calls.last("pauseStream")->flag(1));
    // A paused sample counts as not playing.
    EXPECT_FALSE(manager.IsSamplePlaying(7));

    manager.SetSampleLooping(7, false);
    ASSERT_NE(backend.calls.last("setLoop"), nullptr);
    EXPECT_TRUE(backend.calls.last("setLoop")->flag(1)) << "looping whatever the flag";
    // Unlike StopSample, this neither passes on nor reports an id that is bad or free: the setLoop
    // count stays at 1 and the log is still empty at the end.
    manager.SetSampleLooping(-1, true);
    manager.SetSampleLooping(9, true);
    EXPECT_EQ(backend.calls.count("setLoop"), 1);
    // Id 7 answers false as well, even though setLoop was just called on it.
    for (const int32_t id : {-1, 7, 9, 256}) {
        EXPECT_FALSE(manager.IsSampleLooping(id)) << id;
    }
    manager.StopSampleFade(7);
    manager.SilenceLoopingSamples(true);
    manager.SilenceLoopingSamples(false);
    manager.SilenceLoopingSamples(false);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundManagerTest, ALoadInTheBackgroundResumesSoundOnlyWhileItLoads) {
    RecordingApp app;
    backend.files = {"a.ogg"};
    // Sound is resumed before every load and suspended again only when the window has no focus,
    // after a failed load too. The name a loads on its second try, a.ogg, while missing takes all
    // three tries.
    struct Case {
        bool active;
        const char16_t* name;
        std::vector<std::string> calls;
    } const cases[] = {
            {true, u"a", {"resumeAll", "loadSample", "loadSample"}},
            {true, u"missing", {"resumeAll", "loadSample", "loadSample", "loadSample"}},
            {false, u"a", {"resumeAll", "loadSample", "loadSample", "suspendAll"}},
            {false, u"missing", {"resumeAll", "loadSample", "loadSample", "loadSample", "suspendAll"}},
    };
    for (const Case& c : cases) {
        app.fakeWindow().focus = c.active;
        backend.calls.clear();
        // Each row reloads the same id, so the filter below also keeps the release of an earlier
        // sample out of the comparison.
        manager.LoadSample(1, c.name, 100);
        EXPECT_EQ(backend.calls.names({"resumeAll", "loadSample", "suspendAll"}), c.calls)
                << "active " << c.active << ", " << Lark::NarrowString(c.name);
    }
}

TEST_F(SoundManagerTest, PlaysQueuedFromAnotherThreadAllArrive) {
    load(7, "seven");
    constexpr int32_t kPlays = 2000;
    std::atomic<bool> queued{false};
    // Of the manager's methods, this runs only PlaySampleDelayed alongside Update; it shows
    // nothing about calling the others from a second thread.
    std::thread other([&] {
        for (int32_t i = 0; i < kPlays; ++i) {
            // Delays cycle through 0, 1 and 2, so entries fall due in different updates while new
            // ones are still being queued.
            manager.PlaySampleDelayed(7, static_cast<uint32_t>(i % 3));
        }
        queued = true;
    });
    // The flag is set after the last entry is queued, so updates overlap the queuing for its whole
    // length.
    while (!queued) {
        manager.Update();
    }
    other.join();
    // The last ones queued wait for up to three more updates.
    for (int32_t i = 0; i < 3; ++i) {
        manager.Update();
    }
    // The exact total catches an entry that is lost as well as one that plays twice.
    EXPECT_EQ(plays("seven"), kPlays);
}

TEST_F(SoundManagerTest, ASampleThatDoesNotLoadIsNamedOnceAndEachWarningIsSaidOncePerId) {
    const std::string noSound = "WARNING : No sound instance for specified sample ID.";
    // As a game whose sound is missing tries it: loaded again at every play, asked about and
    // played all the same.
    for (int32_t update = 0; update < 300; ++update) {
        EXPECT_FALSE(manager.LoadSample(5, u"sounds/gone", 100));
        EXPECT_EQ(manager.FindOrLoadSample(u"sounds/gone", 100), -1);
        EXPECT_FALSE(manager.IsSamplePlaying(5));
        manager.PlaySample(5);
        manager.PlaySample(-1);
        manager.PlaySampleDelayed(5, 0);
        manager.Update();
    }
    // 300 rounds give three lines, in the order first met. Both loads share the line for the name,
    // and asking, playing and the delayed play share the missing-sound warning for id 5. A failed
    // load does not make warnings due again, or they would repeat each round.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                   "Sound \"sounds/gone\" cannot be loaded, nor with .ogg or .wav; it plays nothing",
                                   noSound, "Invalid sample ID."}));

    // A sample loaded into the id makes its warnings due again.
    log.clear();
    load(5, "sounds/here.ogg");
    // Only a successful load renews the warnings, so the id is loaded and then emptied to provoke
    // one again.
    manager.ReleaseSample(5);
    EXPECT_FALSE(manager.IsSamplePlaying(5));
    // The repeated question is deliberate: two calls must still give one line.
    EXPECT_FALSE(manager.IsSamplePlaying(5));
    EXPECT_EQ(log.lines(), std::vector<std::string>{noSound});
}

}  // namespace
