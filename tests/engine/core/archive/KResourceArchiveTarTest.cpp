/*
 * Builds tar archives in memory, writes them to a temporary folder and checks what
 * KResourceArchiveTar makes of them. tarCases() holds the header-walk cases as data: a TarCase
 * bundles the bytes, the entry count and the look-ups, and one test runs them all through
 * TarArchive, which writes and opens in its constructor. Further tests cover log lines, file info,
 * enumeration and reopening. One has the system's touch and tar make the archive, so dates are
 * also checked on bytes the fixtures did not write.
 */
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KResourceFile.h"
#include "engine/core/archive/KResourceArchiveTar.h"
#include "support/ArchiveFixtures.h"
#include "support/CapturingLogSink.h"
#include "support/TempFolder.h"

namespace {

using fixtures::tarData;
using fixtures::tarFile;
using fixtures::TarHeader;
using fixtures::tarHeader;
using fixtures::tarLongName;
using fixtures::tarZeroBlock;

// 40 + 1 + 40 + 1 + 38 + 4 = 124 characters, more than the 100 bytes of a tar header's name field,
// so the name needs a long name record.
const std::string kLongName = std::string(40, 'a') + "/" + std::string(40, 'b') + "/" + std::string(38, 'c') + ".txt";
// 96 + 4 = 100 characters fill the name field to its last byte and leave no room for a terminating
// zero.
const std::string kFullName = std::string(96, 'n') + ".dat";

struct LookUp {
    std::string path;
    std::optional<std::string> data;  // none: not found
};

// One archive with what the walk must make of it. The entry count includes folders, which cannot
// be loaded, so it may be larger than the number of look-ups that find data.
struct TarCase {
    const char* what;
    std::string archive;
    std::vector<LookUp> lookUps;
    int32_t entries;
};

// Type '0' is a regular file and '5' a folder. The size is only what the header declares: the
// caller appends matching data with tarData(), or leaves it out or short to make a broken archive.
TarHeader header(const std::string& name, int64_t size, char type = '0') {
    TarHeader fields;
    fields.name = name;
    fields.size = size;
    fields.type = type;
    return fields;
}

// Works on a copy, so calls can be nested around header(). The magic is passed along with the
// prefix because it decides whether the prefix counts.
TarHeader withPrefix(TarHeader fields, std::string magic, std::string prefix) {
    fields.magic = std::move(magic);
    fields.prefix = std::move(prefix);
    return fields;
}

// Sets the size field as text, which allows values that a number could not produce, such as "-1"
// or twelve digits without a terminator. The modification time is set too because its field comes
// right after the size in the header.
TarHeader withSizeText(TarHeader fields, std::string text, int64_t modificationTime) {
    fields.sizeText = std::move(text);
    fields.modificationTime = modificationTime;
    return fields;
}

std::vector<TarCase> tarCases() {
    // 155 bytes are the full width of the ustar prefix field, so a reader that ignored the magic
    // would put all of this in front of the name.
    const std::string garbage(155, '\x7f');
    // The ustar magic is split into two literals because "\0" directly followed by "00" would be
    // read as one octal escape, and its length of 8 is given because of the zero inside. In the
    // case without a terminator, "000000000005" takes all 12 bytes of the size field: a parser
    // running on would take in digits of the time field, while one that stops at the width gets 5.
    // In the long name case the second header holds just the first 99 characters, and that short
    // name must not be found.
    return {
            {"a plain file, found without regard to case",
             tarFile("a.txt", "hello") + tarZeroBlock() + tarZeroBlock(),
             {{"a.txt", "hello"}, {"A.TXT", "hello"}, {"b.txt", std::nullopt}},
             1},
            {"a ustar header with a prefix",
             tarHeader(withPrefix(header("file.txt", 3),
                                  std::string("ustar\0"
                                              "00",
                                              8),
                                  "some/dir")) +
                     tarData("abc"),
             {{"some/dir/file.txt", "abc"}, {"file.txt", std::nullopt}},
             1},
            {"a header without the ustar magic ignores its prefix area",
             tarHeader(withPrefix(header("file.txt", 3), "garbage!", garbage)) + tarData("abc"),
             {{"file.txt", "abc"}},
             1},
            {"a long name record names the next entry",
             tarLongName(kLongName) + tarFile(std::string(kLongName, 0, 99), "long data") + tarFile("next", "n"),
             {{kLongName, "long data"}, {std::string(kLongName, 0, 99), std::nullopt}, {"next", "n"}},
             2},
            {"a name that fills its field is read whole",
             tarFile(kFullName, "full"),
             {{kFullName, "full"}, {kFullName.substr(0, 99), std::nullopt}},
             1},
            {"one zero block between headers does not end the walk",
             tarFile("one", "1") + tarZeroBlock() + tarFile("two", "22"),
             {{"one", "1"}, {"two", "22"}},
             2},
            {"two zero blocks end the walk",
             tarFile("one", "1") + tarZeroBlock() + tarZeroBlock() + tarFile("two", "22"),
             {{"one", "1"}, {"two", std::nullopt}},
             1},
            {"a negative size makes no entry and ends the walk",
             tarFile("one", "1") + tarHeader(withSizeText(header("bad", 0), "-1", 0)) + tarFile("two", "22"),
             {{"one", "1"}, {"bad", std::nullopt}, {"two", std::nullopt}},
             1},
            {"data running past the end of the file makes no entry",
             tarFile("one", "1") + tarHeader(header("cut", 4096)) + tarData("only a little"),
             {{"one", "1"}, {"cut", std::nullopt}},
             1},
            {"a size field without a terminator is read within its width",
             tarHeader(withSizeText(header("exact", 0), "000000000005", 01234567)) + tarData("12345"),
             {{"exact", "12345"}},
             1},
            {"folders, a zero type flag and links",
             tarHeader(header("dir/", 0, '5')) + tarHeader(header("zero", 2, '\0')) + tarData("z0") +
                     tarHeader(header("link", 0, '2')) + tarHeader(header("hard", 0, '1')),
             {{"dir/", std::nullopt}, {"zero", "z0"}, {"link", std::nullopt}, {"hard", std::nullopt}},
             2},
            {"the first of two names differing in case wins",
             tarFile("Dup.txt", "one") + tarFile("dup.TXT", "two"),
             {{"DUP.txt", "one"}},
             2},
            {"a file that is not an archive opens with no entries",
             std::string("just some text, not a tar archive\n"),
             {{"just some text", std::nullopt}},
             0},
            {"an empty file opens with no entries", std::string(), {}, 0},
    };
}

// Members are destroyed in reverse order, so the archive goes before the temporary folder that
// holds its file.
class TarArchive {
public:
    explicit TarArchive(const std::string& bytes) {
        path = folder.write("archive.tar", bytes);
        // The answer is kept instead of checked here, since a fatal assertion cannot be used in a
        // constructor. Tests that depend on it check it themselves.
        opened = archive.openArchive(path.c_str(), 0, nullptr);
    }

    TempFolder folder;
    std::string path;
    KResourceArchiveTar archive;
    int32_t opened = -1;
};

}  // namespace

TEST(KResourceArchiveTar, WalksHeadersAsSpecified) {
    for (const TarCase& test : tarCases()) {
        SCOPED_TRACE(test.what);
        TarArchive tar(test.archive);
        // Opening succeeds for the text file and the empty file as well: bad contents show in the
        // entry count, not in the answer. A failure here ends the whole test, so the cases after
        // it do not run.
        ASSERT_EQ(tar.opened, 0);
        EXPECT_EQ(tar.archive.getEntryCount(), test.entries);
        for (const LookUp& lookUp : test.lookUps) {
            SCOPED_TRACE(lookUp.path);
            // Both ways to the data must agree, for names that are found as well as for those that
            // are not.
            EXPECT_EQ(fixtures::loadEntry(tar.archive, lookUp.path), lookUp.data);
            EXPECT_EQ(fixtures::readEntry(tar.archive, lookUp.path), lookUp.data);
        }
    }
}

TEST(KResourceArchiveTar, LogsTheEntryCountAndInvalidSizes) {
    // Must come before the archives, which log while they are being constructed.
    CapturingLogSink log;
    TarArchive one(tarFile("one", "1"));
    EXPECT_TRUE(log.contains("Resource: added archive '" + one.path + "' with 1 entry"));
    // The two good entries before the invalid size are kept: the archive is reported as suspect
    // and still added with 2 entries.
    TarArchive bad(tarFile("a", "1") + tarFile("b", "2") + tarHeader(withSizeText(header("bad", 0), "-7", 0)));
    EXPECT_TRUE(log.contains("Resource: archive '" + bad.path + "' seems to be invalid, WARNING"));
    EXPECT_TRUE(log.contains("Resource: added archive '" + bad.path + "' with 2 entries"));
}

TEST(KResourceArchiveTar, MissingFileAnswersNotFound) {
    TempFolder folder;
    KResourceArchiveTar archive;
    // A file that is not there gives 1003, unlike an existing file without a valid header, which
    // opens with 0 and no entries.
    EXPECT_EQ(archive.openArchive(folder.file("missing.tar").c_str(), 0, nullptr), 1003);
}

TEST(KResourceArchiveTar, InfoOfFilesAndFolders) {
    TarHeader folder = header("dir/", 0, '5');
    folder.modificationTime = 1234;
    // The times step through the limits: 0x7fffffff is the largest signed 32-bit value,
    // 037777777777 is 0xffffffff and would turn into -1 in 32 signed bits, and 077777777777 needs
    // 33 bits.
    TarArchive tar(tarHeader(folder) + tarFile("dir/file.bin", "12345678", 0x7fffffff) +
                   tarFile("old", "x", 037777777777) + tarFile("latest", "x", 077777777777));
    KResourceInfo info;
    // Folders are looked up with their trailing '/', as they are named in the archive, and again
    // without regard to case.
    ASSERT_TRUE(tar.archive.getFileInfo("DIR/", info));
    EXPECT_TRUE(info.isFolder);
    EXPECT_TRUE(info.inArchive);
    EXPECT_EQ(info.modificationTime, 1234);
    EXPECT_EQ(info.size, 0u);
    ASSERT_TRUE(tar.archive.getFileInfo("dir/file.bin", info));
    EXPECT_FALSE(info.isFolder);
    EXPECT_EQ(info.size, 8u);
    EXPECT_EQ(info.modificationTime, 0x7fffffff);
    // The octal time field is unsigned: its largest 11 digits are in 2242, not before 1970.
    ASSERT_TRUE(tar.archive.getFileInfo("old", info));
    EXPECT_EQ(info.modificationTime, 037777777777);
    ASSERT_TRUE(tar.archive.getFileInfo("latest", info));
    EXPECT_EQ(info.modificationTime, 077777777777);
    // A failed look-up must leave the caller's structure alone; 77 is a mark that would be lost if
    // it were cleared or filled.
    KResourceInfo untouched;
    untouched.size = 77;
    EXPECT_FALSE(tar.archive.getFileInfo("nothing", untouched));
    EXPECT_EQ(untouched.size, 77u);

    // Info answers for the first entry of the name, a folder before files of that name; loads
    // pass over the folder to the first file.
    TarArchive shadowed(tarHeader(header("res", 0, '5')) + tarFile("Res", "first file") +
                        tarFile("RES", "second file"));
    // The folder "res" is stored first and its name matches without any '/', so info stops at it
    // while the load goes on to "Res".
    ASSERT_TRUE(shadowed.archive.getFileInfo("rEs", info));
    EXPECT_TRUE(info.isFolder);
    EXPECT_EQ(fixtures::loadEntry(shadowed.archive, "res"), "first file");
}

// Dates on both sides of 2038, archived by GNU tar.
TEST(KResourceArchiveTar, DatesFromGnuTarPast2038) {
    TempFolder folder;
    // 2147483647 is the last second that fits in 32 signed bits and 2147483648 the first that does
    // not; the last two are the starts of 2040 and 2100 in UTC.
    const int64_t times[] = {1700000000, 2147483647, 2147483648, 2208988800, 4102444800};
    std::string names;
    for (const int64_t time : times) {
        const std::string name = "t" + std::to_string(time);
        folder.write("in/" + name, name);
        // "@" makes touch read the number as seconds since 1970, so the time zone of the machine
        // does not matter.
        const std::string command = "touch -d @" + std::to_string(time) + " '" + folder.file("in/" + name) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The leading space separates the names, and also the first name from the quoted archive
        // path it is appended to below.
        names += " " + name;
    }
    const std::string path = folder.file("dated.tar");
    // With -C the names are taken relative to the input folder, so the entries are called
    // "t1700000000" and so on, without a path.
    const std::string command = "tar -C '" + folder.file("in") + "' --format=gnu -cf '" + path + "'" + names;
    ASSERT_EQ(std::system(command.c_str()), 0);
    KResourceArchiveTar archive;
    ASSERT_EQ(archive.openArchive(path.c_str(), 0, nullptr), 0);
    for (const int64_t time : times) {
        SCOPED_TRACE(time);
        KResourceInfo info;
        ASSERT_TRUE(archive.getFileInfo("t" + std::to_string(time), info));
        EXPECT_EQ(info.modificationTime, time);
    }
}

TEST(KResourceArchiveTar, EnumeratesNamesDirectlyBelowAPrefix) {
    // Prefixes match without regard to case, so "Data/B.txt" belongs to "data/". The entry "data/"
    // itself is not reported, and "data/sub/deep.txt" is left out because it lies a folder deeper.
    TarArchive tar(tarHeader(header("data/", 0, '5')) + tarFile("data/a.txt", "a") +
                   tarHeader(header("data/sub/", 0, '5')) + tarFile("data/sub/deep.txt", "d") +
                   tarFile("Data/B.txt", "b") + tarFile("other/c.txt", "c"));
    std::vector<std::string> seen;
    // Captures nothing and gets the list through the user pointer, which enumerateFolder() passes
    // on. Returning true asks for the next name.
    const auto collect = [](const char* name, bool isFolder, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(std::string(name) + (isFolder ? " (folder)" : ""));
        return true;
    };
    EXPECT_TRUE(tar.archive.enumerateFolder("data/", collect, &seen));
    // The order is that of the archive, not alphabetical, and names come without the prefix but
    // keep their own case and a folder's '/'.
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "sub/ (folder)", "B.txt"}));
    seen.clear();
    // Without the trailing '/', folders below are not reported.
    EXPECT_TRUE(tar.archive.enumerateFolder("data", collect, &seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "B.txt"}));
    const auto stop = [](const char*, bool, void*) {
        return false;
    };
    // The answer tells whether the callback let the enumeration finish. It is false here because
    // the first name is refused, and true below because no name matches and the callback is never
    // called.
    EXPECT_FALSE(tar.archive.enumerateFolder("data/", stop, nullptr));
    EXPECT_TRUE(tar.archive.enumerateFolder("nothing/", stop, nullptr));
}

TEST(KResourceArchiveTar, ReopeningReplacesTheEntries) {
    TarArchive tar(tarFile("first", "1"));
    // The first archive is still on disk beside this one, so "first" can only be missing later
    // because its entry was dropped, not because its file is gone.
    const std::string second = tar.folder.write("second.tar", tarFile("second", "2"));
    ASSERT_EQ(tar.archive.openArchive(second.c_str(), 0, nullptr), 0);
    EXPECT_EQ(fixtures::loadEntry(tar.archive, "first"), std::nullopt);
    EXPECT_EQ(fixtures::loadEntry(tar.archive, "second"), "2");
}
