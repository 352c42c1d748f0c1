/*
 * Connects libjpeg's callbacks to memory. The source hands over all its bytes at once, so running
 * dry means the data has ended; the destination lends the output buffer's free space to the
 * compressor and grows it on demand. The setup functions only install callbacks and remember the
 * memory, and libjpeg's init callbacks set the working pointers when an image starts. Fatal errors
 * leave through the library's error handler and do not return.
 */
#include "engine/core/image/KJpegMemory.h"

#include <jerror.h>

#include "engine/core/image/KImageOutputBuffer.h"

namespace {

void initSource(j_decompress_ptr cinfo) {
    auto* const source = reinterpret_cast<jmem_src*>(cinfo->src);
    source->pub.next_input_byte = source->data;
    source->pub.bytes_in_buffer = source->size;
}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
    auto* const source = reinterpret_cast<jmem_src*>(cinfo->src);
    std::fputs("jmem_src: fill_input_buffer: should not be called.\n", stderr);
    // A warning lets decoding go on, where an error would end it.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->endOfImage[0] = 0xFF;
    source->endOfImage[1] = JPEG_EOI;
    // The marker lives in the manager itself, so it is still there when the decoder reads it after
    // this call.
    source->pub.next_input_byte = source->endOfImage;
    source->pub.bytes_in_buffer = 2;
    // TRUE says that bytes are available; FALSE would suspend the decoder.
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    // As libjpeg's own sources: a count that is not positive skips nothing.
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr* const source = cinfo->src;
    // With 10 bytes left and 50 to skip, the 10 are dropped and the two marker bytes take their
    // place.
    if (count > static_cast<long>(source->bytes_in_buffer)) {
        // The data ends inside what is skipped: the rest goes in one step, said once, and the
        // decoder meets the end-of-image marker next.
        fillInputBuffer(cinfo);
        return;
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr /*cinfo*/) {
}

void initDestination(j_compress_ptr cinfo) {
    auto* const destination = reinterpret_cast<jmem_dest*>(cinfo->dest);
    if (destination->buffer == nullptr || !destination->buffer->hasStorage()) {
        std::fputs("jmem_dest: init_destination: buffer not allocated\n", stderr);
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    // Starts from zero, so bytes from an earlier use of the buffer are overwritten.
    destination->buffer->setCount(0);
    destination->pub.next_output_byte = destination->buffer->data();
    destination->pub.free_in_buffer = destination->buffer->capacity();
}

// Called when the whole buffer is full: it grows, and compression goes on behind what is written.
boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    auto* const destination = reinterpret_cast<jmem_dest*>(cinfo->dest);
    KImageOutputBuffer& buffer = *destination->buffer;
    // libjpeg's rule for this call is that the whole buffer counts as written, whatever the
    // manager's pointer and free count say, so the count comes from the capacity.
    buffer.setCount(buffer.capacity());
    // Asking for one more byte is enough, since grow() doubles: 4096 becomes 8192.
    if (!buffer.grow(uint64_t{buffer.capacity()} + 1)) {
        std::fputs("jmem_dest: empty_output_buffer: buffer cannot grow\n", stderr);
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    // Growing moves the array, so the old output pointer is no longer valid.
    destination->pub.next_output_byte = buffer.data() + buffer.count();
    destination->pub.free_in_buffer = buffer.capacity() - buffer.count();
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    auto* const destination = reinterpret_cast<jmem_dest*>(cinfo->dest);
    KImageOutputBuffer& buffer = *destination->buffer;
    // The last stretch is usually only partly used: a capacity of 8192 with 1000 free gives a
    // count of 7192.
    buffer.setCount(static_cast<uint32_t>(buffer.capacity() - destination->pub.free_in_buffer));
    std::fprintf(stderr, "jmem_dest: term_destination: datacount %li\n", static_cast<long>(buffer.count()));
}

}  // namespace

void jpeg_memory_src(j_decompress_ptr cinfo, const uint8_t* data, uint32_t size) {
    // The permanent pool lasts until the decompressor is destroyed, so the manager serves several
    // images. One that is already present must be a jmem_src, because it is cast to that below.
    if (cinfo->src == nullptr) {
        cinfo->src = static_cast<jpeg_source_mgr*>(
                (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jmem_src)));
    }
    auto* const source = reinterpret_cast<jmem_src*>(cinfo->src);
    source->pub.init_source = initSource;
    source->pub.fill_input_buffer = fillInputBuffer;
    source->pub.skip_input_data = skipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = termSource;
    // Left empty until initSource runs at the start of reading.
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    source->data = data;
    source->size = size;
}

void jpeg_memory_dest(j_compress_ptr cinfo, KImageOutputBuffer* buffer) {
    if (buffer == nullptr || !buffer->hasStorage()) {
        std::fputs("jpeg_memory_dest: memory buffer needs to be allocated\n", stderr);
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    if (cinfo->dest == nullptr) {
        cinfo->dest = static_cast<jpeg_destination_mgr*>(
                (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jmem_dest)));
    }
    auto* const destination = reinterpret_cast<jmem_dest*>(cinfo->dest);
    destination->pub.init_destination = initDestination;
    destination->pub.empty_output_buffer = emptyOutputBuffer;
    destination->pub.term_destination = termDestination;
    // Borrowed, not owned: the buffer has to outlive the compression.
    destination->buffer = buffer;
}
