#pragma once

#include <cstdint>

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

namespace video {

// The Ogg, Theora and Vorbis states of a video. The flags say which parts are set up; clear
// releases those and leaves the record as a new one.
struct VideoDecoderRecord {
    VideoDecoderRecord();
    ~VideoDecoderRecord();
    VideoDecoderRecord(const VideoDecoderRecord&) = delete;
    VideoDecoderRecord& operator=(const VideoDecoderRecord&) = delete;

    void clear();

    ogg_sync_state sync{};
    ogg_page page{};
    ogg_packet packet{};

    th_info theoraInfo{};
    th_comment theoraComment{};
    th_setup_info* theoraSetup = nullptr;
    th_dec_ctx* theoraDecoder = nullptr;
    ogg_stream_state theoraStream{};
    bool theoraStreamOpen = false;

    vorbis_info vorbisInfo{};
    vorbis_comment vorbisComment{};
    vorbis_dsp_state vorbisState{};
    vorbis_block vorbisBlock{};
    bool vorbisSynthesisOpen = false;
    ogg_stream_state vorbisStream{};
    bool vorbisStreamOpen = false;

    // Position of the next sample to be taken from the synthesis state, in frames.
    int64_t audioGranule = 0;

private:
    void initialise();
};

}  // namespace video
