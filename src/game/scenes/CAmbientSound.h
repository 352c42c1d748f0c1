#pragma once

#include <cstdint>
#include <string>

namespace Lark {

class CXmlNode;

// One background sound of a board: a loop (wind, water), a sound played once after a delay, or
// a single sound repeated after random waits (birds). Loops can fade in and out. Everything
// plays through the application's sounds by name; times are seconds, stepped by 0.01 per update.
class CAmbientSound {
public:
    // Percent of full volume for sounds at the ambient level and for the others.
    static constexpr float kAmbientLevel = 70;
    static constexpr float kFullLevel = 100;
    // How many copies of an ambient sound may play at once.
    static constexpr int32_t kMaxCopies = 2;

    // Reads one entry of a sounds XML and starts what starts at once: a repeated sound is loaded
    // silently, a loop is started (or adopts the copy that an earlier board left playing), a
    // sound without a start delay plays.
    void ReadXml(const CXmlNode& element);
    void Update();
    void Play();
    // Starts playing nearly silent and rises by speed per second.
    void StartFadeIn(float speed);
    // Stops the slot unless it has since been given to another sound.
    void Stop();
    // A loop still playing in its slot falls by speed per second; any other sound stops at once.
    void FadeOut(float speed);
    // The volume handed to the sound operations: volume x level, truncated.
    int32_t GetPlayVolume() const { return static_cast<int32_t>(volume * Level()); }

    // The sound's name without extension.
    std::string path;
    bool looped = false;
    // 0..1.
    float volume = 1.0f;
    bool ambientLevel = true;
    bool removeWhenStopped = false;
    // The board deletes a finished record.
    bool finished = false;
    // While above 0 nothing else happens.
    float startDelay = 0;
    bool fadingIn = false;
    float fadeInSpeed = 1.0f;
    bool fadingOut = false;
    float fadeOutSpeed = 1.0f;
    float timeSinceLastPlay = 0;
    float minWait = 12;
    float maxWait = 15;
    float nextWait = 13;
    bool playOnStart = false;
    float playOnStartDelay = 0;
    // The sound slot of the last play; -1 for none.
    int32_t slot = -1;

private:
    float Level() const { return ambientLevel ? kAmbientLevel : kFullLevel; }
    // True while a play-on-start sound waits; plays it when the wait ends.
    void UpdatePlayOnStart();
    void UpdateFade();
    void UpdateRepeat();
    void PickNextWait();
    bool SlotHoldsPath() const;
};

}  // namespace Lark
