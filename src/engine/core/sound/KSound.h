#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/KEngineLock.h"
#include "engine/core/KObjectListable.h"
#include "engine/core/sound/KSoundBase.h"
#include "platform/audio/SoundTypes.h"

struct OggVorbis_File;
struct vorbis_info;

namespace platform::audio {
class SoundBuffer;
class SoundDevice;
}  // namespace platform::audio

// The engine's sound: a sample or a stream.
//
// A sample (a WAV or Ogg Vorbis file) is decoded whole when it is loaded and copied into 1 to 16
// buffers, its instances, started in turn so that the sound can overlap itself. A stream is
// decoded while it plays, from an Ogg Vorbis file kept in memory or from a caller's fill
// callback, into one looping buffer of two halves; the engine's sound thread refills the half
// that the play cursor has just left, every 20 ms while a stream is active (it sleeps while none
// is).
//
// The first sound made opens the sound device and starts the sound thread. Two process-wide
// volumes scale every sound (music for streams, sound for samples), and every sound can be
// suspended at once while the application is in the background.
//
// Sounds are made, changed and deleted on the main thread. The sound thread touches only the
// streams that play, under sSoundLock, and runs a callback stream's callbacks under it.
class KSound final : public KSoundBase, public KObjectListable {
public:
    // The first sound opens the device (without one, samples fail to load and streams never play).
    KSound();
    ~KSound() override;
    KSound(const KSound&) = delete;
    KSound& operator=(const KSound&) = delete;

    // Loads a .wav or .ogg file (extension in any case) whole; volume 0..100, instances 0..16
    // (clamped; 0 loads a sample that never sounds). False, with the sound empty, while suspended,
    // without a device, for a missing file or another extension, a malformed file, a WAV that is
    // not PCM, or a sample that no buffer can hold.
    bool loadSample(const char* path, int32_t volume, bool loop, int32_t instances);
    // Keeps a .ogg file in memory to be decoded while it plays. True once the file opened as Ogg
    // Vorbis, even when no buffer could be made (the sound then never plays).
    bool loadStream(const char* path);
    // Stops the sound and releases everything it holds; it is empty again. Also while suspended:
    // a stream leaves the sound thread's list and its callbacks are forgotten at once.
    void freeSound();

    // 0..100; scaled by the global volume of its kind.
    void setVolume(int32_t volume);
    // Whether the next playSample loops.
    void setLoop(bool loop);
    // Starts the next instance round robin from its start; nothing when not loaded, paused or
    // suspended.
    void playSample();
    void stopSample();
    // False when not loaded, paused or suspended; a stream plays while it is active until its play
    // cursor has passed the last frame of sound its source gave, a sample while any instance plays.
    bool isPlaying();

    // Starts a loaded stream from its start. A stream shorter than one half never starts; one that
    // does not loop plays every sample of its source and stops as soon as the last has played.
    void playStream(bool loop) override;
    // Stops a stream and rewinds an Ogg stream; nothing while suspended.
    void stopStream() override;
    void setCustomStream(uint32_t channels, uint32_t bitsPerSample, int32_t sampleRate, RestartCallback restart,
                         FillCallback fill, void* user, int32_t halfBufferBytes) override;
    // Pauses or resumes a stream or a looping sample; pausing a sample that does not loop stops it.
    void pauseStream(bool pause) override;

    // Music (streams) and sound (samples) volumes, 0..100; nothing while suspended.
    static void setGlobalVolumes(int32_t music, int32_t sound);
    // Pauses every playing sound and refuses loads and plays until resumeAll, which resumes
    // exactly the sounds paused here. A second suspend changes nothing.
    static void suspendAll();
    static void resumeAll();

    // Whether the sound device opened (the framework's check before it uses sound).
    static bool hasDevice();
    // One pass of the sound thread, on the caller's thread: tests run it after moving the clock
    // of a hand-driven device.
    static void serviceActiveStreams();
    // Passes the sound thread has made since the process started: it makes one every 20 ms while
    // a stream is active, none while none is (tests count them).
    static uint64_t getSoundThreadPasses();
    // The engine's exit step: stops and joins the sound thread, then closes the device. Sounds
    // left alive keep their buffers but are heard nowhere; the next sound made opens a device again.
    static void shutdown();

private:
    using SoundBuffer = platform::audio::SoundBuffer;
    using SoundResult = platform::audio::SoundResult;

    static constexpr int32_t kMaxInstances = 16;
    static constexpr int32_t kStreamHalfBytes = 0x8000;
    static constexpr int32_t kTypeNone = -1;
    static constexpr int32_t kTypeWave = 0;
    static constexpr int32_t kTypeOgg = 1;
    static constexpr uint32_t kNoSavedPosition = 0xFFFFFFFFu;

    // Engine-wide set-up and the sound thread (KSoundDevice.cpp).
    static void initDevice();
    static void fillTables();
    static void soundThread(void* user, int32_t argument);
    // A stream became active (sound lock held): the thread, asleep while none was, passes again.
    static void wakeSoundThread();
    static void setUpPrimaryBuffer();

    // Samples (KSoundSample.cpp).
    bool buildSample(int32_t type, std::unique_ptr<uint8_t[]> bytes, uint32_t size, int32_t volume, bool loop,
                     int32_t instances);
    bool decodeSample(std::vector<uint8_t>& pcm);
    bool createInstances(uint32_t pcmBytes, int32_t instances);
    // Copies into every instance from firstInstance on that does not share instance 0's bytes.
    bool copyIntoInstances(const uint8_t* pcm, size_t pcmBytes, int32_t firstInstance);
    void setInstanceLevels(int32_t volume);
    void releaseInstances();
    bool createBuffer(uint32_t bytes, int32_t instance);
    bool rebuildSample();
    static int32_t getFileType(const char* path);
    // The file's bytes; false while suspended or when the file cannot be read.
    static bool loadWholeFile(const char* path, std::unique_ptr<uint8_t[]>& bytes, uint32_t& size);

    // Decoding (KSoundWave.cpp, KSoundOgg.cpp).
    bool readWave(const uint8_t* bytes, uint32_t size, std::vector<uint8_t>& pcm);
    // Opens the kept bytes at their start. A chain of links must keep one format throughout: a
    // chain that changes it is refused with a log line.
    bool openOgg();
    bool linksShareFormat(const vorbis_info& first);
    void closeOgg();
    bool decodeOggWhole(std::vector<uint8_t>& pcm);
    // An Ogg sample whose stream declares its length is decoded straight into its instances.
    enum class InPlace { done, failed, notTried };
    InPlace decodeOggIntoInstances(int32_t instances);
    // 16-bit little-endian signed PCM from the decoder: bytes written, 0 at the end, negative on
    // a decoding error.
    int32_t readOgg(uint8_t* destination, int32_t bytes);
    void rewindOgg();
    static size_t oggRead(void* destination, size_t size, size_t count, void* source);
    static int oggSeek(void* source, int64_t offset, int origin);
    static int oggClose(void* source);
    static long oggTell(void* source);

    // Streams (KSoundStream.cpp).
    bool openOggStream(std::unique_ptr<uint8_t[]> bytes, uint32_t size);
    void createStreamBuffer();
    // What a refill put into a half: sound (padded with silence once the source ends), only
    // silence, or nothing at all (the source failed, or the half could not be written).
    enum class StreamFill { sound, silence, failed };
    StreamFill fillStreamHalf(int32_t half);
    int32_t readStreamBytes(uint8_t* destination, int32_t bytes);
    void restartStream();
    void serviceStream();
    // Whether a stream that is ending has played its last frame of sound: the cursor lies past it,
    // or has left the half that holds it. Lock held.
    bool hasPlayedStreamEnd(uint32_t cursor) const;
    void activate();
    void deactivate();

    // Volumes and pausing (KSoundVolume.cpp, KSoundPause.cpp).
    int32_t effectiveLevel() const;
    void applyLevel(SoundBuffer& buffer) const;
    void pauseStreamNow();
    void resumeStreamNow();
    void pauseSample();
    void resumeSample();
    SoundResult restartInstance(int32_t instance, uint32_t position);
    SoundResult resumeInstances(bool& failed);

    void setFormat(uint32_t channels, uint32_t rate, uint32_t bits);
    // A new stream starts neither paused nor waiting for resumeAll, also in a sound freed while
    // sounds were suspended (stopStream leaves a paused stream so).
    void clearPauseState();
    bool hasFileBytes() const { return fileBytes != nullptr; }

    int32_t halfBufferSize = kStreamHalfBytes;
    std::unique_ptr<OggVorbis_File> ogg;
    bool oggOpen = false;
    platform::audio::SoundFormat format;
    std::array<std::unique_ptr<SoundBuffer>, kMaxInstances> buffers;
    std::array<bool, kMaxInstances> duplicated{};
    std::array<uint32_t, kMaxInstances> savedPositions{};
    bool loaded = false;
    bool paused = false;
    bool pausedBySuspendAll = false;
    bool loop = false;
    int32_t volume = 100;
    int32_t pan = 0;
    int32_t instanceCount = 0;
    // A sample's next instance; a stream's half the play cursor was last seen in.
    int32_t currentInstance = 0;
    bool isStream = false;
    bool active = false;
    bool streamLoop = false;
    // The source of a stream that does not loop has run dry: the cursor plays the half that holds
    // its last sound, and the stream stops once it has passed streamEnd.
    bool streamEnding = false;
    // The buffer offset just past the last byte of sound the latest refill wrote.
    uint32_t streamEnd = 0;
    bool loopAtLoad = false;
    int16_t instancesAtLoad = 0;
    int32_t type = kTypeNone;
    std::unique_ptr<uint8_t[]> fileBytes;
    uint32_t fileSize = 0;
    uint32_t readPosition = 0;
    std::unique_ptr<uint8_t[]> halfBuffer;
    RestartCallback restartCallback = nullptr;
    FillCallback fillCallback = nullptr;
    void* userValue = nullptr;

    // Process-wide state, made by the first sound.
    static bool sInitialised;
    static std::atomic<bool> sSuspended;
    static std::unique_ptr<platform::audio::SoundDevice> sDevice;
    static std::unique_ptr<SoundBuffer> sPrimaryBuffer;
    // Guards both lists and every field of the streams the thread services; re-entrant.
    static KEngineLock::Section sSoundLock;
    // Platform volumes and pans in hundredths of a decibel, indexed by 0..100 and -100..100.
    static std::array<int32_t, 101> sVolumeTable;
    static std::array<int32_t, 201> sPanTable;
    static int32_t sMusicVolume;
    static int32_t sSoundVolume;
    // Every sound is on exactly one of these: the active streams, or all the others.
    static KObjectList sAllSounds;
    static KObjectList sActiveStreams;
};
