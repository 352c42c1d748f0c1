#pragma once

// Where the game logic's random numbers (GameRandom.h) are recorded while a play-through is
// recorded, and taken from while it is replayed: the application's own recording.
namespace Lark {

class GameRandomJournal {
public:
    virtual bool IsRecording() const = 0;
    virtual bool IsPlayingBack() const = 0;
    virtual void RecordRandom(float value) = 0;
    virtual float NextRecordedRandom() = 0;

protected:
    ~GameRandomJournal() = default;
};

// The application installs the source of its journal when it is made. Without a source, or while
// it gives null, values are drawn and kept nowhere. Returns the source it replaces.
using GameRandomJournalSource = GameRandomJournal* (*)();
GameRandomJournalSource SetGameRandomJournalSource(GameRandomJournalSource source);

}  // namespace Lark
