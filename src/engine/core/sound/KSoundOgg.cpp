// Ogg Vorbis through vorbisfile, read from the file bytes the sound keeps.
#include <algorithm>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "engine/core/KEngineLog.h"
#include "engine/core/sound/KSound.h"
#include "engine/core/sound/KSoundReadPosition.h"
#include "platform/audio/SoundBuffer.h"

namespace {

// Little-endian, 16-bit words, signed.
constexpr int kLittleEndian = 0;
// Must agree with the 16 bits that openOgg passes to setFormat.
constexpr int kWordBytes = 2;
constexpr int kSigned = 1;

}  // namespace

bool KSound::openOgg() {
    closeOgg();
    readPosition = 0;
    const ov_callbacks callbacks{oggRead, oggSeek, oggClose, oggTell};
    // On failure vorbisfile has already released what it made.
    if (ov_open_callbacks(this, ogg.get(), nullptr, 0, callbacks) != 0) {
        return false;
    }
    // Set before the checks below, because closeOgg releases the decoder only when this flag is
    // set.
    oggOpen = true;
    const vorbis_info* const info = ov_info(ogg.get(), 0);
    if (info == nullptr || info->channels <= 0 || info->channels > 0xFFFF || info->rate <= 0 ||
        info->rate > 0x7FFFFFFF || !linksShareFormat(*info)) {
        closeOgg();
        return false;
    }
    setFormat(static_cast<uint32_t>(info->channels), static_cast<uint32_t>(info->rate), 16);
    // vorbisfile's first read after opening a chained file starts past the first link; from the
    // start every read, whole or streamed, holds every link.
    rewindOgg();
    return true;
}

// Link 0 supplied first, so the comparison starts at link 1 and a file with a single link passes
// at once.
bool KSound::linksShareFormat(const vorbis_info& first) {
    const long links = ov_streams(ogg.get());
    for (long link = 1; link < links; ++link) {
        const vorbis_info* const info = ov_info(ogg.get(), static_cast<int>(link));
        if (info == nullptr || info->channels != first.channels || info->rate != first.rate) {
            // One buffer has one format: any link would play at another's speed or width.
            KEngineLog::log(
                    "Sound: the links of a chained Ogg Vorbis file differ in format (link %d: %d channels at "
                    "%d Hz after %d channels at %d Hz), refused",
                    static_cast<int32_t>(link), info != nullptr ? info->channels : 0,
                    info != nullptr ? static_cast<int32_t>(info->rate) : 0, first.channels,
                    static_cast<int32_t>(first.rate));
            return false;
        }
    }
    return true;
}

// The flag makes a second call harmless. ov_clear calls oggClose, which also puts readPosition
// back to 0.
void KSound::closeOgg() {
    if (oggOpen) {
        ov_clear(ogg.get());
        oggOpen = false;
    }
}

// Needs a decoder opened by openOgg. Success leaves it open at the end of the data, while failure
// closes it and may leave part of the sound in pcm.
bool KSound::decodeOggWhole(std::vector<uint8_t>& pcm) {
    // The length the stream declares saves regrowing the bytes; a false one only costs that.
    const ogg_int64_t frames = ov_pcm_total(ogg.get(), -1);
    // An unknown length comes back negative and counts as 0. One second of 16-bit stereo at 44100
    // Hz gives 44100 x 4 = 176400 bytes.
    const uint64_t declared = frames > 0 ? static_cast<uint64_t>(frames) * format.blockAlign : 0;
    pcm.reserve(std::min<uint64_t>(declared, platform::audio::kBufferSizeMax));
    const std::unique_ptr<uint8_t[]> block = std::make_unique_for_overwrite<uint8_t[]>(halfBufferSize);
    for (;;) {
        const int32_t read = readOgg(block.get(), halfBufferSize);
        if (read == 0) {
            return true;
        }
        if (read < 0 || pcm.size() + static_cast<size_t>(read) > platform::audio::kBufferSizeMax) {
            // Broken, or more than any buffer can hold.
            closeOgg();
            return false;
        }
        pcm.insert(pcm.end(), block.get(), block.get() + read);
    }
}

// Decodes into the locked memory of instance 0 and copies from there to the others, which spares a
// buffer for the whole sound. The result notTried means that the caller may still decode another
// way, and failed that it should not. A failed lock or copy leaves the instances in place.
KSound::InPlace KSound::decodeOggIntoInstances(int32_t instances) {
    if (instances == 0) {
        return InPlace::notTried;
    }
    if (!openOgg()) {
        // The slow way would open the same bytes the same way.
        return InPlace::failed;
    }
    const ogg_int64_t frames = ov_pcm_total(ogg.get(), -1);
    const uint64_t declared = frames > 0 ? static_cast<uint64_t>(frames) * format.blockAlign : 0;
    // The range is checked first, so createInstances never sees a length that no buffer can hold.
    if (declared < platform::audio::kBufferSizeMin || declared > platform::audio::kBufferSizeMax ||
        !createInstances(static_cast<uint32_t>(declared), instances)) {
        closeOgg();
        releaseInstances();
        return InPlace::notTried;
    }
    void* first = nullptr;
    uint32_t firstBytes = 0;
    const platform::audio::SoundResult locked =
            buffers[0]->lock(0, 0, &first, &firstBytes, nullptr, nullptr, platform::audio::kLockEntireBuffer);
    if (locked != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: Lock (sample) returned 0x%X, ERROR", locked);
        closeOgg();
        return InPlace::failed;
    }
    uint8_t* const pcm = static_cast<uint8_t*>(first);
    uint32_t filled = 0;
    // Any positive value would do; it only lets the loop start.
    int32_t read = 1;
    while (filled < firstBytes && read > 0) {
        // ov_read may give less than it is asked for, hence the loop. With 100000 bytes to fill
        // and 98304 filled, it asks for the remaining 1696, so a stream longer than declared
        // cannot write past the buffer.
        read = readOgg(pcm + filled, static_cast<int32_t>(std::min<uint32_t>(firstBytes - filled, halfBufferSize)));
        filled += read > 0 ? static_cast<uint32_t>(read) : 0;
    }
    uint8_t beyond[64];
    // A full buffer does not prove the length right, as the stream may go on. One more read must
    // report the end; sound or an error there makes the length inexact.
    const bool exact = filled == firstBytes && readOgg(beyond, sizeof(beyond)) == 0;
    // The copy reads from the locked memory of instance 0, so it has to come before the unlock.
    const bool copied = exact && copyIntoInstances(pcm, filled, 1);
    buffers[0]->unlock(first, firstBytes, nullptr, 0);
    closeOgg();
    if (!exact) {
        // The declared length was wrong: decode again the slow way.
        releaseInstances();
        return InPlace::notTried;
    }
    return copied ? InPlace::done : InPlace::failed;
}

// A closed decoder reads as the end of the data. Negative codes from ov_read reach the caller
// unchanged.
int32_t KSound::readOgg(uint8_t* destination, int32_t bytes) {
    if (!oggOpen) {
        return 0;
    }
    // Receives the number of the link just read. It is ignored because linksShareFormat has made
    // sure that the links agree in format.
    int bitstream = 0;
    return static_cast<int32_t>(ov_read(ogg.get(), reinterpret_cast<char*>(destination), bytes, kLittleEndian,
                                        kWordBytes, kSigned, &bitstream));
}

void KSound::rewindOgg() {
    if (oggOpen) {
        ov_time_seek(ogg.get(), 0.0);
    }
}

// Returns bytes, which equals the item count that vorbisfile expects because it asks for items of
// size 1.
size_t KSound::oggRead(void* destination, size_t size, size_t count, void* source) {
    KSound& sound = *static_cast<KSound*>(source);
    if (!sound.fileBytes) {
        return 0;
    }
    // Relies on readPosition never lying past fileSize; otherwise the unsigned difference would
    // wrap to a huge count.
    const size_t left = sound.fileSize - sound.readPosition;
    size_t wanted = 0;
    // A product that overflows is treated like a request past the end. Asked for 8500 bytes with
    // 300 left, this gives 300, and the next call gives 0, the end of the data.
    if (__builtin_mul_overflow(size, count, &wanted) || wanted > left) {
        wanted = left;
    }
    std::memcpy(destination, sound.fileBytes.get() + sound.readPosition, wanted);
    sound.readPosition += static_cast<uint32_t>(wanted);
    return wanted;
}

// The result 0 tells vorbisfile that the source can seek, which ov_pcm_total and ov_time_seek
// depend on.
int KSound::oggSeek(void* source, int64_t offset, int origin) {
    KSound& sound = *static_cast<KSound*>(source);
    sound.readPosition = seekReadPosition(sound.readPosition, sound.fileSize, offset, origin);
    return 0;
}

// The bytes belong to the sound and stay, so openOgg can open them again.
int KSound::oggClose(void* source) {
    static_cast<KSound*>(source)->readPosition = 0;
    return 0;
}

// vorbisfile learns the length of the file by seeking to its end and asking for this position.
long KSound::oggTell(void* source) {
    return static_cast<KSound*>(source)->readPosition;
}
