/*
 * Sets up and releases the Ogg, Theora and Vorbis state of a record, which clear() leaves freshly
 * initialised and ready for reuse.
 */
#include "engine/core/video/VideoDecoderRecord.h"

namespace video {

VideoDecoderRecord::VideoDecoderRecord() {
    initialise();
}

VideoDecoderRecord::~VideoDecoderRecord() {
    clear();
    // clear() ends in initialise(), where vorbis_info_init allocates again, so the new structures
    // need this second release.
    ogg_sync_clear(&sync);
    th_info_clear(&theoraInfo);
    th_comment_clear(&theoraComment);
    vorbis_comment_clear(&vorbisComment);
    vorbis_info_clear(&vorbisInfo);
}

void VideoDecoderRecord::initialise() {
    ogg_sync_init(&sync);
    th_info_init(&theoraInfo);
    th_comment_init(&theoraComment);
    vorbis_info_init(&vorbisInfo);
    vorbis_comment_init(&vorbisComment);
    audioGranule = 0;
}

void VideoDecoderRecord::clear() {
    // Synthesis state goes before vorbisInfo, since vorbis_dsp_clear still reads the codec setup
    // held there.
    if (vorbisSynthesisOpen) {
        vorbis_block_clear(&vorbisBlock);
        vorbis_dsp_clear(&vorbisState);
        vorbisSynthesisOpen = false;
    }
    if (vorbisStreamOpen) {
        ogg_stream_clear(&vorbisStream);
        vorbisStreamOpen = false;
    }
    if (theoraDecoder != nullptr) {
        th_decode_free(theoraDecoder);
        theoraDecoder = nullptr;
    }
    // Needs no check because th_setup_free accepts null; resetting the pointer keeps a repeated
    // clear() from freeing it twice.
    th_setup_free(theoraSetup);
    theoraSetup = nullptr;
    if (theoraStreamOpen) {
        ogg_stream_clear(&theoraStream);
        theoraStreamOpen = false;
    }
    ogg_sync_clear(&sync);
    th_info_clear(&theoraInfo);
    th_comment_clear(&theoraComment);
    vorbis_comment_clear(&vorbisComment);
    vorbis_info_clear(&vorbisInfo);
    initialise();
}

}  // namespace video
