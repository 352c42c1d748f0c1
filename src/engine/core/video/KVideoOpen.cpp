// Opening and closing a video: the file, the codec headers, the decoders and the slots.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/core/AsciiCase.h"
#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineThread.h"
#include "engine/core/KRenderMaker.h"
#include "engine/core/KResourceFile.h"
#include "engine/core/image/KImagePixels.h"
#include "engine/core/sound/KSound.h"
#include "engine/core/video/KVideo.h"
#include "engine/core/video/VideoColourConversion.h"
#include "engine/core/video/VideoDecoderRecord.h"
#include "engine/render/KGraphic.h"

using video::VideoDecoderRecord;

namespace {

// Sound slot lengths in 16-bit samples: four frames' worth, within these bounds; a video without
// pictures uses the fixed length.
constexpr int64_t kAudioSlotMinimum = 512;
// This bound of 2097152 samples is 4 MiB as bytes, so the slot length and its double, the stream's
// buffer size, both fit in 32 bits.
constexpr int64_t kAudioSlotMaximum = int64_t{1} << 21;
constexpr int64_t kAudioSlotWithoutVideo = 16384;

// Compares from the last dot on, ignoring ASCII case: "intro.OGV" passes, "intro.ogv.bak" and a
// name without a dot do not.
bool hasVideoExtension(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string_view extension = path.substr(dot);
    return sameIgnoringAsciiCase(extension, ".ogv") || sameIgnoringAsciiCase(extension, ".ogg");
}

// The first header of a Theora stream: packet type 0x80 and the codec's name.
bool isTheoraIdentification(const ogg_packet& packet) {
    // The length test below comes first, so a packet shorter than these seven bytes is never read
    // past its end.
    static constexpr uint8_t kMagic[] = {0x80, 't', 'h', 'e', 'o', 'r', 'a'};
    return packet.bytes >= static_cast<long>(sizeof(kMagic)) && std::memcmp(packet.packet, kMagic, sizeof(kMagic)) == 0;
}

}  // namespace

// Deleter of the owning file pointer: each reset() of that pointer hands the file back to
// KEngineFiles.
void KVideo::FileCloser::operator()(KResourceFile* file) const {
    KEngineFiles::closeFile(file);
}

// The record is made once and reused for every video opened here; resetState() only clears it, so
// it can be used without a null test.
KVideo::KVideo() : decoder(std::make_unique<VideoDecoderRecord>()) {
}

KVideo::~KVideo() {
    // The decoder thread and the sound both hold a pointer to this object, so they have to let go
    // of it before the members are destroyed.
    closeVideo();
}

// Takes the video through source, headers, decoders and slots, and starts the decoder thread last.
// True also comes back for a file with no playable stream, which leaves the video not open but
// ended. A companion has to be opened before it is passed in, because its own openVideo() begins
// with closeVideo(), which drops the alpha role given here.
bool KVideo::openVideo(const char* path, bool readWhole, KVideo* companion, KSound* sound, bool newLoop,
                       bool /*buildIndex*/) {
    closeVideo();
    if (path == nullptr || !hasVideoExtension(path)) {
        return false;
    }
    if (companion != nullptr && companion != this) {
        companion->becomeAlphaCompanion(newLoop);
        alphaCompanion = companion;
    }
    fileName = path;
    if (!openSource(path, readWhole)) {
        return false;
    }
    resetState();
    // Set before the headers are read: takeFirstPages() accepts a Vorbis stream only when there is
    // a sound.
    audio = sound;
    if (!readHeaders() || !startDecoders()) {
        closeVideo();
        return false;
    }
    if (!hasTheora() && !hasVorbis()) {
        // Nothing to play: it ends at once instead of keeping a caller waiting for its end.
        audio = nullptr;
        // open stays false, so no thread is started and readFrame() returns at once.
        endReached = true;
        return true;
    }
    // The slots have to be there before the thread starts, since it shares them with the caller
    // and the sound.
    if (!allocateSlots()) {
        closeVideo();
        return false;
    }
    loop = newLoop;
    open = true;
    audioStarted = false;
    // With both pictures and sound the time stays at 0 until copyAudio() delivers the first timed
    // samples and sets the clock by them. With only one of the two, the timer runs from here.
    clockRunning = !(hasTheora() && hasVorbis());
    clockOffset = 0;
    // When the clock runs, this first reading also fixes its starting point, so time 0 is now.
    currentTime = getTime();
    // Everything the thread may read has been set by this point; closeVideo() waits for the thread
    // before it undoes any of it.
    decoderThreadRecord = std::make_unique<KEngineThread>();
    decoderThreadRecord->start(decoderThread, this, 0);
    decoderThreadRecord->setPriority(1);
    // The buffer size is one slot in bytes, two per 16-bit sample. copyAudio() relies on that when
    // it subtracts one slot's length to find what is being heard. Playing starts later, in
    // readFrame(), once two slots are filled.
    if (hasVorbis()) {
        audio->setCustomStream(static_cast<uint32_t>(channels), 16, sampleRate, nullptr, fillAudio, this,
                               audioSlotLength * 2);
    }
    return true;
}

// Leaves either an open file at position 0 or, with readWhole, the full contents in memory and no
// open file. Every failure drops what was opened or allocated here.
bool KVideo::openSource(const char* path, bool readWhole) {
    file.reset();
    KResourceFile* opened = nullptr;
    if (KEngineFiles::openFile(path, opened) != KEngineFiles::kOk || opened == nullptr) {
        return false;
    }
    file.reset(opened);
    // The size is taken once: reads then stop exactly at the end, as some files answer a read
    // across their end with zeros.
    int32_t size = 0;
    // Seeks to the end, takes that position as the size and returns to the start; a failure of any
    // of the three steps refuses the file.
    if (file->seek(2, 0) != KResourceFile::kOk || file->tell(size) != KResourceFile::kOk || size < 0 ||
        file->seek(0, 0) != KResourceFile::kOk) {
        file.reset();
        return false;
    }
    fileSize = size;
    filePosition = 0;
    if (!readWhole) {
        return true;
    }
    try {
        // The bytes are left uninitialised because the read below fills them. A size too large for
        // memory ends in a plain false instead of an exception.
        wholeFile = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        file.reset();
        return false;
    }
    const bool read = file->read(wholeFile.get(), static_cast<uint32_t>(size)) == KResourceFile::kOk;
    // The file is not needed any more, whether the read worked or not.
    file.reset();
    if (!read) {
        wholeFile.reset();
        return false;
    }
    wholeFileSize = size;
    readPosition = 0;
    return true;
}

// Puts the stream and clock values back to those of a video not yet read. The header counts become
// 0, which makes hasTheora() and hasVorbis() false, so closeVideo() has to ask them before it
// calls this. The slots, the sound, loop and open are left to the callers.
void KVideo::resetState() {
    decoder->clear();
    theoraHeaders = 0;
    vorbisHeaders = 0;
    videoStarved = false;
    audioStarved = false;
    endOfData = false;
    endReached = false;
    frameShown = false;
    // -1 means that the clock has not been read yet; getClock() then takes its next reading as the
    // start.
    clockStart = -1;
    lastClockReading = -1;
    clockOffset = 0;
    clockRunning = false;
    postProcessingLevel = 0;
    postProcessingMax = 0;
    pendingLevelChange = 0;
    shownGeneration = 0;
    decoderGeneration = 0;
    decodedSinceRestart = false;
    duration = 0;
    frameDuration = 0;
    pictureWidth = 0;
    pictureHeight = 0;
    audioSlotLength = 0;
    channels = 0;
    sampleRate = 0;
}

// Each codec has three headers. A count of 0 means that the stream is absent, 1 or 2 that headers
// are still due, and 3 that it is ready; on success both counts are 0 or 3. The first header of
// each stream is taken by takeFirstPages(), the others here.
bool KVideo::readHeaders() {
    VideoDecoderRecord& d = *decoder;
    if (!takeFirstPages()) {
        KEngineLog::log("KVideo: %s: error parsing Theora stream headers; corrupt stream?", fileName.c_str());
        return false;
    }
    while ((theoraHeaders > 0 && theoraHeaders < 3) || (vorbisHeaders > 0 && vorbisHeaders < 3)) {
        int result = 0;
        // Packets are drained before another page is fetched, as one page can carry several
        // headers. A result of 0 asks for more data, a negative one reports a gap in the stream.
        while (theoraHeaders > 0 && theoraHeaders < 3 && (result = ogg_stream_packetout(&d.theoraStream, &d.packet))) {
            // The Theora call returns a positive number for a header and 0 for the first picture
            // packet, so 0 here means that a header is missing.
            if (result < 0 || th_decode_headerin(&d.theoraInfo, &d.theoraComment, &d.theoraSetup, &d.packet) <= 0) {
                KEngineLog::log("KVideo: %s: error parsing Theora stream headers; corrupt stream?", fileName.c_str());
                return false;
            }
            ++theoraHeaders;
        }
        while (vorbisHeaders > 0 && vorbisHeaders < 3 && (result = ogg_stream_packetout(&d.vorbisStream, &d.packet))) {
            // Unlike the Theora call, this one returns 0 for success.
            if (result < 0 || vorbis_synthesis_headerin(&d.vorbisInfo, &d.vorbisComment, &d.packet) != 0) {
                KEngineLog::log("KVideo: %s: error parsing Vorbis stream headers; corrupt stream?", fileName.c_str());
                return false;
            }
            ++vorbisHeaders;
        }
        // Leaves before another page is fetched once nothing is due: counts of 3 and 0, for a
        // video without sound, already end the search.
        if (theoraHeaders % 3 == 0 && vorbisHeaders % 3 == 0) {
            break;
        }
        // Pages already buffered are used up before more of the file is read. Only a file that
        // ends with headers still due is an error here.
        if (ogg_sync_pageout(&d.sync, &d.page) > 0) {
            queuePage();
        } else if (readPage() == 0) {
            KEngineLog::log("KVideo: %s: end of file while searching for codec headers, ERROR", fileName.c_str());
            return false;
        }
    }
    return true;
}

// The first page of every stream comes before any other page. Each names its stream's codec by
// its first packet: the first Theora stream is the video, the first Vorbis stream the sound
// (only when there is a sound to play it); other streams are passed over. False for a Theora
// identification header that the decoder refuses (a frame rate with a zero term, a picture
// outside its frame): the file is damaged, not free of video.
bool KVideo::takeFirstPages() {
    VideoDecoderRecord& d = *decoder;
    bool theoraRefused = false;
    while (readPage() > 0) {
        while (ogg_sync_pageout(&d.sync, &d.page) > 0) {
            if (ogg_page_bos(&d.page) == 0) {
                // This page already belongs to the streams' contents and may hold the next
                // headers, so it is queued and not dropped.
                queuePage();
                return !theoraRefused;
            }
            ogg_stream_state candidate;
            // The codec is not known yet, so the page goes into a temporary stream, and its first
            // packet is offered to each decoder in turn.
            ogg_stream_init(&candidate, ogg_page_serialno(&d.page));
            ogg_stream_pagein(&candidate, &d.page);
            const bool hasPacket = ogg_stream_packetout(&candidate, &d.packet) == 1;
            if (hasPacket && theoraHeaders == 0 &&
                th_decode_headerin(&d.theoraInfo, &d.theoraComment, &d.theoraSetup, &d.packet) > 0) {
                // The plain copy takes over the candidate's buffers. That is why the candidate is
                // not cleared in this branch or the Vorbis one: clearing it would free memory now
                // in use.
                d.theoraStream = candidate;
                d.theoraStreamOpen = true;
                theoraHeaders = 1;
            } else if (hasPacket && audio != nullptr && vorbisHeaders == 0 &&
                       vorbis_synthesis_headerin(&d.vorbisInfo, &d.vorbisComment, &d.packet) == 0) {
                d.vorbisStream = candidate;
                d.vorbisStreamOpen = true;
                vorbisHeaders = 1;
            } else {
                // Tested before the candidate is cleared, because the packet's bytes lie in the
                // candidate's buffers.
                theoraRefused = theoraRefused || (hasPacket && theoraHeaders == 0 && isTheoraIdentification(d.packet));
                ogg_stream_clear(&candidate);
            }
        }
    }
    // The data ended among the first pages; headers still due are then looked for, and missed, by
    // readHeaders().
    return !theoraRefused;
}

// Builds the decoders from complete headers and takes over the sizes and rates on which
// allocateSlots() depends. When it fails, the caller's closeVideo() clears what was already made.
bool KVideo::startDecoders() {
    VideoDecoderRecord& d = *decoder;
    if (hasTheora()) {
        const th_info& info = d.theoraInfo;
        // Both terms serve as divisors: one in the frame duration below, the other in the frame
        // rate that allocateSlots() derives from it.
        if (info.fps_numerator == 0 || info.fps_denominator == 0) {
            KEngineLog::log("KVideo: %s: frame rate %u/%u is not valid, ERROR", fileName.c_str(), info.fps_numerator,
                            info.fps_denominator);
            return false;
        }
        // The whole coded frame is checked as well as the visible picture; a negative count marks
        // a size that is refused.
        if (imagePixelCount(info.frame_width, info.frame_height) < 0 ||
            imagePixelCount(info.pic_width, info.pic_height) < 0) {
            KEngineLog::log("KVideo: %s: frame of %ux%u is larger than a picture may be, ERROR", fileName.c_str(),
                            info.frame_width, info.frame_height);
            return false;
        }
        // The set-up stays for making the decoder again when the video starts over.
        d.theoraDecoder = th_decode_alloc(&info, d.theoraSetup);
        if (d.theoraDecoder == nullptr) {
            KEngineLog::log("KVideo: %s: error parsing Theora stream headers; corrupt stream?", fileName.c_str());
            return false;
        }
        if (info.pixel_fmt != TH_PF_420 && info.pixel_fmt != TH_PF_422 && info.pixel_fmt != TH_PF_444) {
            KEngineLog::log("KVideo: %s: chroma sampling unknown, WARNING", fileName.c_str());
        }
        // The coded frame can be larger than the picture shown from it; only the picture's size is
        // used for the slots.
        if (info.pic_width < info.frame_width || info.pic_height < info.frame_height) {
            KEngineLog::log("KVideo: %s: frame content is %dx%d with offset (%d,%d).", fileName.c_str(),
                            static_cast<int>(info.pic_width), static_cast<int>(info.pic_height),
                            static_cast<int>(info.pic_x), static_cast<int>(info.pic_y));
        }
        if (info.colorspace >= TH_CS_NSPACES) {
            KEngineLog::log("KVideo: %s: encoder specified unknown colorspace (%d), WARNING", fileName.c_str(),
                            static_cast<int>(info.colorspace));
        }
        // Decoding starts at the highest post-processing level the decoder offers.
        th_decode_ctl(d.theoraDecoder, TH_DECCTL_GET_PPLEVEL_MAX, &postProcessingMax, sizeof(postProcessingMax));
        postProcessingLevel = postProcessingMax;
        th_decode_ctl(d.theoraDecoder, TH_DECCTL_SET_PPLEVEL, &postProcessingLevel, sizeof(postProcessingLevel));
        pictureWidth = static_cast<int32_t>(info.pic_width);
        pictureHeight = static_cast<int32_t>(info.pic_height);
        // Seconds per frame, the inverse of the stored rate: 30000/1001 frames per second give
        // 1001/30000, about 0.0334.
        frameDuration = static_cast<double>(info.fps_denominator) / info.fps_numerator;
    } else {
        KEngineLog::log("KVideo: %s: no video stream found, WARNING", fileName.c_str());
    }
    if (hasVorbis()) {
        if (vorbis_synthesis_init(&d.vorbisState, &d.vorbisInfo) != 0) {
            KEngineLog::log("KVideo: %s: error parsing Vorbis stream headers; corrupt stream?", fileName.c_str());
            return false;
        }
        vorbis_block_init(&d.vorbisState, &d.vorbisBlock);
        // Set only after both the synthesis state and its block exist.
        d.vorbisSynthesisOpen = true;
        channels = d.vorbisInfo.channels;
        sampleRate = static_cast<int32_t>(d.vorbisInfo.rate);
    }
    return true;
}

// Allocates all picture and sound slots at once, so a shortage of memory shows while opening and
// not during play. Slots already allocated when it fails are released by the caller's
// closeVideo().
bool KVideo::allocateSlots() {
    try {
        if (hasTheora()) {
            for (PictureSlot& slot : pictures) {
                slot.pixels = allocateImagePixels(pictureWidth, pictureHeight);
                // Thrown so that a refused picture takes the same way out as a failed sound slot.
                if (!slot.pixels) {
                    throw std::bad_alloc();
                }
            }
            graphic.reset(KRenderMaker::makeGraphic());
            // A missing graphic is accepted here; uploadFrame() tests for it too.
            if (graphic) {
                graphic->setFiltering(true);
            }
        }
        if (hasVorbis()) {
            int64_t length = kAudioSlotWithoutVideo;
            if (hasTheora()) {
                // Slow frame rates count as one frame per second here, which keeps the slots small.
                const double framesPerSecond = std::max(1.0, 1.0 / frameDuration);
                // For stereo at 44100 Hz and 25 frames per second: 2 * 44100 * 4 / 25 = 14112
                // samples, or 0.16 seconds.
                const double samples = static_cast<double>(channels) * sampleRate * 4 / framesPerSecond;
                // Limited while still a double, so that the conversion to an integer cannot
                // overflow.
                length = static_cast<int64_t>(std::min(samples, static_cast<double>(kAudioSlotMaximum)));
            }
            length = std::max(length, kAudioSlotMinimum);
            // Rounded down to whole sample frames, so that no slot ends between channels: with 6
            // channels 16384 becomes 16380.
            audioSlotLength = static_cast<int32_t>(length - length % channels);
            for (AudioSlot& slot : audioSlots) {
                slot.pcm = std::make_unique<int16_t[]>(static_cast<size_t>(audioSlotLength));
            }
        }
    } catch (const std::bad_alloc&) {
        KEngineLog::log("KVideo: %s: not enough memory for %dx%d pictures, ERROR", fileName.c_str(), pictureWidth,
                        pictureHeight);
        return false;
    }
    // Lists every slot as free; with empty lists there would be no slot to fill.
    resetSlots();
    return true;
}

// Makes this video supply only alpha for another one, whose showFrame() merges the two.
void KVideo::becomeAlphaCompanion(bool newLoop) {
    // The decode lock is taken before the video lock, as in rewind(); a different order could
    // deadlock. restart() needs both held, so that no picture is decoded while the slots are
    // reset.
    const std::lock_guard<std::mutex> decoding(decodeLock);
    const KEngineLock::Scope lock(videoLock);
    if (!alphaTable) {
        alphaTable = std::make_unique<std::array<uint32_t, 256>>(video::buildAlphaTable());
    }
    isAlphaCompanion = true;
    loop = newLoop;
    // Pictures decoded before now are colour: start again, so that every one shown is alpha.
    if (open) {
        restart();
    }
}

// Also used on a video that was never opened or only partly opened. The order matters: first the
// decoder thread ends, then the sound lets go, and only then are the slots freed that both of them
// use.
void KVideo::closeVideo() {
    if (decoderThreadRecord) {
        stopFlag = true;
        decoderThreadRecord->wait();
        decoderThreadRecord.reset();
        // Lowered again, or the thread of the next video opened here would be told to stop at
        // once.
        stopFlag = false;
    }
    if (audio != nullptr) {
        // Freeing the stream takes it off the sound thread's list even while sounds are
        // suspended, so that the sound never calls back into a closed video.
        if (hasVorbis()) {
            audio->freeSound();
        } else {
            audio->stopStream();
        }
        audio = nullptr;
    }
    alphaTable.reset();
    isAlphaCompanion = false;
    alphaCompanion = nullptr;
    for (AudioSlot& slot : audioSlots) {
        slot = AudioSlot{};
    }
    graphic.reset();
    for (PictureSlot& slot : pictures) {
        slot = PictureSlot{};
    }
    freePictures.clear();
    decodedPictures.clear();
    filledAudio.clear();
    freeAudio.clear();
    // Comes after the sound was released above, since it makes hasVorbis() false.
    resetState();
    loop = false;
    open = false;
    audioStarted = false;
    wholeFile.reset();
    wholeFileSize = 0;
    readPosition = 0;
}

// The picture's size and not the coded frame's; 0 while no video is open.
float KVideo::getFrameWidth() const {
    return open ? static_cast<float>(pictureWidth) : 0.0f;
}

float KVideo::getFrameHeight() const {
    return open ? static_cast<float>(pictureHeight) : 0.0f;
}

// True only with all three headers read, so a stream still being identified does not count.
bool KVideo::hasTheora() const {
    return theoraHeaders == 3;
}

bool KVideo::hasVorbis() const {
    return vorbisHeaders == 3;
}
