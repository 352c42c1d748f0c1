#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SoundBackend.h"
#include "support/CallLog.h"

class FakeSoundBackend;

// A sound of FakeSoundBackend. It loads when its path is one of the backend's files, plays from a
// play call until a stop, a free or a test sets `playing` to false, and records every call in the
// backend's log, with the path it loaded ("" before) as the first argument.
class FakeSound final : public Lark::SlotSound {
public:
    explicit FakeSound(FakeSoundBackend& backend);
    ~FakeSound() override;

    bool loadSample(const char* path, int32_t volume, bool loop, int32_t instances) override;
    bool loadStream(const char* path) override;
    void freeSound() override;
    void setVolume(int32_t volume) override;
    void setLoop(bool loop) override;
    void playSample() override;
    void stopSample() override;
    bool isPlaying() override;
    void playStream(bool loop) override;
    void stopStream() override;
    void pauseStream(bool pause) override;
    KSound* getEngineSound() override { return nullptr; }

    const std::string& path() const { return loadedPath; }

    bool playing = false;
    bool paused = false;
    // The last volume set; -1 before any.
    int32_t volume = -1;

private:
    bool load(const char* path);

    FakeSoundBackend& backend;
    std::string loadedPath;
};

// Installs itself as the managers' sound backend while it lives. Calls on the backend are
// recorded as makeSound(), setGlobalVolumes(music, sound), suspendAll() and resumeAll().
class FakeSoundBackend final : public Lark::SoundBackend {
public:
    FakeSoundBackend();
    ~FakeSoundBackend() override;
    FakeSoundBackend(const FakeSoundBackend&) = delete;
    FakeSoundBackend& operator=(const FakeSoundBackend&) = delete;

    std::unique_ptr<Lark::SlotSound> makeSound() override;
    void setGlobalVolumes(int32_t music, int32_t sound) override;
    void suspendAll() override;
    void resumeAll() override;
    bool hasDevice() override { return device; }

    // The live sound loaded from the path (the latest made), or null.
    FakeSound* find(const std::string& path) const;
    // The recorded calls of that name on sounds loaded from the path, oldest first.
    std::vector<RecordedCall> callsOn(std::string_view call, const std::string& path) const;
    // Sounds alive now, loaded or not.
    size_t liveSounds() const { return live.size(); }

    // Makes every file under root/folder load, named relative to root with either separator, as
    // the game's data spells its paths.
    void addFilesUnder(const std::filesystem::path& root, const std::string& folder);

    // Paths that load; every other path fails.
    std::set<std::string> files;
    bool device = true;
    CallLog calls{"sound"};

private:
    friend class FakeSound;

    std::vector<FakeSound*> live;
    Lark::SoundBackend* previous;
};
