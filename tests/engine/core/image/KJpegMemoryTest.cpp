/*
 * Drives the libjpeg source and destination managers that work on memory. The compressing tests
 * run a whole encode into a KImageOutputBuffer and turn library errors into a false result through
 * longjmp. The source test calls the manager's callbacks by hand, in the order the library would,
 * and watches the read pointer and the remaining count.
 */
#include <csetjmp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/image/KImageOutputBuffer.h"
#include "engine/core/image/KJpegMemory.h"

namespace {

struct JumpingErrors {
    // Must stay the first member: jumpBack casts the library's jpeg_error_mgr pointer back to the
    // whole struct.
    jpeg_error_mgr pub;
    jmp_buf recovery;
};

// libjpeg requires that error_exit does not return, so control goes back to the setjmp in
// compressInto, which then sees 1.
void jumpBack(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JumpingErrors*>(cinfo->err)->recovery, 1);
}

// Compresses a noisy grey picture into the buffer; false on a library error.
bool compressInto(KImageOutputBuffer* buffer, std::vector<uint8_t>& samples) {
    jpeg_compress_struct cinfo{};
    JumpingErrors errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    // Set after jpeg_std_error, which fills in a default error_exit that ends the process.
    errors.pub.error_exit = jumpBack;
    // The jump target has to exist before the first library call that can fail. Every later error
    // lands here and frees what the compressor holds.
    if (setjmp(errors.recovery) != 0) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_memory_dest(&cinfo, buffer);
    cinfo.image_width = 64;
    cinfo.image_height = 64;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // Needs in_color_space set beforehand, and would overwrite a quality chosen earlier.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = samples.data() + cinfo.next_scanline * 64;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

TEST(KJpegMemory, DestinationGrowsInsteadOfFailing) {
    std::vector<uint8_t> samples(64 * 64);
    uint32_t state = 1;
    for (uint8_t& sample : samples) {
        // A fixed generator gives the same noise on each run; its top byte is used because the low
        // bits repeat quickly. The first sample is 60.
        state = state * 1664525u + 1013904223u;
        sample = static_cast<uint8_t>(state >> 24);
    }
    KImageOutputBuffer buffer(16);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(compressInto(&buffer, samples));
    ::testing::internal::GetCapturedStderr();
    // Noise at quality 100 hardly compresses, so the 16-byte buffer has to grow well past its
    // start.
    EXPECT_GT(buffer.count(), 16u * 16);
    // A complete JPEG begins with FF D8 and ends with FF D9, so these bytes show that neither end
    // was lost while growing.
    EXPECT_EQ(buffer.data()[0], 0xFF);
    EXPECT_EQ(buffer.data()[1], 0xD8);
    EXPECT_EQ(buffer.data()[buffer.count() - 2], 0xFF);
    EXPECT_EQ(buffer.data()[buffer.count() - 1], 0xD9);
}

TEST(KJpegMemory, DestinationWithoutBufferIsALibraryError) {
    std::vector<uint8_t> samples(64 * 64, 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(compressInto(nullptr, samples));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("jpeg_memory_dest: memory buffer needs to be allocated\n"), std::string::npos);
}

TEST(KJpegMemory, SourceSkipsForwardOnlyAndEndsWithItsOwnMarker) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    const uint8_t data[] = {1, 2, 3, 4, 5};
    jpeg_memory_src(&cinfo, data, sizeof data);
    jpeg_source_mgr* const source = cinfo.src;
    // No header is read here, so the callback has to be called by hand.
    source->init_source(&cinfo);
    EXPECT_EQ(source->next_input_byte, data);
    EXPECT_EQ(source->bytes_in_buffer, 5u);

    source->skip_input_data(&cinfo, -3);
    source->skip_input_data(&cinfo, 0);
    EXPECT_EQ(source->next_input_byte, data) << "a count that is not positive skips nothing";
    source->skip_input_data(&cinfo, 2);
    EXPECT_EQ(source->next_input_byte, data + 2);
    EXPECT_EQ(source->bytes_in_buffer, 3u);

    // Skipping past the end drops the rest and leaves the whole end-of-image marker.
    ::testing::internal::CaptureStderr();
    // Only 3 bytes are left, so this skip runs off the end.
    source->skip_input_data(&cinfo, 70000);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    const std::string line = "jmem_src: fill_input_buffer: should not be called.\n";
    ASSERT_NE(messages.find(line), std::string::npos);
    EXPECT_EQ(messages.find(line), messages.rfind(line)) << "said once";
    ASSERT_EQ(source->bytes_in_buffer, 2u);
    EXPECT_EQ(source->next_input_byte[0], 0xFF);
    EXPECT_EQ(source->next_input_byte[1], 0xD9);
    EXPECT_EQ(cinfo.err->num_warnings, 1);
    EXPECT_EQ(data[0], 1) << "the caller's data is never written";
    jpeg_destroy_decompress(&cinfo);
}
