/*
 * Checks that the game's random draws are written to a journal while it records, taken from it
 * while it plays back, and leave it alone otherwise. The fixture installs a source function that
 * returns a static pointer, so a test picks its journal by setting that pointer. Integers and
 * floats share one sequence, so a replay must make the same calls in the same order as the
 * recording.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MersenneTwister.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/profile/GameRandomJournal.h"
#include "game/app/profile/RecordedRandoms.h"

namespace {

// A journal of the test's own in place of the application's.
class TestJournal : public Lark::GameRandomJournal {
public:
    bool IsRecording() const override { return recording; }
    bool IsPlayingBack() const override { return playingBack; }
    void RecordRandom(float value) override { randoms.Record(value); }
    float NextRecordedRandom() override { return randoms.Next(); }

    bool recording = false;
    bool playingBack = false;
    Lark::RecordedRandoms randoms;
};

class GameRandomRecording : public ::testing::Test {
protected:
    GameRandomRecording() : previous(Lark::SetGameRandomJournalSource(&Current)) { current = nullptr; }
    // The test body has ended by now and its local journal is gone, so the pointer is cleared
    // along with the source.
    ~GameRandomRecording() override {
        Lark::SetGameRandomJournalSource(previous);
        current = nullptr;
    }

    static Lark::GameRandomJournal* Current() { return current; }

    static inline TestJournal* current = nullptr;
    Lark::GameRandomJournalSource previous;
};

TEST_F(GameRandomRecording, WhatIsDrawnWhileRecordingIsReplayedInOrder) {
    TestJournal journal;
    journal.recording = true;
    current = &journal;
    Lark::SeedRandom(7);
    std::vector<int32_t> ints;
    std::vector<float> floats;
    for (int32_t i = 0; i < 20; ++i) {
        ints.push_back(Lark::GameRandomInt(1000));
        floats.push_back(Lark::GameRandomFloat(2.5f));
    }
    ASSERT_EQ(journal.randoms.GetValues().size(), 40u);
    // Integers are kept as floats, which hold whole numbers exactly up to 16777216.
    EXPECT_EQ(journal.randoms.GetValues()[0], static_cast<float>(ints[0]));
    EXPECT_EQ(journal.randoms.GetValues()[1], floats[0]);

    journal.recording = false;
    journal.playingBack = true;
    Lark::SeedRandom(99);  // a replay does not draw
    for (size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(Lark::GameRandomInt(1000), ints[i]) << i;
        EXPECT_EQ(Lark::GameRandomFloat(2.5f), floats[i]) << i;
    }
}

TEST_F(GameRandomRecording, WithoutAJournalValuesAreDrawnAndKeptNowhere) {
    TestJournal idle;
    for (TestJournal* const journal : {static_cast<TestJournal*>(nullptr), &idle}) {
        current = journal;
        Lark::SeedRandom(7);
        const int32_t first = Lark::GameRandomInt(1000);
        const float second = Lark::GameRandomFloat(2.5f);
        // With the same seed the plain functions must give the same values, so the game's versions
        // draw once per call and change nothing.
        Lark::SeedRandom(7);
        EXPECT_EQ(Lark::RandomInt(1000), first);
        EXPECT_EQ(Lark::RandomFloat(2.5f), second);
    }
    EXPECT_TRUE(idle.randoms.GetValues().empty());
}

}  // namespace
