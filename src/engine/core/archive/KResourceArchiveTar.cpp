/*
 * Reads a tar archive by walking its 512-byte headers once and keeping a list of files and folders
 * with their data offsets. openArchive runs readEntries to fill the list and then indexEntries to
 * map each case-folded name to positions in it. Look-ups go through find, and the data is read
 * from the stream that stays open, at the recorded offset. Long names arrive in a record of their
 * own before the header they belong to, so readEntries carries them from one round of its loop to
 * the next.
 */
#include "engine/core/archive/KResourceArchiveTar.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/AsciiCase.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/archive/ArchiveSupport.h"
#include "engine/core/archive/KResourceFileTar.h"
#include "platform/system/Folders.h"
#include "platform/system/RegularFile.h"

KObjectList KResourceArchiveTar::instances;

namespace {

// Byte offsets and widths of the ustar header fields that are read.
constexpr size_t kTarBlockSize = 512;
constexpr size_t kNameOffset = 0;
constexpr size_t kTarNameSize = 100;
constexpr size_t kSizeOffset = 124;
constexpr size_t kTimeOffset = 136;
constexpr size_t kNumberSize = 12;
constexpr size_t kTypeOffset = 156;
constexpr size_t kMagicOffset = 257;
constexpr size_t kPrefixOffset = 345;
constexpr size_t kPrefixSize = 155;

// A long name beyond the longest path cannot be looked up, so its entry is not made.
constexpr size_t kMaxLongName = platform::kMaxPathLength;

using Block = std::array<uint8_t, kTarBlockSize>;

// A field filled to its full width has no terminator, so the length is bounded by the width.
std::string textField(const Block& block, size_t offset, size_t width) {
    const char* const start = reinterpret_cast<const char*>(block.data() + offset);
    return std::string(start, strnlen(start, width));
}

// Octal text that need not be terminated within its field.
int64_t numberField(const Block& block, size_t offset) {
    // The extra zero byte ends the text for strtoll even when all 12 bytes are digits.
    // "00000001750" gives 1000, and a field without digits gives 0.
    char text[kNumberSize + 1] = {};
    std::memcpy(text, block.data() + offset, kNumberSize);
    return std::strtoll(text, nullptr, 8);
}

// The modification time, unsigned octal text (its 12 digits reach far beyond 2038): leading
// blanks, then digits up to the first other byte.
int64_t timeField(const Block& block) {
    size_t at = kTimeOffset;
    const size_t end = kTimeOffset + kNumberSize;
    while (at < end && block[at] == ' ') {
        ++at;
    }
    // Twelve octal digits make at most 36 bits, so the sum cannot overflow.
    int64_t time = 0;
    for (; at < end && block[at] >= '0' && block[at] <= '7'; ++at) {
        time = time * 8 + (block[at] - '0');
    }
    return time;
}

bool isZeroBlock(const Block& block) {
    return std::all_of(block.begin(), block.end(), [](uint8_t byte) { return byte == 0; });
}

bool hasUstarMagic(const Block& block) {
    // Six bytes are compared, so the zero after "ustar" counts. GNU's older magic has a blank
    // there and does not match, and entryName then ignores the prefix field.
    return std::memcmp(block.data() + kMagicOffset, "ustar", 6) == 0;
}

// The name a "././@LongLink" record holds, read from after its header; empty when the read comes
// up short. A name beyond the longest path is flagged rather than cut.
std::string readLongName(FILE* file, int64_t size, bool& tooLong) {
    // The declared size is capped before memory is taken for it. The one byte beyond the limit
    // lets a name that is too long be told from one that just fits.
    std::vector<char> text(static_cast<size_t>(std::min<int64_t>(size, kMaxLongName + 1)));
    tooLong = false;
    if (text.empty() || std::fread(text.data(), 1, text.size(), file) != text.size()) {
        return "";
    }
    std::string name(text.data(), strnlen(text.data(), text.size()));
    tooLong = name.size() > kMaxLongName;
    return name;
}

// A long name when one is pending, else the prefix and the name of a ustar header, else the name.
std::string entryName(const Block& block, const std::string& longName) {
    if (!longName.empty()) {
        return longName;
    }
    const std::string name = textField(block, kNameOffset, kTarNameSize);
    const std::string prefix = textField(block, kPrefixOffset, kPrefixSize);
    // The prefix "data/ui" and the name "a.png" give "data/ui/a.png".
    return hasUstarMagic(block) && !prefix.empty() ? prefix + "/" + name : name;
}

// The offset of the header after this one: the data is padded to whole blocks. For offset 0 and
// size 513 the data takes 1024 bytes and the next header is at 1536; for size 0 it is at 512.
int64_t nextBlockAfter(int64_t offset, int64_t size) {
    return offset + static_cast<int64_t>(kTarBlockSize) + ((size + 511) & ~int64_t{511});
}

}  // namespace

KResourceArchiveTar::KResourceArchiveTar() : KResourceArchive(instances) {
}

void KResourceArchiveTar::close() {
    stream.reset();
    entries.clear();
    firstByName.clear();
}

int32_t KResourceArchiveTar::openArchive(const char* path, int32_t, const char*) {
    // Whatever was open before is dropped first, so a failed opening leaves the archive empty.
    close();
    FILE* const file = platform::openRegularFile(path);
    if (file == nullptr) {
        return kNotFound;
    }
    stream.reset(file, std::fclose);
    int64_t fileSize = 0;
    if (fseeko(file, 0, SEEK_END) == 0) {
        // A failed ftello gives -1, which becomes a file size of 0.
        fileSize = std::max<int64_t>(ftello(file), 0);
    }
    readEntries(path, fileSize);
    // The index stores positions in the list, so it is built only once the list is complete.
    indexEntries();
    const int32_t count = getEntryCount();
    KEngineLog::log("Resource: added archive '%s' with %d %s", path, count, count == 1 ? "entry" : "entries");
    return kOk;
}

void KResourceArchiveTar::readEntries(const char* path, int64_t fileSize) {
    FILE* const file = stream.get();
    int64_t offset = 0;
    int32_t zeroBlocks = 0;
    std::string longName;
    bool longNameTooLong = false;
    for (;;) {
        Block block;
        // The seek is absolute because readLongName moves the stream past the header. A short read
        // ends the walk and keeps the entries found so far.
        if (fseeko(file, offset, SEEK_SET) != 0 || std::fread(block.data(), 1, kTarBlockSize, file) != kTarBlockSize) {
            break;
        }
        int64_t size = 0;
        bool keepLongName = false;
        if (isZeroBlock(block)) {
            // Two zero blocks in a row end the archive. A single one is stepped over as a header
            // with size 0, and the next other block resets the count.
            if (++zeroBlocks == 2) {
                break;
            }
        } else {
            zeroBlocks = 0;
            size = numberField(block, kSizeOffset);
            // strtoll accepts a minus sign, and a negative size could move the offset backwards
            // and keep the loop from ending.
            if (size < 0) {
                KEngineLog::log("Resource: archive '%s' seems to be invalid, WARNING", path);
                break;
            }
            // Types '\0' and '0' are files and '5' is a folder. Records of other types make no
            // entry, but their data is still stepped over by its size.
            const char type = static_cast<char>(block[kTypeOffset]);
            if (textField(block, kNameOffset, kTarNameSize) == "././@LongLink") {
                longName = readLongName(file, size, longNameTooLong);
                // The name belongs to the next header, so it must survive the end of this round.
                // Any other block, even one that makes no entry, clears it there.
                keepLongName = true;
            } else if ((type == '\0' || type == '0' || type == '5') && !longNameTooLong) {
                Entry entry;
                entry.name = entryName(block, longName);
                entry.isFolder = type == '5';
                if (!entry.isFolder) {
                    entry.dataOffset = offset + static_cast<int64_t>(kTarBlockSize);
                    // The cast may cut a large size, but the check below uses the 64-bit value and
                    // rejects such an entry before it is stored.
                    entry.size = static_cast<uint32_t>(size);
                }
                entry.modificationTime = timeField(block);
                // Data that runs past the end of the file, or a size beyond 32 bits, is not an entry.
                if (entry.isFolder || (entry.dataOffset + size <= fileSize && size <= UINT32_MAX)) {
                    entries.push_back(std::move(entry));
                }
            }
        }
        if (!keepLongName) {
            longName.clear();
            longNameTooLong = false;
        }
        const int64_t next = nextBlockAfter(offset, size);
        // Checked against the file size, so a last entry whose data is cut off ends the walk
        // without another read.
        if (next >= fileSize) {
            break;
        }
        offset = next;
    }
}

void KResourceArchiveTar::indexEntries() {
    firstByName.reserve(entries.size());
    for (size_t index = 0; index < entries.size(); ++index) {
        // With a folder "Data" at 0 and a file "DATA" at 1, both fold to one key, with any = 0 and
        // file = 1. Later duplicates change neither slot.
        FirstEntries& first = firstByName[foldAsciiCase(entries[index].name)];
        if (first.any == FirstEntries::kNone) {
            first.any = index;
        }
        if (first.file == FirstEntries::kNone && !entries[index].isFolder) {
            first.file = index;
        }
    }
}

// The pointer leads into the entries list and is good only until the archive is closed or opened
// again.
const KResourceArchiveTar::Entry* KResourceArchiveTar::find(std::string_view path, bool filesOnly) const {
    const auto found = firstByName.find(foldAsciiCase(path));
    if (found == firstByName.end()) {
        return nullptr;
    }
    const size_t index = filesOnly ? found->second.file : found->second.any;
    // A name that only folders carry has no file slot, so a search for files finds nothing.
    return index == FirstEntries::kNone ? nullptr : &entries[index];
}

bool KResourceArchiveTar::enumerateFolder(std::string_view prefix, FolderCallback callback, void* userData) {
    return archive::reportEntriesBelow(entries, prefix, callback, userData);
}

bool KResourceArchiveTar::getFileInfo(std::string_view path, KResourceInfo& info) {
    const Entry* const entry = find(path, false);
    if (entry == nullptr) {
        return false;
    }
    info.isFolder = entry->isFolder;
    info.inArchive = true;
    info.modificationTime = entry->modificationTime;
    info.size = entry->size;
    return true;
}

KResourceFile* KResourceArchiveTar::openFile(std::string_view path) {
    const Entry* const entry = find(path, true);
    if (entry == nullptr || !stream) {
        return nullptr;
    }
    return new KResourceFileTar(stream, entry->dataOffset, entry->size);
}

bool KResourceArchiveTar::loadFile(std::string_view path, uint8_t*& data, uint32_t& size) {
    const Entry* const entry = find(path, true);
    if (entry == nullptr || !stream) {
        return false;
    }
    std::unique_ptr<uint8_t[]> bytes(archive::allocateEntry(entry->size));
    // Reads at the entry's own offset and leaves the position of the shared stream alone.
    if (!bytes || !archive::readAt(stream.get(), entry->dataOffset, bytes.get(), entry->size)) {
        return false;
    }
    data = bytes.release();
    size = entry->size;
    return true;
}
