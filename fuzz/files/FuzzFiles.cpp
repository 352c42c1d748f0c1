/*
 * Builds small tar and zip archives as byte vectors and puts an opened archive through its lookup
 * and reading calls. The tar pieces are assembled in memory and can be joined with append(), while
 * the zip is written by the zip library to a scratch file and read back. ScratchFile owns a path
 * in the temporary directory and removes the file when it goes out of scope.
 */
#include "files/FuzzFiles.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>
#include <zip.h>

#include "engine/core/KResourceFile.h"

namespace fuzzfiles {

namespace {

// Text longer than the field is cut at its width. Shorter text leaves the rest of the field as it
// was, which is zero in a fresh tar block.
void put(std::vector<uint8_t>& block, size_t offset, const std::string& text, size_t width) {
    for (size_t i = 0; i < text.size() && i < width; ++i) {
        block[offset + i] = static_cast<uint8_t>(text[i]);
    }
}

// Eleven octal digits with leading zeros, so 512 gives 00000001000. In a twelve-byte tar field the
// last byte stays zero and ends the number.
std::string octal(uint64_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%011" PRIo64, value);
    return text;
}

}  // namespace

// The process number keeps runs going on side by side from sharing a file.
ScratchFile::ScratchFile(const char* target, const char* extension)
    : path((std::filesystem::temp_directory_path() /
            ("vellmarsh-fuzz-" + std::string(target) + "-" + std::to_string(getpid()) + extension))
                   .string()) {
}

ScratchFile::~ScratchFile() {
    std::error_code ignored;
    // The form with an error code does not throw for a failed removal, as a destructor must not.
    std::filesystem::remove(path, ignored);
}

// Each call replaces the earlier contents, and the stream is closed by the time the caller can
// open the path.
const std::string& ScratchFile::write(const uint8_t* data, size_t size) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::vector<uint8_t> tarEntry(const std::string& name, const std::string& data, char type, const std::string& prefix) {
    std::vector<uint8_t> block(512, 0);
    put(block, 0, name, 100);
    put(block, 124, octal(data.size()), 12);
    put(block, 136, octal(1600000000), 12);
    block[156] = static_cast<uint8_t>(type);
    // The length is given because the text contains a zero byte. The literal is split so that the
    // digits after \0 are not read as part of its octal escape.
    put(block, 257,
        std::string("ustar\0"
                    "00",
                    8),
        8);
    put(block, 345, prefix, 155);
    std::vector<uint8_t> padded(data.begin(), data.end());
    // Data is filled up to whole 512-byte blocks: 513 bytes become 1024, and empty data adds no
    // block.
    padded.resize((data.size() + 511) / 512 * 512, 0);
    append(block, padded);
    return block;
}

// The GNU form for long names: the name travels as the data of an L entry, placed before the entry
// it belongs to.
std::vector<uint8_t> tarLongName(const std::string& name) {
    return tarEntry("././@LongLink", name + '\0', 'L');
}

std::vector<uint8_t> tarZeroBlock() {
    return std::vector<uint8_t>(512, 0);
}

std::vector<uint8_t> zipArchive(const std::vector<ZipSeedEntry>& entries) {
    const ScratchFile scratch("zip-seed");
    const std::string path = scratch.write(nullptr, 0);
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (const ZipSeedEntry& entry : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2020;
        info.tmz_date.tm_mday = 1;
        zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            entry.level == 0 ? 0 : Z_DEFLATED, entry.level);
        zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the zip's central directory, so the file must not be read before this.
    zipClose(zip, nullptr);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void exercise(KResourceArchive& archive, const std::string& name) {
    KResourceInfo info;
    archive.getFileInfo(name, info);
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (archive.loadFile(name, bytes, length)) {
        // A successful load hands over an array that the caller has to free.
        delete[] bytes;
    }
    const std::unique_ptr<KResourceFile> file(archive.openFile(name));
    if (file) {
        uint8_t buffer[64];
        // Negative offsets, each followed by a read, try positions outside the usual range; the
        // results are not checked.
        file->seek(0, -5);
        file->read(buffer, sizeof buffer);
        file->seek(2, -7);
        file->read(buffer, sizeof buffer);
        int32_t position = 0;
        file->tell(position);
    }
}

void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

}  // namespace fuzzfiles
