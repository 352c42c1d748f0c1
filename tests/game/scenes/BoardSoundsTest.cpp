/*
 * Checks how a board plays ambient sounds, delayed sounds and a music playlist, using a sound
 * backend that records calls. A test writes a sounds file or adds sounds directly, steps the board
 * with Update, then compares the backend's plays and volumes with the board's own lists. Each
 * update is worth 0.01 s of board time, so every wait here turns into a count of updates. Sounds
 * read from the file are scaled by an ambient level of 0.7, while sounds added by code reach the
 * full 100.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardProbes.h"
#include "game/app/CGameApp.h"
#include "game/scenes/CAmbientSound.h"
#include "support/DamagedFiles.h"

namespace {

// Boards of a started game whose sounds go to the recording sound backend. Sound names are kept
// in the game's normalised form: lower case, with '/' separators.
class BoardSoundsTest : public StartedGameTest {
protected:
    BoardSoundsTest() {
        // The files the backend can load. The test of missing files relies on its "gone" names
        // being absent from this list.
        sound.files = {"sounds/wind.ogg", "sounds/bird.ogg", "sounds/bell.ogg",
                       "sounds/drum.ogg", "music/a.ogg",     "music/b.ogg"};
    }

    // A board reading the sounds file.
    std::unique_ptr<ProbeBoard> BoardWithSounds(const std::string& entries, const std::string& volume = "") {
        // Each call overwrites the same file. A board made earlier is not disturbed, because it
        // has read its entries before this function returns. The volume argument is attribute text
        // and must bring its own leading space.
        program.write("sounds.xml", "<Sounds" + volume + ">" + entries + "</Sounds>");
        auto board = std::make_unique<ProbeBoard>(log);
        board->soundsPath = "sounds.xml";
        board->LoadBoardSounds();
        return board;
    }

    // Gives null both for a sound the backend has never seen and for one that has stopped, so a
    // test can use it to assert silence.
    FakeSound* Playing(const std::string& path) {
        FakeSound* const found = sound.find(path);
        return found != nullptr && found->playing ? found : nullptr;
    }

    // Counts every start of the file, including the silent one that loads a repeated sound at
    // volume 0, so such a sound begins at 1 rather than 0.
    int32_t Plays(const std::string& path) { return static_cast<int32_t>(sound.callsOn("playSample", path).size()); }

    static void Updates(ProbeBoard& board, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            board.Update();
        }
    }

    // The boards keep a reference to this log. They are locals of the test bodies, so they are
    // gone before it is destroyed.
    std::vector<std::string> log;
};

// The stored path is lower case and has lost its extension, while the backend knows the file with
// it. The volume is 50 * 0.7 = 35.
TEST_F(BoardSoundsTest, ALoopPlaysAtTheFilesVolumeOnTheAmbientLevel) {
    const auto board = BoardWithSounds(R"(<s path="Sounds/Wind.ogg" looped="1"/>)", R"( volume="50")");
    ASSERT_EQ(board->ambientSounds.size(), 1u);
    EXPECT_EQ(board->ambientSounds[0]->path, "sounds/wind");
    const FakeSound* const wind = Playing("sounds/wind.ogg");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->volume, 35);
    EXPECT_FALSE(sound.callsOn("setLoop", "sounds/wind.ogg").empty());
}

TEST_F(BoardSoundsTest, PlayOnStartZeroReadsLikeNoAttribute) {
    const auto board = BoardWithSounds(R"(<s path="sounds/wind" looped="1" play_on_start="0"/>)"
                                       R"(<s path="sounds/bird" play_on_start="0" min_wait="1" max_wait="1"/>)");
    // Equal min_wait and max_wait leave no room for chance, so nextWait can be compared exactly.
    ASSERT_EQ(board->ambientSounds.size(), 2u);
    // The loop starts at once, as without the attribute, instead of never.
    EXPECT_NE(Playing("sounds/wind.ogg"), nullptr);
    EXPECT_FALSE(board->ambientSounds[0]->playOnStart);
    // The other is a repeated sound: loaded silently now.
    EXPECT_EQ(board->ambientSounds[1]->nextWait, 1.0f);
    EXPECT_EQ(sound.find("sounds/bird.ogg")->volume, 0);
}

TEST_F(BoardSoundsTest, APlayOnStartSoundPlaysOnceAfterItsDelay) {
    const auto board =
            BoardWithSounds(R"(<s path="sounds/bell" play_on_start="1" delay_before_play_on_start="0.05"/>)");
    EXPECT_EQ(Plays("sounds/bell.ogg"), 0);
    // 0.05 s is five updates: four leave the sound unplayed and the fifth starts it.
    Updates(*board, 4);
    EXPECT_EQ(Plays("sounds/bell.ogg"), 0);
    Updates(*board, 1);
    EXPECT_EQ(Plays("sounds/bell.ogg"), 1);
    // It never repeats and ignores fades.
    board->FadeSoundsByPath("SOUNDS/BELL", true, 0, 1);
    // Thirty seconds, long enough for a repeat or a fade to show up as a second play.
    Updates(*board, 3000);
    EXPECT_EQ(Plays("sounds/bell.ogg"), 1);
}

TEST_F(BoardSoundsTest, ARepeatedSoundPlaysOneUpdateAfterItsWait) {
    const auto board = BoardWithSounds(R"(<s path="sounds/bird" min_wait="0.5" max_wait="0.5"/>)");
    ASSERT_EQ(Plays("sounds/bird.ogg"), 1);  // the silent load
    // A wait of 0.5 s takes 50 updates and the sound starts on the one after. The next round needs
    // 51 again, so the cycle is one update longer than the wait. The volume is then the default
    // 100 * 0.7 = 70, where the silent load had 0.
    Updates(*board, 50);
    EXPECT_EQ(Plays("sounds/bird.ogg"), 1);
    Updates(*board, 1);
    EXPECT_EQ(Plays("sounds/bird.ogg"), 2);
    EXPECT_EQ(sound.find("sounds/bird.ogg")->volume, 70);
    // The flag is global, so a request that was not used up would outlive this repeat.
    EXPECT_FALSE(Lark::gReuseSoundOnce);
    Updates(*board, 51);
    EXPECT_EQ(Plays("sounds/bird.ogg"), 3);
}

TEST_F(BoardSoundsTest, ARefusedRepeatLeavesNoReuseRequestBehind) {
    const auto board = BoardWithSounds(R"(<s path="sounds/bird" min_wait="0.1" max_wait="0.1"/>)");
    // A second copy plays: the repeat is refused before the application takes the request.
    app.PlaySound("sounds/bird", true, 50, 10, nullptr);
    // Counted after the extra copy has started, so that only a repeat could raise it. The repeat
    // falls due on update 11 (0.1 s plus one), which the 12 updates below cover.
    const int32_t plays = Plays("sounds/bird.ogg");
    Updates(*board, 12);
    EXPECT_EQ(Plays("sounds/bird.ogg"), plays);
    EXPECT_FALSE(Lark::gReuseSoundOnce);
}

TEST_F(BoardSoundsTest, AddedLoopsFadeInAndFadeOutByPath) {
    ProbeBoard board{log};
    board.AddSound("sounds/drum", true, 0.1f, 10);
    FakeSound* const drum = Playing("sounds/drum.ogg");
    ASSERT_NE(drum, nullptr);
    // A sound that fades in starts at once at volume 1 and holds it through the delay, so it is
    // already playing when the fade begins.
    EXPECT_EQ(drum->volume, 1);
    Updates(board, 10);
    EXPECT_EQ(drum->volume, 1);
    // The delay ends within a step of 0.1 s; then the volume rises by a tenth per update.
    Updates(board, 5);
    // A range, because float rounding may move the end of the delay by an update: four steps of 10
    // from volume 1 give 41, five give 51.
    EXPECT_GE(drum->volume, 40);
    EXPECT_LE(drum->volume, 51);
    Updates(board, 10);
    EXPECT_EQ(drum->volume, 100);
    EXPECT_FALSE(board.ambientSounds[0]->fadingIn);

    // The path matches despite its capitals and backslash. The fade holds for 0.2 s, 20 updates,
    // and then falls by 5 per update, which takes 20 more to reach silence. The extra update
    // allows for rounding, and by then the sound has also left the board's list.
    board.FadeSoundsByPath("SOUNDS\\DRUM", true, 0.2f, 5);
    Updates(board, 20);
    EXPECT_EQ(drum->volume, 100);
    Updates(board, 21);
    EXPECT_EQ(Playing("sounds/drum.ogg"), nullptr);
    EXPECT_TRUE(board.ambientSounds.empty());
}

TEST_F(BoardSoundsTest, TheNextBoardCarriesOnASharedLoopAndTheOtherSoundsStop) {
    const auto first = BoardWithSounds(R"(<s path="sounds/wind" looped="1"/><s path="sounds/bell" looped="1"/>)");
    ASSERT_NE(Playing("sounds/wind.ogg"), nullptr);
    ASSERT_NE(Playing("sounds/bell.ogg"), nullptr);
    const int32_t windPlays = Plays("sounds/wind.ogg");
    // The first board is still alive here, as during a switch. The second finds the loop running
    // and takes over its slot instead of starting it again, so the play count stays and only the
    // volume changes, to 20 * 0.7 = 14.
    const auto second = BoardWithSounds(R"(<s path="Sounds\Wind" looped="1"/>)", R"( volume="20")");
    EXPECT_EQ(Plays("sounds/wind.ogg"), windPlays);
    EXPECT_EQ(Playing("sounds/wind.ogg")->volume, 14);
    EXPECT_EQ(second->ambientSounds[0]->slot, first->ambientSounds[0]->slot);

    // The argument lists the sounds to keep, compared in normalised form. The first board still
    // lists the wind loop, but must not stop it because the second board now uses it.
    first->StopSoundsForSwitch({"SOUNDS/wind"});
    EXPECT_NE(Playing("sounds/wind.ogg"), nullptr);
    EXPECT_EQ(Playing("sounds/bell.ogg"), nullptr);
}

TEST_F(BoardSoundsTest, DelayedSoundsPlayOnceWhenDue) {
    ProbeBoard board{log};
    board.AddDelayedSound("sounds/drum", 0.03f, 10);
    // 0.03 s is three updates. Once played, the entry leaves delayedSounds, so it cannot play
    // twice.
    Updates(board, 2);
    EXPECT_EQ(Plays("sounds/drum.ogg"), 0);
    Updates(board, 1);
    EXPECT_EQ(Plays("sounds/drum.ogg"), 1);
    EXPECT_EQ(sound.find("sounds/drum.ogg")->volume, 100);
    EXPECT_TRUE(board.delayedSounds.empty());
}

TEST_F(BoardSoundsTest, ATwoTrackPlaylistAlternatesAndTheNextBoardAdoptsTheTrack) {
    ProbeBoard board{log};
    board.musicPlaylist = {"Music/A.ogg", "music/b.ogg"};
    board.InitMusic();
    EXPECT_EQ(board.musicPlaylist, (std::vector<std::string>{"music/a.ogg", "music/b.ogg"}));
    std::vector<std::string> tracks;
    // A free random choice between two tracks would pass the five comparisons below by luck only
    // once in 32 runs.
    for (int32_t round = 0; round < 6; ++round) {
        board.Update();
        tracks.push_back(board.lastTrack);
        // The track ends: the next update picks another.
        for (FakeSound* const stream : {sound.find("music/a.ogg"), sound.find("music/b.ogg")}) {
            if (stream != nullptr) {
                stream->playing = false;
            }
        }
    }
    for (size_t i = 1; i < tracks.size(); ++i) {
        EXPECT_NE(tracks[i], tracks[i - 1]) << i;
    }

    // The last round ended its track, so this update starts a new one for the next board to find.
    board.Update();
    ProbeBoard next{log};
    next.musicPlaylist = {"MUSIC/B.ogg", "music/a.ogg"};
    next.InitMusic();
    EXPECT_EQ(next.musicId, app.GetCurrentMusicId());
    // Both tracks are counted together, since either may be the one playing. An unchanged sum
    // means the next board went on with the running track.
    const size_t streamPlays =
            sound.callsOn("playStream", "music/a.ogg").size() + sound.callsOn("playStream", "music/b.ogg").size();
    next.Update();
    EXPECT_EQ(sound.callsOn("playStream", "music/a.ogg").size() + sound.callsOn("playStream", "music/b.ogg").size(),
              streamPlays);
}

TEST_F(BoardSoundsTest, AMissingTrackOrSoundIsNamedOnceAndNoWarningRepeats) {
    // Lines logged before this point would otherwise be counted below.
    engineLog.clear();
    const auto board = BoardWithSounds(R"(<s path="sounds/gone_loop" looped="1"/>)"
                                       R"(<s path="sounds/gone_call" min_wait="0.5" max_wait="0.5"/>)");
    board->musicPlaylist = {"music/gone.ogg"};
    board->InitMusic();
    // Thirteen seconds of the board, as a player hears it: silence where the files are missing.
    Updates(*board, 1300);
    const std::vector<std::string> lines = engineLog.lines();
    for (const std::string& named :
         {std::string("Music \"music/gone.ogg\" cannot be loaded into stream 0; the stream stays silent, and each "
                      "warning about it is said once"),
          std::string("Sound \"sounds/gone_loop\" cannot be loaded, nor with .ogg or .wav; it plays nothing"),
          std::string("Sound \"sounds/gone_call\" cannot be loaded, nor with .ogg or .wav; it plays nothing")}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), named), 1) << named << testing::PrintToString(lines);
    }
    // The board asks about its track in every update: the warning it gets, in its own words, is
    // said once, as is every other line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WARNING : No sound instance for specified stream ID."), 1)
            << testing::PrintToString(lines);
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
}

TEST_F(BoardSoundsTest, AMissingOrDamagedSoundsFileGivesNoAmbientSoundsAndSaysSoInOneLine) {
    const std::string good = R"(<Sounds><s path="sounds/wind" looped="1"/></Sounds>)";
    std::vector<DamagedFile> damaged = DamagedVersionsOf(good);
    damaged.push_back({"missing", ""});
    for (const DamagedFile& file : damaged) {
        SCOPED_TRACE(file.what);
        const bool missing = std::string(file.what) == "missing";
        if (missing) {
            std::filesystem::remove(program.path() / "sounds.xml");
        } else {
            program.write("sounds.xml", file.bytes);
        }
        // Cleared for each version, so the single expected line belongs to this file alone.
        engineLog.clear();
        ProbeBoard board{log};
        board.soundsPath = "sounds.xml";
        board.LoadBoardSounds();
        Updates(board, 100);
        EXPECT_TRUE(board.ambientSounds.empty());
        EXPECT_EQ(Plays("sounds/wind.ogg"), 0);
        const std::vector<std::string> lines = engineLog.lines();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        const std::string named = "Ambient sounds sounds.xml cannot be read (";
        const std::string fallback = "); the board goes without its ambient sounds";
        EXPECT_EQ(lines[0].substr(0, named.size()), named);
        // The min keeps the start of substr from wrapping below zero when the line is shorter than
        // the expected ending; the comparison then fails instead of substr throwing.
        EXPECT_EQ(lines[0].substr(lines[0].size() - std::min(lines[0].size(), fallback.size())), fallback);
        if (missing) {
            EXPECT_EQ(lines[0], named + "there is no such file" + fallback);
        }
    }
    // The good file gives its loop and no line.
    program.write("sounds.xml", good);
    engineLog.clear();
    ProbeBoard board{log};
    board.soundsPath = "sounds.xml";
    board.LoadBoardSounds();
    EXPECT_EQ(board.ambientSounds.size(), 1u);
    EXPECT_EQ(Plays("sounds/wind.ogg"), 1);
    EXPECT_TRUE(engineLog.lines().empty()) << testing::PrintToString(engineLog.lines());
}

}  // namespace
