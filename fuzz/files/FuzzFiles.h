#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/KResourceArchive.h"

// Helpers of the file-format fuzz targets and their seeds.
namespace fuzzfiles {

// A file of this process that a target rewrites for every input; removed at exit.
class ScratchFile {
public:
    // The file name ends in the extension (with its dot), for readers that go by it.
    explicit ScratchFile(const char* target, const char* extension = "");
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the contents; returns the path.
    const std::string& write(const uint8_t* data, size_t size) const;

private:
    std::string path;
};

// A ustar header block (name, size, type flag, optional prefix) followed by its padded data.
std::vector<uint8_t> tarEntry(const std::string& name, const std::string& data, char type = '0',
                              const std::string& prefix = "");
std::vector<uint8_t> tarLongName(const std::string& name);
std::vector<uint8_t> tarZeroBlock();

struct ZipSeedEntry {
    std::string name;
    std::string data;
    int level;
};
// A zip archive written by minizip.
std::vector<uint8_t> zipArchive(const std::vector<ZipSeedEntry>& entries);

void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes);

// Looks the name up in the archive, loads it, opens it and reads it around both ends.
void exercise(KResourceArchive& archive, const std::string& name);

}  // namespace fuzzfiles
