// The decoder thread: reads the data, decodes ahead into the free slots and hands them on.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/KResourceFile.h"
#include "engine/core/video/KVideo.h"
#include "engine/core/video/VideoColourConversion.h"
#include "engine/core/video/VideoDecoderRecord.h"

using video::VideoDecoderRecord;
using video::VideoPicture;

namespace {

constexpr int32_t kPageReadBytes = 4096;

int16_t toSample(float value) {
    float scaled = value * 32767.0f + 0.5f;
    if (!(scaled > -32768.0f)) {
        scaled = -32768.0f;  // NaN too
    } else if (scaled > 32767.0f) {
        scaled = 32767.0f;
    }
    return static_cast<int16_t>(scaled);
}

// The decoder's planes and picture, or false when the picture does not lie inside them.
bool describePicture(const th_ycbcr_buffer planes, const th_info& info, VideoPicture& picture) {
    for (int32_t i = 0; i < 3; ++i) {
        if (planes[i].data == nullptr || planes[i].width <= 0 || planes[i].height <= 0 ||
            planes[i].width > planes[0].width || planes[i].height > planes[0].height) {
            return false;
        }
        picture.planes[i] = {planes[i].data, planes[i].stride, planes[i].width, planes[i].height};
    }
    picture.x = static_cast<int32_t>(info.pic_x);
    picture.y = static_cast<int32_t>(info.pic_y);
    picture.width = static_cast<int32_t>(info.pic_width);
    picture.height = static_cast<int32_t>(info.pic_height);
    return int64_t{picture.x} + picture.width <= planes[0].width &&
           int64_t{picture.y} + picture.height <= planes[0].height;
}

}  // namespace

void KVideo::decoderThread(void* user, int32_t /*argument*/) {
    KVideo& self = *static_cast<KVideo*>(user);
    while (!self.stopFlag) {
        {
            const std::lock_guard<std::mutex> decoding(self.decodeLock);
            int32_t pictureSlot = -1;
            int32_t audioSlot = -1;
            {
                const KEngineLock::Scope lock(self.videoLock);
                if (self.hasTheora() && !self.freePictures.empty()) {
                    pictureSlot = self.freePictures.front();
                    self.freePictures.pop_front();
                }
                if (self.hasVorbis() && !self.freeAudio.empty()) {
                    audioSlot = self.freeAudio.front();
                    self.freeAudio.pop_front();
                }
            }
            if (pictureSlot >= 0 || audioSlot >= 0) {
                self.decodeStep(pictureSlot, audioSlot);
            }
        }
        // Real time whatever the engine's clock source: this only lets the other threads run.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void KVideo::decodeStep(int32_t pictureSlot, int32_t audioSlot) {
    bool pictureDone = pictureSlot < 0;
    bool audioDone = audioSlot < 0;
    int32_t filledSamples = 0;
    while (!(pictureDone && audioDone) && !stopFlag) {
        if (!audioDone && decodeAudio(audioSlots[audioSlot], filledSamples)) {
            handOnAudio(audioSlot, filledSamples);
            audioDone = true;
        }
        if (!pictureDone && decodePicture(pictureSlot)) {
            pictureDone = true;
        }
        const bool needData = (!audioDone && audioStarved) || (!pictureDone && videoStarved);
        if (needData && !readMoreData()) {
            break;
        }
    }
    if (!audioDone && filledSamples > 0) {
        handOnAudio(audioSlot, filledSamples);
        audioDone = true;
    }
    const KEngineLock::Scope lock(videoLock);
    if (!audioDone) {
        freeAudio.push_front(audioSlot);
    }
    if (!pictureDone) {
        freePictures.push_front(pictureSlot);
    }
}

// One unit of sound work: takes what the synthesis state has ready into the slot, or else
// synthesises the next packet. True once the slot is full.
bool KVideo::decodeAudio(AudioSlot& slot, int32_t& filledSamples) {
    VideoDecoderRecord& d = *decoder;
    float** pcm = nullptr;
    const int ready = vorbis_synthesis_pcmout(&d.vorbisState, &pcm);
    if (ready > 0) {
        const int room = (audioSlotLength - filledSamples) / channels;
        const int taken = std::min(ready, room);
        int16_t* out = slot.pcm.get() + filledSamples;
        for (int frame = 0; frame < taken; ++frame) {
            for (int32_t channel = 0; channel < channels; ++channel) {
                *out++ = toSample(pcm[channel][frame]);
            }
        }
        vorbis_synthesis_read(&d.vorbisState, taken);
        filledSamples += taken * channels;
        const ogg_int64_t granule = d.vorbisState.granulepos;
        d.audioGranule = granule >= 0 ? granule - (ready - taken) : d.audioGranule + taken;
        decodedSinceRestart = true;
        audioStarved = false;
        return filledSamples + channels > audioSlotLength;
    }
    const int got = ogg_stream_packetout(&d.vorbisStream, &d.packet);
    if (got > 0) {
        audioStarved = false;
        // A packet the decoder refuses is skipped.
        if (vorbis_synthesis(&d.vorbisBlock, &d.packet) == 0) {
            vorbis_synthesis_blockin(&d.vorbisState, &d.vorbisBlock);
        }
    } else if (got == 0) {
        audioStarved = true;
    }
    return false;
}

void KVideo::handOnAudio(int32_t index, int32_t filledSamples) {
    const KEngineLock::Scope lock(videoLock);
    AudioSlot& slot = audioSlots[index];
    slot.bytesFilled = filledSamples * 2;
    slot.bytesLeft = slot.bytesFilled;
    slot.firstSample = decoder->audioGranule - filledSamples / channels;
    slot.generation = decoderGeneration;
    filledAudio.push_back(index);
}

// One packet of video. True once a frame went into the slot and was handed on; a late frame is
// dropped, and lowers the post-processing level by one before the next packet.
bool KVideo::decodePicture(int32_t index) {
    VideoDecoderRecord& d = *decoder;
    const int got = d.theoraDecoder != nullptr ? ogg_stream_packetout(&d.theoraStream, &d.packet) : 0;
    if (got <= 0) {
        videoStarved = got == 0;
        return false;
    }
    videoStarved = false;
    if (d.packet.bytes > 0 && (d.packet.packet[0] & 0x80) != 0) {
        // A header packet, read again after the data started over: its granule position of 0
        // is no frame's.
        return false;
    }
    if (pendingLevelChange != 0) {
        postProcessingLevel = std::max(0, postProcessingLevel + pendingLevelChange);
        th_decode_ctl(d.theoraDecoder, TH_DECCTL_SET_PPLEVEL, &postProcessingLevel, sizeof(postProcessingLevel));
        pendingLevelChange = 0;
    }
    if (d.packet.granulepos >= 0) {
        th_decode_ctl(d.theoraDecoder, TH_DECCTL_SET_GRANPOS, &d.packet.granulepos, sizeof(d.packet.granulepos));
    }
    ogg_int64_t granule = -1;
    const int decoded = th_decode_packetin(d.theoraDecoder, &d.packet, &granule);
    if (decoded != 0 && decoded != TH_DUPFRAME) {
        return false;
    }
    decodedSinceRestart = true;
    const double endTime = th_granule_time(d.theoraDecoder, granule);
    double now = 0;
    int32_t shown = 0;
    {
        const KEngineLock::Scope lock(videoLock);
        duration = std::max(duration, endTime);
        now = currentTime;
        shown = shownGeneration;
    }
    if (endTime < now && decoderGeneration == shown) {
        if (postProcessingLevel > 0) {
            pendingLevelChange = -1;
        }
        return false;
    }
    th_ycbcr_buffer planes;
    VideoPicture picture;
    if (th_decode_ycbcr_out(d.theoraDecoder, planes) != 0 || !describePicture(planes, d.theoraInfo, picture)) {
        return false;
    }
    PictureSlot& slot = pictures[index];
    convertPicture(picture, slot.pixels.get());
    const KEngineLock::Scope lock(videoLock);
    slot.startTime = endTime - frameDuration;
    slot.generation = decoderGeneration;
    decodedPictures.push_back(index);
    return true;
}

void KVideo::convertPicture(const VideoPicture& picture, uint32_t* pixels) const {
    if (isAlphaCompanion && alphaTable) {
        video::convertAlpha(picture, pixels, *alphaTable);
    } else {
        video::convertFrame(picture, pixels, alphaCompanion != nullptr ? 0 : 255);
    }
}

// Queues the next page, reading more data when none is complete. At the end of the data, once
// every stream has run dry, a looping video starts its data again and counts a loop generation;
// any other video (or a looping one that decoded nothing in a whole pass) has reached its end.
// False when nothing more can come in this step.
bool KVideo::readMoreData() {
    VideoDecoderRecord& d = *decoder;
    if (ogg_sync_pageout(&d.sync, &d.page) > 0) {
        queuePage();
        return true;
    }
    if (readPage() > 0) {
        return true;
    }
    const KEngineLock::Scope lock(videoLock);
    if (hasVorbis() && audioStarved) {
        clockRunning = true;
    }
    const bool dry = (!hasTheora() || videoStarved) && (!hasVorbis() || audioStarved);
    if (!dry) {
        return false;
    }
    if (loop && decodedSinceRestart) {
        rewindSource();
        ++decoderGeneration;
        decodedSinceRestart = false;
        endOfData = false;
        return true;
    }
    endOfData = true;
    return false;
}

int32_t KVideo::readPage() {
    VideoDecoderRecord& d = *decoder;
    char* const buffer = ogg_sync_buffer(&d.sync, kPageReadBytes);
    if (buffer == nullptr) {
        return 0;
    }
    int32_t count = 0;
    if (wholeFile) {
        count = std::min(kPageReadBytes, wholeFileSize - readPosition);
        std::memcpy(buffer, wholeFile.get() + readPosition, static_cast<size_t>(count));
        readPosition += count;
    } else if (file) {
        count = std::min(kPageReadBytes, fileSize - filePosition);
        if (count > 0 && file->read(buffer, static_cast<uint32_t>(count)) != KResourceFile::kOk) {
            // A file that fails to read ends here.
            filePosition = fileSize;
            count = 0;
        }
        filePosition += count;
    }
    ogg_sync_wrote(&d.sync, count);
    return count;
}

void KVideo::queuePage() {
    VideoDecoderRecord& d = *decoder;
    if (d.theoraStreamOpen) {
        ogg_stream_pagein(&d.theoraStream, &d.page);
    }
    if (d.vorbisStreamOpen) {
        ogg_stream_pagein(&d.vorbisStream, &d.page);
    }
}

void KVideo::rewindSource() {
    VideoDecoderRecord& d = *decoder;
    readPosition = 0;
    filePosition = 0;
    if (file && file->seek(0, 0) != KResourceFile::kOk) {
        filePosition = fileSize;
    }
    ogg_sync_reset(&d.sync);
    if (d.theoraDecoder != nullptr) {
        // A new decoder: setting granule position 0 would count the first frame as frame 0
        // instead of frame 1. Without memory for it the video has no more pictures.
        th_decode_free(d.theoraDecoder);
        d.theoraDecoder = th_decode_alloc(&d.theoraInfo, d.theoraSetup);
        if (d.theoraDecoder != nullptr) {
            th_decode_ctl(d.theoraDecoder, TH_DECCTL_SET_PPLEVEL, &postProcessingLevel, sizeof(postProcessingLevel));
        }
    }
    if (d.theoraStreamOpen) {
        ogg_stream_reset(&d.theoraStream);
    }
    if (d.vorbisStreamOpen) {
        ogg_stream_reset(&d.vorbisStream);
    }
    if (d.vorbisSynthesisOpen) {
        vorbis_synthesis_restart(&d.vorbisState);
    }
    d.audioGranule = 0;
    videoStarved = true;
    audioStarved = true;
}
