/*
 * Encodes raw frames to Theora and packs them into Ogg pages, alone or interleaved with a Vorbis
 * stream. theoraPages drives TheoraEncoder in a fixed order: headers, then each frame with the
 * last one marked, then finish, which hands over the collected pages. Pages are held as copies
 * with a header flag and an end time, because encodeTheoraWithSound needs both to merge two
 * streams that were encoded one after the other. A failure anywhere gives an empty page list, and
 * so an empty file.
 */
#include "demo/demogen/TheoraWriter.h"

#include <algorithm>
#include <string>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

namespace demogen {

namespace {

// One Ogg page of a stream and when its last packet ends.
struct Page {
    std::vector<uint8_t> bytes;
    bool header = false;
    double endTime = 0;
};

// The ogg_page points into memory that libogg reuses on later calls, so header and body are copied
// into one run of bytes.
Page copyPage(const ogg_page& page, bool header, double endTime) {
    Page copy;
    copy.bytes.assign(page.header, page.header + page.header_len);
    copy.bytes.insert(copy.bytes.end(), page.body, page.body + page.body_len);
    copy.header = header;
    copy.endTime = endTime;
    return copy;
}

th_pixel_fmt pixelFormat(ChromaSampling sampling) {
    switch (sampling) {
        case ChromaSampling::yuv422:
            return TH_PF_422;
        case ChromaSampling::yuv444:
            return TH_PF_444;
        // Shares the return after the switch, so a value outside the enum also ends in 4:2:0.
        case ChromaSampling::yuv420:
            break;
    }
    return TH_PF_420;
}

// The libtheoraenc and libogg states of one encoding, released in the reverse order of their
// set-up.
class TheoraEncoder {
public:
    explicit TheoraEncoder(const TheoraSettings& settings) : settings(settings) {
        th_info info;
        th_info_init(&info);
        info.frame_width = settings.frameWidth;
        info.frame_height = settings.frameHeight;
        info.pic_width = settings.pictureWidth != 0 ? settings.pictureWidth : settings.frameWidth;
        info.pic_height = settings.pictureHeight != 0 ? settings.pictureHeight : settings.frameHeight;
        info.pic_x = settings.pictureX;
        info.pic_y = settings.pictureY;
        info.fps_numerator = settings.fpsNumerator;
        info.fps_denominator = settings.fpsDenominator;
        info.colorspace = TH_CS_UNSPECIFIED;
        info.pixel_fmt = pixelFormat(settings.sampling);
        // With no target bitrate the quality setting governs the encoder.
        info.target_bitrate = 0;
        info.quality = settings.quality;
        encoder = th_encode_alloc(&info);
        th_info_clear(&info);
        // Set up before the early return, because the destructor clears the comment whether or not
        // there is an encoder.
        th_comment_init(&comment);
        if (encoder == nullptr) {
            return;
        }
        // An interval of 0 is raised to 1, which makes each frame a key frame.
        ogg_uint32_t interval = std::max<uint32_t>(settings.keyframeInterval, 1);
        th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));
        char tag[] = "ENCODER";
        char value[] = "vellmarsh demogen";
        th_comment_add_tag(&comment, tag, value);
        ogg_stream_init(&stream, settings.serial);
    }

    ~TheoraEncoder() {
        // The stream is set up only once the encoder exists, so the two are released under the
        // same test.
        if (encoder != nullptr) {
            ogg_stream_clear(&stream);
            th_encode_free(encoder);
        }
        th_comment_clear(&comment);
    }

    TheoraEncoder(const TheoraEncoder&) = delete;
    TheoraEncoder& operator=(const TheoraEncoder&) = delete;

    bool isReady() const { return encoder != nullptr; }

    // Must run once, before the first writeFrame: a decoder needs the header packets ahead of any
    // frame.
    void writeHeaders() {
        ogg_packet packet;
        bool first = true;
        while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            if (first) {
                // The identification header alone on the stream's first page.
                flushPages(true);
                first = false;
            }
        }
        // Closes the last header page, so that the first frame starts on a page of its own and no
        // page mixes header and frame data.
        flushPages(true);
    }

    bool writeFrame(const TheoraFrame& frame, bool last) {
        const uint32_t width = chromaWidth(settings);
        const uint32_t height = chromaHeight(settings);
        // The encoder is given bare pointers with sizes, so a short plane would be read past its
        // end. At 64 x 48 in 4:2:0 the planes hold 3072, 768 and 768 bytes. Widening to size_t
        // comes before the product, so it is not cut to 32 bits.
        if (frame.y.size() != size_t{settings.frameWidth} * settings.frameHeight ||
            frame.cb.size() != size_t{width} * height || frame.cr.size() != frame.cb.size()) {
            return false;
        }
        th_ycbcr_buffer planes;
        setPlane(planes[0], frame.y, settings.frameWidth, settings.frameHeight);
        setPlane(planes[1], frame.cb, width, height);
        setPlane(planes[2], frame.cr, width, height);
        if (th_encode_ycbcr_in(encoder, planes) != 0) {
            return false;
        }
        ogg_packet packet;
        // Drains the encoder after each frame; the last flag makes it mark the final packet as the
        // end of the stream. packetin copies the packet, so the encoder may reuse its memory on
        // the next turn.
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            // pageout gives a page once enough data has gathered; what is left waits for later
            // frames or for finish.
            while (ogg_stream_pageout(&stream, &page) != 0) {
                appendPage(page, false);
            }
        }
        return true;
    }

    // Flushes the part-filled last page and moves the pages out, so it is called once, after the
    // last frame.
    std::vector<Page> finish() {
        flushPages(false);
        return std::move(pages);
    }

private:
    static void setPlane(th_img_plane& plane, const std::vector<uint8_t>& bytes, uint32_t width, uint32_t height) {
        plane.width = static_cast<int>(width);
        plane.height = static_cast<int>(height);
        plane.stride = static_cast<int>(width);
        // The encoder reads the planes only.
        plane.data = const_cast<unsigned char*>(bytes.data());
    }

    void flushPages(bool header) {
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) {
            appendPage(page, header);
        }
    }

    void appendPage(const ogg_page& page, bool header) {
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        // A page on which no packet ends has granule position -1 and takes the end time of the
        // page before it, which keeps the times in order for the merge. Header pages stay at 0.
        double endTime = pages.empty() ? 0 : pages.back().endTime;
        if (!header && granule >= 0) {
            endTime = th_granule_time(encoder, granule);
        }
        pages.push_back(copyPage(page, header, endTime));
    }

    // Held by reference: the settings must outlive the encoder.
    const TheoraSettings& settings;
    th_enc_ctx* encoder = nullptr;
    th_comment comment{};
    ogg_stream_state stream{};
    std::vector<Page> pages;
};

std::vector<Page> theoraPages(std::span<const TheoraFrame> frames, const TheoraSettings& settings) {
    TheoraEncoder encoder(settings);
    if (!encoder.isReady()) {
        return {};
    }
    encoder.writeHeaders();
    for (size_t i = 0; i < frames.size(); ++i) {
        // One refused frame drops the whole stream, including the pages already made.
        if (!encoder.writeFrame(frames[i], i + 1 == frames.size())) {
            return {};
        }
    }
    return encoder.finish();
}

// The pages of a complete Ogg Vorbis file; its header pages carry granule position 0.
std::vector<Page> vorbisPages(const std::vector<uint8_t>& file, int rate) {
    std::vector<Page> pages;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The buffer belongs to the sync state and is freed with it; the whole file goes in at once,
    // so the loop below needs no refill.
    char* const buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::copy(file.begin(), file.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        // A Vorbis granule position counts samples per channel, so 22050 at a rate of 44100 ends
        // at 0.5 s.
        pages.push_back(copyPage(page, granule == 0, granule > 0 ? static_cast<double>(granule) / rate : 0));
    }
    ogg_sync_clear(&sync);
    return pages;
}

void appendBytes(std::vector<uint8_t>& file, const Page& page) {
    file.insert(file.end(), page.bytes.begin(), page.bytes.end());
}

}  // namespace

uint32_t chromaWidth(const TheoraSettings& settings) {
    // Halving is exact, because the coded frame's sides are multiples of 16.
    return settings.sampling == ChromaSampling::yuv444 ? settings.frameWidth : settings.frameWidth / 2;
}

uint32_t chromaHeight(const TheoraSettings& settings) {
    return settings.sampling == ChromaSampling::yuv420 ? settings.frameHeight / 2 : settings.frameHeight;
}

// Takes its plane sizes from the same helpers that writeFrame checks against, so a frame made with
// the same settings fits.
TheoraFrame solidFrame(const TheoraSettings& settings, uint8_t y, uint8_t cb, uint8_t cr) {
    const size_t chroma = size_t{chromaWidth(settings)} * chromaHeight(settings);
    return TheoraFrame{std::vector<uint8_t>(size_t{settings.frameWidth} * settings.frameHeight, y),
                       std::vector<uint8_t>(chroma, cb), std::vector<uint8_t>(chroma, cr)};
}

std::vector<uint8_t> encodeTheora(std::span<const TheoraFrame> frames, const TheoraSettings& settings) {
    std::vector<uint8_t> file;
    for (const Page& page : theoraPages(frames, settings)) {
        appendBytes(file, page);
    }
    return file;
}

std::vector<uint8_t> encodeTheoraWithSound(std::span<const TheoraFrame> frames, const TheoraSettings& settings,
                                           std::span<const int16_t> samples, const VorbisSettings& sound) {
    const std::vector<Page> video = theoraPages(frames, settings);
    const std::vector<Page> audio = vorbisPages(encodeVorbis(samples, sound), sound.rate);
    if (video.empty() || audio.empty() || !video.front().header || !audio.front().header) {
        return {};
    }
    std::vector<uint8_t> file;
    // Ogg wants the first page of each multiplexed stream ahead of all other pages, so that a
    // reader learns of both streams at the start.
    appendBytes(file, video.front());
    appendBytes(file, audio.front());
    size_t v = 1;
    size_t a = 1;
    // The remaining header pages of both streams go in before any data, whatever their end times.
    for (; v < video.size() && video[v].header; ++v) {
        appendBytes(file, video[v]);
    }
    for (; a < audio.size() && audio[a].header; ++a) {
        appendBytes(file, audio[a]);
    }
    while (v < video.size() || a < audio.size()) {
        // Tests for the end of the audio first, so neither list is read past its end; equal times
        // favour the video. Video pages ending at 0.04 and 0.08 with an audio page at 0.05 come
        // out as 0.04, 0.05, 0.08.
        const bool takeVideo = a == audio.size() || (v < video.size() && video[v].endTime <= audio[a].endTime);
        appendBytes(file, takeVideo ? video[v++] : audio[a++]);
    }
    return file;
}

}  // namespace demogen
