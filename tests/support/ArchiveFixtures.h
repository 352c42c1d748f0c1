#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KResourceArchive;

// Builders of tar and zip archives for tests, byte by byte or through minizip's writer.
namespace fixtures {

// One 512-byte ustar header. Text fields are copied as they are, without a terminator when they
// fill their field; numbers are written as octal text unless a raw text is given.
struct TarHeader {
    std::string name;
    int64_t size = 0;
    std::string sizeText;  // replaces the octal size when not empty (12 bytes at most)
    int64_t modificationTime = 0;
    char type = '0';
    std::string magic = std::string(
            "ustar\0"
            "00",
            8);
    std::string prefix;  // 155 bytes at most; any bytes
};

std::string tarHeader(const TarHeader& header);
// The data padded with zeros to whole 512-byte blocks.
std::string tarData(const std::string& data);
std::string tarZeroBlock();
// A header and its data.
std::string tarFile(const std::string& name, const std::string& data, int64_t modificationTime = 0);
// A GNU "././@LongLink" record holding the name (with its terminator).
std::string tarLongName(const std::string& name);

struct ZipEntry {
    std::string name;
    std::string data;
    // 0 stores the data; 1-9 deflate it.
    int level = 6;
    // Local date and time of the entry.
    int year = 2021, month = 3, day = 4, hour = 5, minute = 6, second = 8;
};

// Writes the entries in order with minizip's writer; false when it fails. (Debian's minizip
// writer enciphers wrongly on 64-bit machines, so enciphered archives are made with `zip -P`.)
bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries);

// An entry's bytes through KResourceArchive::loadFile, or none when the load fails.
std::optional<std::string> loadEntry(KResourceArchive& archive, const std::string& path);
// An entry's bytes read whole through an opened file, or none when it cannot be opened.
std::optional<std::string> readEntry(KResourceArchive& archive, const std::string& path);

// Reads and writes whole files.
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

}  // namespace fixtures
