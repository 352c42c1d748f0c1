/*
 * Encodes interleaved 16-bit samples into an Ogg Vorbis file built up in memory. encodeVorbis
 * checks the input, then drives one VorbisEncoder in a fixed order: headers, chunks of frames,
 * end, and last the taking of the bytes. Inside it, samples become blocks, blocks become packets,
 * and packets fill the pages that are appended to the file.
 */
#include "demo/demogen/VorbisWriter.h"

#include <algorithm>

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

namespace demogen {

namespace {

// Frames handed to the encoder at a time.
constexpr size_t kChunkFrames = 1024;

// The libvorbis and libogg states of one encoding, released in the reverse order of their set-up.
class VorbisEncoder {
public:
    explicit VorbisEncoder(const VorbisSettings& settings) {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        // When the settings are refused, only info and comment are set up; ready stays false, so
        // the destructor leaves the other states alone.
        if (vorbis_encode_init_vbr(&info, settings.channels, settings.rate, settings.quality) != 0) {
            return;
        }
        vorbis_comment_add_tag(&comment, "ENCODER", "vellmarsh demogen");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, settings.serial);
        ready = true;
    }

    ~VorbisEncoder() {
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    // A copy would release the same library memory twice, and dsp and block hold pointers to their
    // sibling members.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool isReady() const { return ready; }

    void writeHeaders() {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
        // Vorbis requires these three packets in this order before any audio.
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The audio starts on a page of its own.
        while (ogg_stream_flush(&stream, &page) != 0) {
            appendPage();
        }
    }

    void writeFrames(const int16_t* samples, size_t frames, int channels) {
        float** const planes = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
        for (size_t frame = 0; frame < frames; ++frame) {
            for (int channel = 0; channel < channels; ++channel) {
                // Stereo frame 3, channel 1 comes from samples[7]. The division maps -32768 to
                // -1.0 and 32767 to just below 1.0.
                planes[channel][frame] = samples[frame * channels + channel] / 32768.0f;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
        drainBlocks();
    }

    void writeEnd() {
        // A count of zero marks the end of the stream, so the encoder hands out the samples it
        // still holds and the last page comes out even if it is not full.
        vorbis_analysis_wrote(&dsp, 0);
        drainBlocks();
    }

    std::vector<uint8_t> takeFile() { return std::move(file); }

private:
    // Takes out each block that is complete so far; samples short of a block wait inside dsp for
    // the next call. The packet comes from the bitrate calls, hence the null passed to
    // vorbis_analysis.
    void drainBlocks() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage();
                }
            }
        }
    }

    // The page points into memory owned by stream, so its bytes are copied before the next call on
    // the stream.
    void appendPage() {
        file.insert(file.end(), page.header, page.header + page.header_len);
        file.insert(file.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    ogg_page page{};
    bool ready = false;
    std::vector<uint8_t> file;
};

}  // namespace

std::vector<uint8_t> encodeVorbis(std::span<const int16_t> samples, const VorbisSettings& settings) {
    // The channel test comes first because it guards the modulo against zero. Empty samples pass
    // and give a file without audio.
    if (settings.channels <= 0 || samples.size() % static_cast<size_t>(settings.channels) != 0) {
        return {};
    }
    VorbisEncoder encoder(settings);
    if (!encoder.isReady()) {
        return {};
    }
    encoder.writeHeaders();
    const size_t frames = samples.size() / static_cast<size_t>(settings.channels);
    for (size_t done = 0; done < frames; done += kChunkFrames) {
        // 2500 frames go in as 1024, 1024 and 452.
        const size_t count = std::min(kChunkFrames, frames - done);
        encoder.writeFrames(samples.data() + done * settings.channels, count, settings.channels);
    }
    encoder.writeEnd();
    return encoder.takeFile();
}

}  // namespace demogen
