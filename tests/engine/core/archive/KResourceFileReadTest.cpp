/*
 * Pins down how files opened from tar, zip and plain folders read, seek and report their position,
 * including where the three differ. readCases() lists starts and lengths around both ends of a
 * ten-byte entry, and checkRead() runs each case on a freshly opened file, so no position carries
 * over. The other tests cover seek origins, a file that outlives its archive, and two threads
 * reading from one archive. The answers are numbers: 0 for success, 1002 for reads or seeks
 * outside the data, 1000 once the archive is gone.
 */
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KResourceFile.h"
#include "engine/core/archive/KResourceArchiveDirect.h"
#include "engine/core/archive/KResourceArchiveTar.h"
#include "engine/core/archive/KResourceArchiveZip.h"
#include "support/ArchiveFixtures.h"
#include "support/TempFolder.h"

namespace {

// Each digit equals its own offset, so the bytes read tell where they came from.
const std::string kData = "0123456789";
std::string zeros(size_t count) {
    return std::string(count, '\0');
}

// A read from a position: what the buffer (filled with '#' first) holds afterwards, the answer and
// the position, for a tar and a zip entry.
struct ReadCase {
    // Offset from the start of the entry. It may be negative or past the end, since seeking there
    // succeeds.
    int32_t start;
    uint32_t length;
    int32_t tarResult;
    std::string tarBytes;
    int32_t tarPosition;
    int32_t zipResult;
    std::string zipBytes;
    int32_t zipPosition;
};

std::vector<ReadCase> readCases() {
    // Bytes before the start read as zeros. Past the end, tar leaves the buffer alone and zip
    // fills it with zeros: 4 bytes from 8 give "89##" and "89" with two zeros. The position moves
    // on by the full length, to 12, even when data runs out. The exception is a zip read that ends
    // before the start: 3 bytes from -5 leave tar at -2 but zip at 0.
    return {
            {0, 4, 0, "0123", 4, 0, "0123", 4},
            {8, 4, 1002, "89##", 12, 0, "89" + zeros(2), 12},
            {-2, 4, 0, zeros(2) + "01", 2, 0, zeros(2) + "01", 2},
            {10, 3, 0, "###", 13, 1002, zeros(3), 13},
            {12, 2, 1002, "##", 14, 1002, zeros(2), 14},
            {5, 0, 0, "", 5, 0, "", 5},
            {-5, 3, 0, zeros(3), -2, 0, zeros(3), 0},
            {-3, 15, 1002, zeros(3) + kData + "##", 12, 0, zeros(3) + kData + zeros(2), 12},
    };
}

struct Archives {
    // Uses EXPECT because fatal assertions cannot be used in a constructor.
    Archives() {
        const std::string tarPath = folder.write("data.tar", fixtures::tarFile("entry", kData));
        const std::string zipPath = folder.file("data.zip");
        fixtures::ZipEntry entry;
        entry.name = "entry";
        entry.data = kData;
        EXPECT_TRUE(fixtures::writeZip(zipPath, {entry}));
        EXPECT_EQ(tar.openArchive(tarPath.c_str(), 0, nullptr), 0);
        EXPECT_EQ(zip.openArchive(zipPath.c_str(), 0, nullptr), 0);
    }

    TempFolder folder;
    KResourceArchiveTar tar;
    KResourceArchiveZip zip;
};

// The expected values are passed apart from the case because one ReadCase holds a set for tar and
// another for zip.
void checkRead(KResourceArchive& archive, const ReadCase& test, int32_t result, const std::string& bytes,
               int32_t position) {
    // The caller owns the file that openFile() returns.
    const std::unique_ptr<KResourceFile> file(archive.openFile("entry"));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->seek(0, test.start), 0);
    std::string buffer(test.length, '#');
    EXPECT_EQ(file->read(buffer.data(), test.length), result);
    EXPECT_EQ(buffer, bytes);
    // A value that no case expects, so a tell() that wrote nothing would be noticed.
    int32_t where = 12345;
    EXPECT_EQ(file->tell(where), 0);
    EXPECT_EQ(where, position);
}

}  // namespace

TEST(KResourceFileRead, TarAndZipReadsAtEveryPosition) {
    Archives archives;
    for (const ReadCase& test : readCases()) {
        SCOPED_TRACE("start " + std::to_string(test.start) + ", length " + std::to_string(test.length));
        checkRead(archives.tar, test, test.tarResult, test.tarBytes, test.tarPosition);
        checkRead(archives.zip, test, test.zipResult, test.zipBytes, test.zipPosition);
    }
}

TEST(KResourceFileRead, SeekOriginsOfArchiveFiles) {
    Archives archives;
    for (KResourceArchive* const archive : std::vector<KResourceArchive*>{&archives.tar, &archives.zip}) {
        const std::unique_ptr<KResourceFile> file(archive->openFile("entry"));
        ASSERT_NE(file, nullptr);
        int32_t where = 0;
        // Origin 2 counts from the end, 10 - 3 = 7, and origin 1 from the current position, 7 + 2
        // = 9.
        EXPECT_EQ(file->seek(2, -3), 0);
        EXPECT_EQ(file->tell(where), 0);
        EXPECT_EQ(where, 7);
        EXPECT_EQ(file->seek(1, 2), 0);
        EXPECT_EQ(file->tell(where), 0);
        EXPECT_EQ(where, 9);
        EXPECT_EQ(file->seek(7, 4), 0);  // any other origin counts from the start
        EXPECT_EQ(file->tell(where), 0);
        EXPECT_EQ(where, 4);
        char byte = 0;
        EXPECT_EQ(file->read(&byte, 1), 0);
        EXPECT_EQ(byte, '4');
    }
}

TEST(KResourceFileRead, TarFilesOutlivingTheirArchiveReadNothing) {
    TempFolder folder;
    const std::string path = folder.write("data.tar", fixtures::tarFile("entry", kData));
    // Held by pointer so that it can be destroyed while the file is still open.
    auto archive = std::make_unique<KResourceArchiveTar>();
    ASSERT_EQ(archive->openArchive(path.c_str(), 0, nullptr), 0);
    const std::unique_ptr<KResourceFile> file(archive->openFile("entry"));
    ASSERT_NE(file, nullptr);
    archive.reset();
    char buffer[4] = {'#', '#', '#', '#'};
    // The read must fail and leave the buffer as it was.
    EXPECT_EQ(file->read(buffer, 4), 1000);
    EXPECT_EQ(std::string(buffer, 4), "####");
}

TEST(KResourceFileRead, FolderFilesFollowTheirStream) {
    TempFolder folder;
    const std::string path = folder.write("plain.bin", kData);
    KResourceArchiveDirect direct;
    const std::unique_ptr<KResourceFile> file(direct.openFile(path));
    ASSERT_NE(file, nullptr);
    std::string buffer(4, '#');
    EXPECT_EQ(file->read(buffer.data(), 4), 0);
    EXPECT_EQ(buffer, "0123");
    int32_t where = 0;
    EXPECT_EQ(file->tell(where), 0);
    EXPECT_EQ(where, 4);
    EXPECT_EQ(file->seek(2, -2), 0);
    EXPECT_EQ(file->read(buffer.data(), 4), 1002);  // only two bytes were left
    // Just the two bytes that were read are compared; what the rest holds after a short read is
    // left open.
    EXPECT_EQ(buffer.substr(0, 2), "89");
    EXPECT_EQ(file->read(buffer.data(), 0), 0);
    // Files in folders refuse a position before the start and an unknown origin, both of which
    // archive files accept.
    EXPECT_EQ(file->seek(0, -1), 1002);
    EXPECT_EQ(file->seek(9, 0), 1002);
    // The refused seeks did not move the position: it is still at the end, so 10 - 3 = 7.
    EXPECT_EQ(file->seek(1, -3), 0);
    EXPECT_EQ(file->tell(where), 0);
    EXPECT_EQ(where, 7);
}

// Entries of one tar archive read on two threads at once (a video streamed on its decoder thread
// while the game loads pictures) each get their own bytes.
TEST(KResourceFileRead, TarEntriesReadOnTwoThreadsAtOnce) {
    TempFolder folder;
    // Each entry consists of one repeated letter, so a single byte from the other entry makes the
    // comparison fail.
    const std::string first(8192, 'a');
    const std::string second(8192, 'b');
    const std::string path =
            folder.write("data.tar", fixtures::tarFile("first", first) + fixtures::tarFile("second", second));
    KResourceArchiveTar archive;
    ASSERT_EQ(archive.openArchive(path.c_str(), 0, nullptr), 0);

    // Counted by both threads, hence atomic, and checked once at the end.
    std::atomic<int> wrongReads{0};
    const auto reader = [&](const char* name, const std::string& expected) {
        const std::unique_ptr<KResourceFile> file(archive.openFile(name));
        if (!file) {
            wrongReads += 1;
            return;
        }
        std::string bytes(expected.size(), '\0');
        for (int round = 0; round < 2000; ++round) {
            // The previous round left the position at the end of the entry.
            file->seek(0, 0);
            if (file->read(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0 || bytes != expected) {
                wrongReads += 1;
            }
            uint8_t* data = nullptr;
            uint32_t size = 0;
            // The buffer belongs to the caller and is released with delete[] below. It is not
            // looked at when loading fails.
            if (!archive.loadFile(name, data, size) || std::string(reinterpret_cast<char*>(data), size) != expected) {
                wrongReads += 1;
            }
            delete[] data;
        }
    };
    std::thread other(reader, "second", second);
    reader("first", first);
    // The other thread uses the archive and the counter by reference, so it must finish before the
    // check and before they are destroyed.
    other.join();
    EXPECT_EQ(wrongReads.load(), 0);
}
