/*
 * Checks how KResourceArchiveZip opens zip files and finds, loads and describes their entries,
 * starting from one sample archive that the fixture writes anew for each of its tests. Tests
 * outside the fixture need archives of their own: enciphered ones made by the zip tool, damaged or
 * forged ones made by writing a good archive and patching its bytes, and files that are no zips at
 * all. The order of sampleEntries() matters, since look-ups take the first match and enumeration
 * follows the archive.
 */
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KResourceFile.h"
#include "engine/core/archive/KResourceArchiveZip.h"
#include "support/ArchiveFixtures.h"
#include "support/CapturingLogSink.h"
#include "support/TempFolder.h"

namespace {

using fixtures::ZipEntry;

// Zero or fewer times give an empty string.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// 30 characters 400 times make 12000 bytes, repetitive enough to shrink a great deal when
// deflated, so stored and original size cannot be confused.
const std::string kDeflated = repeated("deflated text, deflated text; ", 400);

// Level 0 stores the data as it is, which lets tests find and patch it in the file. No date is set
// here, so the time expected by the info test is the one the fixtures give an entry.
ZipEntry entry(std::string name, std::string data, int level = 6) {
    ZipEntry made;
    made.name = std::move(name);
    made.data = std::move(data);
    made.level = level;
    return made;
}

// "Name.txt" has to stay ahead of "name.TXT": they differ only in case, and the first one must
// win. The length 6 keeps the zero byte inside the stored data from ending the string.
std::vector<ZipEntry> sampleEntries() {
    return {entry("dir/", ""),
            entry("Name.txt", "upper"),
            entry("name.TXT", "lower"),
            entry("stored.bin", std::string("st\0red", 6), 0),
            entry("dir/deflated.txt", kDeflated, 9),
            entry("empty", "")};
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.file("archive.zip");
        // A fatal failure in SetUp() keeps the test body from running, so no test works on an
        // archive that was not written.
        ASSERT_TRUE(fixtures::writeZip(path, sampleEntries()));
    }

    TempFolder folder;
    std::string path;
};

// As in the tar tests, no data means that the entry must not load.
struct ZipLookUp {
    std::string path;
    std::optional<std::string> data;
};

}  // namespace

TEST_F(ZipArchiveTest, LoadsAndOpensEntriesAsSpecified) {
    KResourceArchiveZip archive;
    ASSERT_EQ(archive.openArchive(path.c_str(), 0, "pw"), 0);
    // The folder entry "dir/" is counted although it cannot be loaded.
    EXPECT_EQ(archive.getEntryCount(), 6);
    // A password does not stop entries that are not enciphered from loading.
    const std::vector<ZipLookUp> lookUps = {
            {"NAME.txt", "upper"},  // the first of two names differing in case
            {"name.txt", "upper"},           {"stored.bin", std::string("st\0red", 6)},
            {"DIR/Deflated.TXT", kDeflated}, {"empty", ""},
            {"dir/", std::nullopt},  // folders are not loaded
            {"dir", std::nullopt},           {"missing", std::nullopt},
    };
    for (const ZipLookUp& lookUp : lookUps) {
        SCOPED_TRACE(lookUp.path);
        EXPECT_EQ(fixtures::loadEntry(archive, lookUp.path), lookUp.data);
        EXPECT_EQ(fixtures::readEntry(archive, lookUp.path), lookUp.data);
    }
}

TEST_F(ZipArchiveTest, InfoReportsFoldersAsFilesAndLocalDosTime) {
    const char* const zone = std::getenv("TZ");
    // Copied before the variable is changed, since setenv() may overwrite or release the text that
    // getenv() pointed to.
    const std::string previousZone = zone != nullptr ? zone : "";
    // Zip entries carry a DOS date and time without a zone, which is read as local time, so the
    // expected number holds only with a fixed zone.
    setenv("TZ", "UTC", 1);
    tzset();
    KResourceArchiveZip archive;
    ASSERT_EQ(archive.openArchive(path.c_str(), 0, nullptr), 0);
    KResourceInfo info;
    ASSERT_TRUE(archive.getFileInfo("dir/", info));
    // Unlike the tar archive, the zip archive reports a folder entry as a file.
    EXPECT_FALSE(info.isFolder);
    EXPECT_TRUE(info.inArchive);
    ASSERT_TRUE(archive.getFileInfo("dir/deflated.txt", info));
    // The size is that of the unpacked data, 12000 bytes, not what the entry takes up in the
    // archive.
    EXPECT_EQ(info.size, kDeflated.size());
    EXPECT_EQ(info.modificationTime, 1614834368);  // 2021-03-04 05:06:08 UTC
    KResourceInfo again;
    ASSERT_TRUE(archive.getFileInfo("DIR/DEFLATED.TXT", again));
    EXPECT_EQ(again.modificationTime, 1614834368);
    KResourceInfo untouched;
    untouched.size = 5;
    EXPECT_FALSE(archive.getFileInfo("dir/deflated", untouched));
    EXPECT_EQ(untouched.size, 5u);
    // An unset TZ and an empty one mean different zones, so an unset one is removed again instead
    // of being set to an empty text.
    if (zone != nullptr) {
        setenv("TZ", previousZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

// Enciphered entries, stored and deflated, beside one that is not enciphered, made by `zip`.
TEST(KResourceArchiveZip, EncipheredEntriesNeedTheirPassword) {
    TempFolder folder;
    folder.write("in/small.txt", "tiny");
    folder.write("in/big.txt", kDeflated);
    folder.write("in/plain.txt", "not secret");
    const std::string path = folder.file("sealed.zip");
    // The first zip call enciphers its two files, and the second adds plain.txt to the same
    // archive without a password. Changing into the folder first keeps paths out of the entry
    // names.
    const std::string command = "cd '" + folder.file("in") + "' && zip -q -P 'pass word' '" + path +
                                "' small.txt big.txt && zip -q '" + path + "' plain.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);

    KResourceArchiveZip archive;
    ASSERT_EQ(archive.openArchive(path.c_str(), 0, "pass word"), 0);
    EXPECT_EQ(fixtures::loadEntry(archive, "small.txt"), "tiny");
    EXPECT_EQ(fixtures::loadEntry(archive, "big.txt"), kDeflated);
    EXPECT_EQ(fixtures::readEntry(archive, "big.txt"), kDeflated);
    EXPECT_EQ(fixtures::loadEntry(archive, "plain.txt"), "not secret");
    // No password, an empty one, a part of the right one and the right one with a space added. The
    // cast gives the list a single element type, which a bare nullptr would not.
    for (const char* const password : {static_cast<const char*>(nullptr), "", "pass", "pass word "}) {
        SCOPED_TRACE(password == nullptr ? "none" : password);
        KResourceArchiveZip other;
        // A wrong password does not show on opening, only when an enciphered entry is loaded, and
        // plain.txt stays readable throughout.
        ASSERT_EQ(other.openArchive(path.c_str(), 0, password), 0);
        EXPECT_EQ(fixtures::loadEntry(other, "small.txt"), std::nullopt);
        EXPECT_EQ(fixtures::loadEntry(other, "big.txt"), std::nullopt);
        EXPECT_EQ(fixtures::readEntry(other, "big.txt"), std::nullopt);
        EXPECT_EQ(fixtures::loadEntry(other, "plain.txt"), "not secret");
    }
}

TEST_F(ZipArchiveTest, LogsTheDeclaredEntryCount) {
    // Has to be in place before openArchive(), which writes the line.
    CapturingLogSink log;
    KResourceArchiveZip archive;
    ASSERT_EQ(archive.openArchive(path.c_str(), 0, nullptr), 0);
    EXPECT_TRUE(log.contains("Resource: added archive '" + path + "' with 6 entries"));
}

TEST_F(ZipArchiveTest, EnumeratesNamesDirectlyBelowAPrefix) {
    KResourceArchiveZip archive;
    ASSERT_EQ(archive.openArchive(path.c_str(), 0, nullptr), 0);
    std::vector<std::string> seen;
    // An empty prefix lists the top level: "dir/" is reported with its slash and
    // "dir/deflated.txt" is left out.
    EXPECT_TRUE(archive.enumerateFolder(
            "",
            [](const char* name, bool, void* user) {
                static_cast<std::vector<std::string>*>(user)->push_back(name);
                return true;
            },
            &seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"dir/", "Name.txt", "name.TXT", "stored.bin", "empty"}));
}

TEST(KResourceArchiveZip, DamagedEntriesFailToLoad) {
    TempFolder folder;
    const std::string path = folder.file("damaged.zip");
    const std::string payload = "payload that is stored as it is";
    ASSERT_TRUE(fixtures::writeZip(path, {entry("stored.txt", payload, 0), entry("other.txt", "fine", 0)}));
    std::string bytes = fixtures::readBytes(path);
    const size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    // Turns the 'l' of "payload" into 'L'. The length stays the same, so nothing but the entry's
    // checksum can reveal the change.
    bytes[at + 3] ^= 0x20;
    fixtures::writeBytes(path, bytes);

    KResourceArchiveZip archive;
    ASSERT_EQ(archive.openArchive(path.c_str(), 0, nullptr), 0);
    EXPECT_EQ(fixtures::loadEntry(archive, "stored.txt"), std::nullopt);
    EXPECT_EQ(fixtures::readEntry(archive, "stored.txt"), std::nullopt);
    // The damage stays with its entry: the rest of the archive still loads.
    EXPECT_EQ(fixtures::loadEntry(archive, "other.txt"), "fine");
}

TEST(KResourceArchiveZip, ForgedSizesAreNotAllocated) {
    TempFolder folder;
    const std::string path = folder.file("forged.zip");
    ASSERT_TRUE(fixtures::writeZip(path, {entry("big.txt", "small", 0)}));
    std::string bytes = fixtures::readBytes(path);
    // The uncompressed size of the central directory record, and of the local header.
    const size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // The size is little-endian, so these bytes read 0x7ffffff0, almost 2 GiB for 5 bytes of data.
    // It lies 24 bytes into the central directory record and 22 into the local header, which
    // starts the file.
    bytes.replace(central + 24, 4, "\xf0\xff\xff\x7f");
    bytes.replace(22, 4, "\xf0\xff\xff\x7f");
    fixtures::writeBytes(path, bytes);

    KResourceArchiveZip archive;
    ASSERT_EQ(archive.openArchive(path.c_str(), 0, nullptr), 0);
    KResourceInfo info;
    ASSERT_TRUE(archive.getFileInfo("big.txt", info));
    // Info repeats the declared size without comparing it to the data; the mismatch shows when the
    // entry is loaded or read.
    EXPECT_EQ(info.size, 0x7ffffff0u);
    EXPECT_EQ(fixtures::loadEntry(archive, "big.txt"), std::nullopt);
    EXPECT_EQ(fixtures::readEntry(archive, "big.txt"), std::nullopt);
}

TEST(KResourceArchiveZip, FilesThatAreNotZipsCannotBeOpened) {
    TempFolder folder;
    // The last one has the signature of the end of central directory record but is 4 + 10 = 14
    // bytes long, short of the 22 that the record takes.
    const std::vector<std::string> contents = {"", "PK", "plain text that is not a zip archive",
                                               std::string("PK\x05\x06", 4) + std::string(10, '\0')};
    for (size_t i = 0; i < contents.size(); ++i) {
        const std::string path = folder.write("not" + std::to_string(i) + ".zip", contents[i]);
        KResourceArchiveZip archive;
        EXPECT_EQ(archive.openArchive(path.c_str(), 0, nullptr), 1004) << i;
    }
    KResourceArchiveZip archive;
    // A missing file gives the same 1004 as a file that is no zip, where the tar archive answers
    // 1003.
    EXPECT_EQ(archive.openArchive(folder.file("missing.zip").c_str(), 0, nullptr), 1004);
}
