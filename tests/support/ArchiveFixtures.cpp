/*
 * Builds tar records as strings that a test can join into an archive, writes zip files through
 * minizip, and reads entries back through KResourceArchive. tarFile and tarLongName fill a
 * TarHeader and pass through tarHeader and tarData, so their results are whole 512-byte blocks.
 * Failures surface in three ways: writeZip returns false, the whole-file helpers throw, and the
 * entry readers return no value.
 */
#include "support/ArchiveFixtures.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <zip.h>

#include "engine/core/KResourceArchive.h"
#include "engine/core/KResourceFile.h"
#include "engine/core/KResourceInfo.h"

namespace fixtures {

namespace {

constexpr size_t kBlock = 512;

// Replaces exactly as many bytes as it inserts, so the block keeps its length and later offsets
// stay right. Longer text is cut at width; shorter text leaves the rest of the field as it was.
void put(std::string& block, size_t offset, const std::string& text, size_t width) {
    block.replace(offset, std::min(text.size(), width), text.substr(0, width));
}

// Pads with zeros to at least the given digits: octal(0644, 7) gives "0000644", which leaves the
// last byte of an 8-byte field zero as terminator. A larger value comes out longer and is cut by
// put.
std::string octal(int64_t value, size_t digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*" PRIo64, static_cast<int>(digits), static_cast<uint64_t>(value));
    return text;
}

}  // namespace

std::string tarHeader(const TarHeader& header) {
    std::string block(kBlock, '\0');
    put(block, 0, header.name, 100);
    put(block, 100, octal(0644, 7), 8);
    put(block, 108, octal(0, 7), 8);
    put(block, 116, octal(0, 7), 8);
    put(block, 124, header.sizeText.empty() ? octal(header.size, 11) : header.sizeText, 12);
    put(block, 136, octal(header.modificationTime, 11), 12);
    block[156] = header.type;
    put(block, 257, header.magic, 8);
    put(block, 345, header.prefix, 155);
    // The checksum: the sum of the header bytes with its own field taken as blanks.
    block.replace(148, 8, 8, ' ');
    uint32_t sum = 0;
    for (const char c : block) {
        // Through uint8_t, because a plain char may be signed and bytes above 127 would then lower
        // the sum.
        sum += static_cast<uint8_t>(c);
    }
    // The sum is at most 512 * 255 = 130560, octal 377000, so six digits are enough. The field's
    // last two bytes stay blank.
    put(block, 148, octal(sum, 6), 7);
    return block;
}

std::string tarData(const std::string& data) {
    std::string padded = data;
    // Rounds up to whole blocks: 1 byte becomes 512, 512 stays 512, 513 becomes 1024, and empty
    // data adds no block.
    padded.resize((data.size() + kBlock - 1) / kBlock * kBlock, '\0');
    return padded;
}

std::string tarZeroBlock() {
    return std::string(kBlock, '\0');
}

std::string tarFile(const std::string& name, const std::string& data, int64_t modificationTime) {
    TarHeader header;
    header.name = name;
    header.size = static_cast<int64_t>(data.size());
    header.modificationTime = modificationTime;
    return tarHeader(header) + tarData(data);
}

std::string tarLongName(const std::string& name) {
    TarHeader header;
    header.name = "././@LongLink";
    header.type = 'L';
    // Counts the terminator that is appended to the data below, so a name of 100 characters gives
    // a size of 101.
    header.size = static_cast<int64_t>(name.size() + 1);
    // The explicit length keeps the trailing zero byte, at which construction from a plain literal
    // would stop.
    header.magic = std::string("ustar  \0", 8);
    return tarHeader(header) + tarData(name + '\0');
}

bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = static_cast<uInt>(entry.year);
        // minizip counts months from 0, so March, 3 in the entry, is passed as 2.
        info.tmz_date.tm_mon = static_cast<uInt>(entry.month - 1);
        info.tmz_date.tm_mday = static_cast<uInt>(entry.day);
        info.tmz_date.tm_hour = static_cast<uInt>(entry.hour);
        info.tmz_date.tm_min = static_cast<uInt>(entry.minute);
        info.tmz_date.tm_sec = static_cast<uInt>(entry.second);
        const int method = entry.level == 0 ? 0 : Z_DEFLATED;
        // After the first failure the && skips the remaining minizip calls for this and later
        // entries, and ok stays false.
        ok = ok && zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                       entry.level) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that the handle is released even when an entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // Copied by the stream buffer in blocks: a character at a time, a screenshot of a few
    // megabytes took a sanitized test most of its time.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::optional<std::string> loadEntry(KResourceArchive& archive, const std::string& path) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!archive.loadFile(path, data, size)) {
        return std::nullopt;
    }
    // Takes ownership of the array that loadFile handed out, so it is freed even if building the
    // string throws.
    const std::unique_ptr<uint8_t[]> owned(data);
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::optional<std::string> readEntry(KResourceArchive& archive, const std::string& path) {
    const std::unique_ptr<KResourceFile> file(archive.openFile(path));
    if (!file) {
        return std::nullopt;
    }
    KResourceInfo info;
    // An EXPECT failure marks the test as failed but does not leave the function, so the bytes are
    // still returned.
    EXPECT_TRUE(archive.getFileInfo(path, info));
    std::string bytes(info.size, '\0');
    EXPECT_EQ(file->read(bytes.data(), info.size), KResourceFile::kOk);
    return bytes;
}

}  // namespace fixtures
