/*
 * Checks the byte layout that Lark::Buffer writes and reads, and the helpers that move a buffer to
 * and from disk. The tests write values, compare the raw bytes, or load hand-made bytes and watch
 * both the value read and where the read cursor stops. A buffer keeps separate read and write
 * positions, so the order of calls matters throughout. The file tests work in a TempFolder, and
 * those that load files also set up a FileRegistryScope on it.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineFiles.h"
#include "framework/core/Buffer.h"
#include "framework/core/LarkStrings.h"
#include "support/ArchiveFixtures.h"
#include "support/FileRegistryScope.h"
#include "support/TempFolder.h"

namespace {

std::u16string widened(const std::string& text) {
    return Lark::WidenString(text);
}

// Passes the length explicitly, so zero bytes inside the data survive into the string.
std::string bytesOf(const Lark::Buffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetDataPtr()), buffer.GetDataLen());
}

// Starts from a new buffer because SetData leaves the cursors where they are; here the first read
// therefore begins at byte 0.
Lark::Buffer loaded(const std::string& bytes) {
    Lark::Buffer buffer;
    buffer.SetData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return buffer;
}

}  // namespace

TEST(LarkBuffer, WritesTheFormatBytes) {
    struct Case {
        const char* what;
        void (*write)(Lark::Buffer&);
        // Rows whose bytes include a zero give std::string a length, since a bare literal would be
        // cut at the first zero.
        std::string bytes;
    };
    // Longs are four bytes, lowest first: 0x12345678 becomes 78 56 34 12. A string is a two-byte
    // count, lowest first, followed by UTF-8. The count is of characters, not bytes, so the euro
    // sign is written as 01 00 and then its three bytes E2 82 AC.
    const Case cases[] = {
            {"long -2", [](Lark::Buffer& b) { b.WriteLong(-2); }, "\xFE\xFF\xFF\xFF"},
            {"long", [](Lark::Buffer& b) { b.WriteLong(0x12345678); }, "\x78\x56\x34\x12"},
            {"booleans", [](Lark::Buffer& b) { b.WriteBoolean(true), b.WriteBoolean(false); },
             std::string("\x01\x00", 2)},
            {"abc", [](Lark::Buffer& b) { b.WriteWString(u"abc"); },
             std::string("\x03\x00"
                         "abc",
                         5)},
            {"empty string", [](Lark::Buffer& b) { b.WriteWString(u""); }, std::string(2, '\0')},
            {"e acute", [](Lark::Buffer& b) { b.WriteWString(u"\u00E9"); }, std::string("\x01\x00\xC3\xA9", 4)},
            {"euro", [](Lark::Buffer& b) { b.WriteWString(u"\u20AC"); }, std::string("\x01\x00\xE2\x82\xAC", 5)},
            {"bytes",
             [](Lark::Buffer& b) {
                 const uint8_t bytes[] = {1, 2, 255};
                 b.WriteBytes(bytes, 3);
             },
             "\x01\x02\xFF"},
    };
    for (const Case& test : cases) {
        Lark::Buffer buffer;
        // A buffer that has never been written to has a null data pointer, not a pointer to an
        // empty block.
        EXPECT_EQ(buffer.GetDataPtr(), nullptr);
        test.write(buffer);
        EXPECT_EQ(bytesOf(buffer), test.bytes) << test.what;
    }
}

TEST(LarkBuffer, ReadsBackWhatWasWritten) {
    Lark::Buffer written;
    written.WriteLong(-2);
    written.WriteBoolean(true);
    written.WriteWString(u"h\u00E9llo \u20AC");
    written.WriteWString(u"");
    written.WriteLong(7);
    // The bytes carry no type marks, so the reads below must follow the order of the writes
    // exactly. The empty string in the middle shows that a count of 0 takes its two bytes and
    // nothing more, leaving the 7 in place.
    Lark::Buffer buffer = loaded(bytesOf(written));
    EXPECT_EQ(buffer.ReadLong(), -2);
    EXPECT_TRUE(buffer.ReadBoolean());
    EXPECT_EQ(buffer.ReadWString(), u"h\u00E9llo \u20AC");
    EXPECT_EQ(buffer.ReadWString(), u"");
    EXPECT_EQ(buffer.ReadLong(), 7);
    EXPECT_TRUE(buffer.AtEnd());
}

// SetData keeps the cursors: a write position past the new data still writes at its end, and the
// length counts only the bytes held.
TEST(LarkBuffer, SetDataUnderAWritePositionPastItHoldsOnlyItsBytes) {
    TempFolder folder;
    Lark::Buffer buffer;
    const std::vector<uint8_t> written(64, 0x11);
    // Moves the write position to 64, which SetData then leaves far beyond the single byte it
    // stores.
    buffer.WriteBytes(written.data(), 64);
    const uint8_t one = 0xAA;
    buffer.SetData(&one, 1);
    // The byte lands at index 1, right after 0xAA, so the length is 2 and not 65.
    buffer.WriteByte(0xBB);
    ASSERT_EQ(buffer.GetDataLen(), 2u);
    EXPECT_EQ(bytesOf(buffer), "\xAA\xBB");
    EXPECT_EQ(buffer.ReadByte(), 0xAA);
    EXPECT_EQ(buffer.ReadByte(), 0xBB);
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadByte(), 0);
    const std::string target = folder.file("two.bin");
    // The file must hold the same two bytes, which shows that saving goes by the held length and
    // not by the old write position.
    ASSERT_TRUE(Lark::WriteBufferToFile(widened(target), buffer));
    EXPECT_EQ(fixtures::readBytes(target), "\xAA\xBB");
}

TEST(LarkBuffer, ReadsPastTheEndGiveZeros) {
    TempFolder folder;
    FileRegistryScope scope(folder.path().string());
    const std::string path = folder.write("five.bin", "\x01\x02\x03\x04\x05");
    Lark::Buffer buffer;
    ASSERT_TRUE(Lark::ReadFileToBuffer(widened(path), buffer));
    EXPECT_EQ(buffer.GetDataLen(), 5u);
    for (uint8_t expected = 1; expected <= 5; ++expected) {
        EXPECT_FALSE(buffer.AtEnd());
        EXPECT_EQ(buffer.ReadByte(), expected);
    }
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadByte(), 0);
    EXPECT_EQ(buffer.ReadLong(), 0);
    EXPECT_FALSE(buffer.ReadBoolean());
    // Filled with nines so that the zeros checked below must come from ReadBytes; a call that left
    // the array untouched would give a sum of 27.
    uint8_t bytes[3] = {9, 9, 9};
    buffer.ReadBytes(bytes, 3);
    EXPECT_EQ(bytes[0] + bytes[1] + bytes[2], 0);
    EXPECT_EQ(buffer.ReadWString(), u"");

    // A long cut short still uses the bytes that are there: 01 is the lowest byte, 02 the next,
    // and the two missing ones count as zero, giving 0x0201.
    Lark::Buffer shortLong = loaded("\x01\x02");
    EXPECT_EQ(shortLong.ReadLong(), 0x0201);
}

TEST(LarkBuffer, StringsEndAtTheDataOrAtABadCharacter) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string text;
        // Shows where the cursor stopped. A 0 means the data had run out; otherwise it is the
        // first byte that the string did not consume.
        uint8_t next;  // the byte read after the string
    };
    // The count is signed: 00 80 is 0x8000, or -32768, and yields no characters while the cursor
    // still moves past the count. A malformed or cut character is not consumed, so its lead byte,
    // 0xC0 or 0xE2, is what the next read returns.
    const Case cases[] = {
            {"count 0 at the end", std::string(2, '\0'), u"", 0},
            {"count 5, three characters present",
             std::string("\x05\x00"
                         "abc",
                         5),
             u"abc", 0},
            {"a negative count",
             std::string("\x00\x80"
                         "ab",
                         4),
             u"", 'a'},
            {"a bad character ends the string",
             std::string("\x03\x00"
                         "a\xC0\x80"
                         "b",
                         6),
             u"a", 0xC0},
            {"a cut character ends the string",
             std::string("\x02\x00"
                         "a\xE2\x82",
                         5),
             u"a", 0xE2},
            {"the count stops the string",
             std::string("\x01\x00"
                         "xy",
                         4),
             u"x", 'y'},
    };
    for (const Case& test : cases) {
        Lark::Buffer buffer = loaded(test.bytes);
        EXPECT_EQ(buffer.ReadWString(), test.text) << test.what;
        EXPECT_EQ(buffer.ReadByte(), test.next) << test.what;
    }
}

TEST(LarkBuffer, OverlongStringsAreWrittenUpToTheLongestCount) {
    // Longer than 32767, the largest value that a signed two-byte count can hold.
    const std::u16string text(40000, u'x');
    Lark::Buffer written;
    written.WriteWString(text);
    written.WriteByte('!');
    Lark::Buffer buffer = loaded(bytesOf(written));
    EXPECT_EQ(buffer.ReadWString(), text.substr(0, 32767));
    // Proves that the count and the characters written agree. Had all 40000 been written behind a
    // count of 32767, this read would give 'x'.
    EXPECT_EQ(buffer.ReadByte(), '!');
}

TEST(LarkBuffer, DecodesUtf8Strictly) {
    struct Case {
        std::string bytes;
        // Bytes consumed, or 0 when the sequence is rejected.
        int32_t used;
        char16_t character;
    };
    // The result is one 16-bit unit, so U+1F600 comes out as 0xF600, and the five-byte form of
    // 0x200000 as 0. The rejected rows cover overlong forms (C0 80), a surrogate (ED A0 80),
    // U+FFFE and U+FFFF, stray continuation bytes, a six-byte lead, cut sequences, a wrong
    // continuation byte and empty input.
    const Case cases[] = {
            {"A", 1, u'A'},
            {"\xC3\xA9", 2, u'\u00E9'},
            {"\xE2\x82\xAC", 3, u'\u20AC'},
            {"\xF0\x9F\x98\x80", 4, static_cast<char16_t>(0xF600)},  // keeps the low 16 bits
            {"\xF8\x88\x80\x80\x80", 5, static_cast<char16_t>(0x0000)},
            {"\xC0\x80", 0, 0},
            {"\xC1\xBF", 0, 0},
            {"\xE0\x80\x80", 0, 0},
            {"\xED\xA0\x80", 0, 0},
            {"\xEF\xBF\xBE", 0, 0},
            {"\xEF\xBF\xBF", 0, 0},
            {"\xF0\x80\x80\x80", 0, 0},
            {"\xF8\x80\x80\x80\x80", 0, 0},
            {"\x80", 0, 0},
            {"\xBF", 0, 0},
            {"\xFC\x80\x80\x80\x80\x80", 0, 0},
            {"\xE2\x82", 0, 0},
            {"\xE2\x41\x41", 0, 0},
            {"", 0, 0},
    };
    for (const Case& test : cases) {
        const auto* const start = reinterpret_cast<const uint8_t*>(test.bytes.data());
        const uint8_t* next = start;
        // A marker value: on rejection the decoder must leave both the character and the pointer
        // as they were.
        char16_t character = u'#';
        EXPECT_EQ(Lark::DecodeUtf8Char(next, static_cast<int32_t>(test.bytes.size()), character), test.used)
                << test.bytes.size();
        EXPECT_EQ(next - start, test.used);
        EXPECT_EQ(character, test.used == 0 ? u'#' : test.character);
    }
}

TEST(LarkBuffer, LoadingAMissingFileLeavesTheBufferAlone) {
    TempFolder folder;
    FileRegistryScope scope(folder.path().string());
    Lark::Buffer buffer = loaded("kept");
    EXPECT_FALSE(Lark::ReadFileToBuffer(widened(folder.file("missing")), buffer));
    // A name holding U+0100 fails in the same way as a missing file: the result is false and the
    // old contents stay.
    EXPECT_FALSE(Lark::ReadFileToBuffer(u"\u0100.bin", buffer));
    EXPECT_EQ(bytesOf(buffer), "kept");
}

TEST(LarkBuffer, LoadsFromArchivesThroughTheRegistry) {
    TempFolder folder;
    FileRegistryScope scope(folder.path().string());
    folder.write("data.tar", fixtures::tarFile("props/a.bin", "archived"));
    // The archive has to be registered before the read, since the file exists nowhere in the
    // folder as a plain file. A result of 0 means success.
    ASSERT_EQ(KEngineFiles::addArchive(folder.file("data.tar"), 0, nullptr), 0);
    Lark::Buffer buffer;
    // The entry is stored as props/a.bin, so the lookup has to accept a backslash as the separator
    // and ignore case.
    ASSERT_TRUE(Lark::ReadFileToBuffer(u"props\\A.bin", buffer));
    EXPECT_EQ(bytesOf(buffer), "archived");
}

TEST(LarkBuffer, WritingReplacesTheFileWhole) {
    TempFolder folder;
    // Neither folder exists yet, so the write has to create both on the way.
    const std::string target = folder.file("new/folders/out.bin");
    Lark::Buffer first;
    first.WriteWString(u"first");
    ASSERT_TRUE(Lark::WriteBufferToFile(widened(target), first));
    EXPECT_EQ(fixtures::readBytes(target), bytesOf(first));
    // Four bytes against the seven of the first write (two for the count, five for the letters),
    // so a file that was overwritten but not shortened would show a leftover tail.
    Lark::Buffer second;
    second.WriteLong(2);
    ASSERT_TRUE(Lark::WriteBufferToFile(widened(target), second));
    EXPECT_EQ(fixtures::readBytes(target), bytesOf(second));
    // A buffer without data still counts as a successful write and produces a file of zero length.
    Lark::Buffer empty;
    ASSERT_TRUE(Lark::WriteBufferToFile(widened(folder.file("empty.bin")), empty));
    EXPECT_EQ(fixtures::readBytes(folder.file("empty.bin")), "");
    // Nothing but the written files is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    // out.bin and empty.bin; a working file left behind by a write would raise the count.
    EXPECT_EQ(files, 2);
}

TEST(LarkBuffer, AFailedWriteKeepsTheOldFile) {
    TempFolder folder;
    const std::string target = folder.write("kept.bin", "old contents");
    std::filesystem::create_directories(folder.file("a folder"));
    Lark::Buffer buffer;
    buffer.WriteLong(1);
    // Three ways to fail: the target is an existing folder, the parent of the target is a regular
    // file, and the name holds U+0100.
    EXPECT_FALSE(Lark::WriteBufferToFile(widened(folder.file("a folder")), buffer));
    EXPECT_FALSE(Lark::WriteBufferToFile(widened(target + "/below.bin"), buffer));
    EXPECT_FALSE(Lark::WriteBufferToFile(u"\u0100.bin", buffer));
    EXPECT_EQ(fixtures::readBytes(target), "old contents");
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("a folder")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("a folder")));
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    // Just kept.bin, so the failed writes left no partial files either.
    EXPECT_EQ(files, 1);
}
