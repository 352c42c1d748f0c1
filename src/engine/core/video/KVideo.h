#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/KEngineLock.h"

class KEngineThread;
class KGraphic;
class KResourceFile;
class KSound;

namespace video {
struct VideoDecoderRecord;
struct VideoPicture;
}  // namespace video

// An Ogg Theora video with optional Vorbis sound. A decoder thread decodes ahead into eight
// picture slots (RGBA pixels) and eight sound slots (16-bit PCM); the caller's thread calls
// readFrame once per drawn frame, which moves the presentation clock on, uploads the frame whose
// time has come into the video's picture and starts the sound. The sound plays through a
// callback stream of the caller's KSound, and while it plays the clock follows its position.
//
// A second video can be the alpha companion of a video: a grey video of the same size and frame
// rate whose brightness becomes the alpha of the first. Both are opened without sound, the
// companion first; readFrame is called on the first one only.
//
// Threads: open, close, readFrame, rewind and the queries run on one caller's thread. The video
// lock guards the slot lists and what the decoder thread, the sound thread (fillAudio) and the
// caller's thread share; nothing calls into KSound while holding it. The decoder thread decodes
// holding the decode lock, which rewind also takes, so the two never touch the decoder state at
// once.
class KVideo {
public:
    KVideo();
    ~KVideo();
    KVideo(const KVideo&) = delete;
    KVideo& operator=(const KVideo&) = delete;

    // Opens a ".ogv" or ".ogg" file (extension in any case), streamed from the file or read whole
    // into memory first. The companion, opened before by the caller without sound, becomes this
    // video's alpha companion and takes its loop flag. The sound (the caller's; null for none)
    // plays the Vorbis stream; without one the Vorbis stream is ignored. buildIndex is accepted
    // and ignored: nothing reads an index. False for another extension, a missing or unreadable
    // file, damaged headers, a frame rate with a zero term or a picture larger than an image may
    // be; true otherwise, also for a file that holds neither stream (that video counts as ended
    // and shows nothing).
    bool openVideo(const char* path, bool readWhole, KVideo* alphaCompanion, KSound* sound, bool loop, bool buildIndex);
    // Stops the decoder thread, detaches the sound's stream and frees everything but a streamed
    // file, which stays open until the next openVideo or the destructor.
    void closeVideo();

    // The picture's size; 0 when not open.
    float getFrameWidth() const;
    float getFrameHeight() const;
    // Call once per drawn frame. Shows at most one frame, and sleeps 1 ms (real time) unless the
    // end has been reached, leaving the decoder thread room to run.
    void readFrame();
    // Everything decoded has been shown and the data is at its end (a looping video never ends).
    bool isEndReached() const { return endReached; }
    // A frame has been uploaded to the picture.
    bool hasFrame() const { return frameShown; }
    // Plays the video (and its companion) again from the start.
    void rewind();

    // The picture that frames are uploaded to; null when not open. The video owns it.
    KGraphic* getGraphic() const { return graphic.get(); }
    // Decoded pictures waiting to be shown, 0 to 8.
    int32_t getQueuedFrames();

private:
    static constexpr int32_t kSlotCount = 8;

    struct PictureSlot {
        double startTime = 0;
        int32_t generation = 0;
        std::unique_ptr<uint32_t[]> pixels;
    };

    struct AudioSlot {
        std::unique_ptr<int16_t[]> pcm;
        int32_t bytesFilled = 0;
        int32_t bytesLeft = 0;
        int64_t firstSample = 0;  // in frames of all channels
        int32_t generation = 0;
    };

    using SlotList = std::deque<int32_t>;

    struct FileCloser {
        void operator()(KResourceFile* file) const;
    };

    // Opening (KVideoOpen.cpp).
    bool openSource(const char* path, bool readWhole);
    bool readHeaders();
    bool takeFirstPages();
    bool startDecoders();
    bool allocateSlots();
    // Called on the companion by the video that adopts it.
    void becomeAlphaCompanion(bool newLoop);
    void resetState();

    // The decoder thread (KVideoDecode.cpp).
    static void decoderThread(void* user, int32_t argument);
    void decodeStep(int32_t pictureSlot, int32_t audioSlot);
    bool decodeAudio(AudioSlot& slot, int32_t& filledSamples);
    bool decodePicture(int32_t index);
    void handOnAudio(int32_t index, int32_t filledSamples);
    bool readMoreData();
    int32_t readPage();
    void queuePage();
    void rewindSource();
    // Everything back to the start of the data, with the decode lock and the video lock held.
    void restart();
    void convertPicture(const video::VideoPicture& picture, uint32_t* pixels) const;

    // Showing, the clock and the sound (KVideoPlay.cpp).
    double getClock();
    double getTime();
    bool takeDueSlot(int32_t& index);
    bool showFrame(int32_t index);
    void uploadFrame(const uint32_t* pixels);
    static int32_t fillAudio(void* user, uint8_t* destination, int32_t bytes);
    int32_t copyAudio(uint8_t* destination, int32_t bytes);
    void resetSlots();

    bool hasTheora() const;
    bool hasVorbis() const;

    std::unique_ptr<KEngineThread> decoderThreadRecord;
    KEngineLock::Section videoLock;
    // Held by the decoder thread while it owns slots and decodes; rewind takes it too.
    std::mutex decodeLock;
    std::atomic<bool> stopFlag{false};
    double currentTime = 0;
    KSound* audio = nullptr;
    bool audioStarted = false;
    std::unique_ptr<KResourceFile, FileCloser> file;
    int32_t fileSize = 0;
    int32_t filePosition = 0;
    std::unique_ptr<uint8_t[]> wholeFile;
    int32_t wholeFileSize = 0;
    int32_t readPosition = 0;
    KVideo* alphaCompanion = nullptr;
    bool isAlphaCompanion = false;
    bool loop = false;
    bool open = false;
    bool videoStarved = false;
    bool audioStarved = false;
    bool endOfData = false;
    bool endReached = false;
    bool frameShown = false;
    std::unique_ptr<KGraphic> graphic;
    int32_t clockStart = -1;
    int32_t lastClockReading = -1;
    std::unique_ptr<video::VideoDecoderRecord> decoder;
    int32_t theoraHeaders = 0;
    int32_t vorbisHeaders = 0;
    int32_t postProcessingLevel = 0;
    int32_t postProcessingMax = 0;
    int8_t pendingLevelChange = 0;
    int32_t shownGeneration = 0;
    int32_t decoderGeneration = 0;
    // Whether anything was decoded since the source last started again from its beginning.
    bool decodedSinceRestart = false;
    double duration = 0;
    double frameDuration = 0;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    SlotList freePictures;
    SlotList decodedPictures;
    std::array<PictureSlot, kSlotCount> pictures;
    SlotList filledAudio;
    SlotList freeAudio;
    int32_t audioSlotLength = 0;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    std::array<AudioSlot, kSlotCount> audioSlots;
    std::unique_ptr<std::array<uint32_t, 256>> alphaTable;
    double clockOffset = 0;
    bool clockRunning = false;
    std::string fileName;
};
