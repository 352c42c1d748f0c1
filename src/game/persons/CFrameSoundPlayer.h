#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scenes/CFrameSound.h"

// The sounds a figure's frames start: the "play_sound" actions of one group of the rules'
// interaction actions, run by whole frame and animation name. A one-shot plays at most once at a
// time; a looped sound starts once per sound name and is kept until it has died away, half a
// second after the animation that started it was replaced. The player stops what it still plays
// when it goes. Without the game application it plays nothing.
class CFrameSoundPlayer {
public:
    // What becomes of the last one-shot when the player stops its sounds.
    enum class OneShot {
        // It plays to its end.
        PlaysOn,
        // It is stopped, while its slot still plays the file it started.
        Stopped,
    };

    // actionGroup: the group of interaction actions the frames run, such as "town_" + the name.
    CFrameSoundPlayer(std::string actionGroup, OneShot oneShot);
    ~CFrameSoundPlayer();
    CFrameSoundPlayer(const CFrameSoundPlayer&) = delete;
    CFrameSoundPlayer& operator=(const CFrameSoundPlayer&) = delete;

    // The group's "play_sound" actions of that whole frame in the animation of that name, in the
    // table's order; other actions are passed over.
    void RunFrameActions(int32_t wholeFrame, const std::string& animationName);
    // Once an update: a looped sound whose animation is no longer the one named starts to fade
    // with the next update, losing 2 of its volume a second, and is stopped and forgotten at 0.
    void Fade(const std::string& animationName);
    // Stops the looped sounds (and the last one-shot, where it is to be stopped) in the slots that
    // still play their files, and forgets the looped ones.
    void Stop();

    // The looped sounds, oldest first.
    const std::vector<CFrameSound>& GetSounds() const { return sounds; }

private:
    std::string actionGroup;
    OneShot oneShot;
    std::vector<CFrameSound> sounds;
    // The last one-shot kept to be stopped: the file its slot was given, and the slot (-1 none).
    std::string lastOneShotFile;
    int32_t lastOneShotId = -1;
};
