/*
 * Reads zip archives through minizip, listing the central directory once on opening and inflating
 * whole entries on demand. openArchive opens the handle, keeps the password and has readEntries
 * record each entry's position and index its case-folded name. openFile and loadFile both find the
 * entry and pass it to inflate, which moves the shared handle to that position, so two such calls
 * must not overlap. getFileInfo answers from the recorded entries without touching the handle.
 */
#include "engine/core/archive/KResourceArchiveZip.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "engine/core/AsciiCase.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/archive/ArchiveSupport.h"
#include "engine/core/archive/KResourceFileZip.h"
#include "engine/core/archive/ZipEncryptedEntry.h"
#include "platform/system/RegularFile.h"

KObjectList KResourceArchiveZip::instances;

namespace {

// Deflate cannot expand data more than about 1032 times; a larger declared size is forged.
constexpr uint64_t kMaxInflateRatio = 1032;
// Leaves room for tiny entries: 2 compressed bytes may declare up to 2 * 1032 + 1024 = 3088 bytes.
constexpr uint64_t kInflateSlack = 1024;

// A zip name field holds at most 65535 bytes.
constexpr size_t kNameBufferSize = 65536;

// The high 16 bits hold the date and the low 16 the time, in steps of two seconds. 0x58216000 is 1
// January 2024, 12:00:00: the year field 44 counts from 1980 and becomes tm_year 124, and month 1
// becomes tm_mon 0.
int64_t dosTimeToSeconds(uLong dosDate) {
    const uint32_t date = static_cast<uint32_t>(dosDate >> 16);
    const uint32_t time = static_cast<uint32_t>(dosDate & 0xFFFF);
    std::tm fields{};
    fields.tm_sec = static_cast<int>(2 * (time & 0x1F));
    fields.tm_min = static_cast<int>((time >> 5) & 0x3F);
    fields.tm_hour = static_cast<int>((time >> 11) & 0x1F);
    fields.tm_mday = static_cast<int>(date & 0x1F);
    fields.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    fields.tm_year = static_cast<int>(1980 + ((date >> 9) & 0x7F)) - 1900;
    // The fields are local time, and -1 lets mktime work out whether daylight saving applied.
    fields.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&fields));
}

// minizip's own stdio functions over a stream that only a regular file gives.
voidpf ZCALLBACK openRegularZip(voidpf, const void* path, int mode) {
    // Modes other than plain reading are refused, since the stream is opened for reading.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        return nullptr;
    }
    return platform::openRegularFile(static_cast<const char*>(path));
}

}  // namespace

KResourceArchiveZip::KResourceArchiveZip() : KResourceArchive(instances) {
}

void KResourceArchiveZip::close() {
    zip.reset();
    password.clear();
    entries.clear();
    firstByName.clear();
}

int32_t KResourceArchiveZip::openArchive(const char* path, int32_t, const char* passwordText) {
    close();
    zlib_filefunc64_def files{};
    fill_fopen64_filefunc(&files);
    // Only the opening is replaced, after the table is filled; the other stdio functions work on
    // the FILE it returns.
    files.zopen64_file = openRegularZip;
    zip.reset(path != nullptr ? unzOpen2_64(path, &files) : nullptr);
    if (!zip) {
        return kCannotOpen;
    }
    // Without a password the text stays empty, as close left it.
    if (passwordText != nullptr) {
        password = passwordText;
    }
    unz_global_info global{};
    // This count is only logged; the entries come from the walk in readEntries, which may stop
    // earlier.
    const int32_t declared =
            unzGetGlobalInfo(zip.get(), &global) == UNZ_OK ? static_cast<int32_t>(global.number_entry) : 0;
    KEngineLog::log("Resource: added archive '%s' with %d %s", path, declared, declared == 1 ? "entry" : "entries");
    readEntries();
    return kOk;
}

void KResourceArchiveZip::readEntries() {
    if (unzGoToFirstFile(zip.get()) != UNZ_OK) {
        return;
    }
    std::vector<char> name(kNameBufferSize);
    do {
        Entry entry;
        if (unzGetCurrentFileInfo(zip.get(), &entry.info, name.data(), name.size() - 1, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            break;
        }
        // A name of 65535 bytes fills all the space offered to minizip, which then adds no
        // terminator; the byte held back supplies it.
        name.back() = '\0';
        entry.name.assign(name.data(),
                          strnlen(name.data(), std::min<size_t>(entry.info.size_filename, name.size() - 1)));
        // Zip has no separate folder type here: a trailing '/' in the name marks one.
        entry.isFolder = !entry.name.empty() && entry.name.back() == '/';
        if (unzGetFilePos(zip.get(), &entry.position) != UNZ_OK) {
            break;
        }
        // Must come before push_back, while the list's size is still this entry's index.
        // try_emplace keeps the first of several equal names.
        firstByName.try_emplace(foldAsciiCase(entry.name), entries.size());
        entries.push_back(std::move(entry));
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
}

const KResourceArchiveZip::Entry* KResourceArchiveZip::find(std::string_view path) const {
    const auto found = firstByName.find(foldAsciiCase(path));
    return found == firstByName.end() ? nullptr : &entries[found->second];
}

std::unique_ptr<uint8_t[]> KResourceArchiveZip::inflate(const Entry& entry) {
    const uint64_t size = entry.info.uncompressed_size;
    // Checked before any memory is taken, so a few bytes cannot claim a huge array.
    if (size > entry.info.compressed_size * kMaxInflateRatio + kInflateSlack) {
        return nullptr;
    }
    // unzGoToFilePos takes a pointer to non-const, so it gets a copy of the recorded position.
    unz_file_pos position = entry.position;
    if (unzGoToFilePos(zip.get(), &position) != UNZ_OK) {
        return nullptr;
    }
    // Debian's minizip is built without deciphering, so enciphered entries are read raw.
    if ((entry.info.flag & 1) != 0) {
        // Bit 0 of the flags marks an enciphered entry. It branches off before unzOpenCurrentFile,
        // so there is nothing to close on this path.
        return archive::readEncryptedEntry(zip.get(), entry.info, password);
    }
    if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> bytes(archive::allocateEntry(size));
    uint64_t done = 0;
    // When no array could be had, the loop is skipped but the entry opened above is still closed
    // below.
    while (bytes && done < size) {
        // The remaining size fits an unsigned because allocateEntry gives no array above 512 MiB.
        const int count = unzReadCurrentFile(zip.get(), bytes.get() + done, static_cast<unsigned>(size - done));
        // Zero means the data ended early and a negative count is an error; both leave done below
        // size, which fails the call.
        if (count <= 0) {
            break;
        }
        done += static_cast<uint64_t>(count);
    }
    // The closing status reports a CRC mismatch once every byte was read.
    const int closed = unzCloseCurrentFile(zip.get());
    if (!bytes || done < size || closed != UNZ_OK) {
        return nullptr;
    }
    return bytes;
}

bool KResourceArchiveZip::enumerateFolder(std::string_view prefix, FolderCallback callback, void* userData) {
    return archive::reportEntriesBelow(entries, prefix, callback, userData);
}

bool KResourceArchiveZip::getFileInfo(std::string_view path, KResourceInfo& info) {
    const Entry* const entry = find(path);
    if (entry == nullptr) {
        return false;
    }
    info.isFolder = false;
    info.inArchive = true;
    // The conversion runs on the first request for an entry, and the result is kept there for
    // later ones.
    if (!entry->modificationTime) {
        entry->modificationTime = dosTimeToSeconds(entry->info.dosDate);
    }
    info.modificationTime = *entry->modificationTime;
    info.size = static_cast<uint32_t>(entry->info.uncompressed_size);
    return true;
}

KResourceFile* KResourceArchiveZip::openFile(std::string_view path) {
    const Entry* const entry = find(path);
    if (entry == nullptr || entry->isFolder) {
        return nullptr;
    }
    // The whole entry is inflated now, so the file object receives finished bytes and no zip
    // handle.
    std::unique_ptr<uint8_t[]> bytes = inflate(*entry);
    if (!bytes) {
        return nullptr;
    }
    return new KResourceFileZip(std::move(bytes), static_cast<uint32_t>(entry->info.uncompressed_size));
}

bool KResourceArchiveZip::loadFile(std::string_view path, uint8_t*& data, uint32_t& size) {
    const Entry* const entry = find(path);
    if (entry == nullptr || entry->isFolder) {
        return false;
    }
    std::unique_ptr<uint8_t[]> bytes = inflate(*entry);
    if (!bytes) {
        return false;
    }
    // Set only after the whole entry was read and checked, so a failure leaves data and size as
    // the caller had them. The array now belongs to the caller.
    data = bytes.release();
    size = static_cast<uint32_t>(entry->info.uncompressed_size);
    return true;
}
