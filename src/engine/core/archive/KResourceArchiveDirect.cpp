/*
 * Serves resources straight from the file system, with findForReading turning the requested path
 * into the name of an existing file or folder. getFileInfo needs only the status that search
 * returns, while openFile and loadFile go through openRegularFile, which gives an empty stream
 * when the search or the opening fails. No state is kept between calls.
 */
#include "engine/core/archive/KResourceArchiveDirect.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include "engine/core/archive/ArchiveSupport.h"
#include "engine/core/archive/FolderPath.h"
#include "engine/core/archive/KResourceFileDirect.h"
#include "platform/system/RegularFile.h"

KObjectList KResourceArchiveDirect::instances;

namespace {

struct Closer {
    void operator()(FILE* file) const { std::fclose(file); }
};
using Stream = std::unique_ptr<FILE, Closer>;

// A stream on a regular file: Linux opens folders for reading too, Windows does not, and a named
// pipe would wait for a writer.
Stream openRegularFile(std::string_view path) {
    const std::optional<std::string> found = archive::findForReading(path);
    if (!found) {
        return nullptr;
    }
    return Stream(platform::openRegularFile(found->c_str()));
}

}  // namespace

KResourceArchiveDirect::KResourceArchiveDirect() : KResourceArchive(instances) {
}

int32_t KResourceArchiveDirect::openArchive(const char*, int32_t, const char*) {
    return kNoArchive;
}

bool KResourceArchiveDirect::enumerateFolder(std::string_view, FolderCallback, void*) {
    return true;
}

bool KResourceArchiveDirect::getFileInfo(std::string_view path, KResourceInfo& info) {
    struct stat status {};
    if (!archive::findForReading(path, status)) {
        return false;
    }
    info.isFolder = S_ISDIR(status.st_mode);
    info.inArchive = false;
    info.modificationTime = status.st_mtime;
    // Sizes of 4 GiB and more are reported as 4294967295 instead of wrapping to a small number.
    info.size = static_cast<uint32_t>(
            std::min<uint64_t>(static_cast<uint64_t>(status.st_size), std::numeric_limits<uint32_t>::max()));
    return true;
}

KResourceFile* KResourceArchiveDirect::openFile(std::string_view path) {
    Stream stream = openRegularFile(path);
    if (!stream) {
        return nullptr;
    }
    // After release() the Stream no longer closes the file; the new object has the only pointer to
    // it.
    return new KResourceFileDirect(stream.release());
}

bool KResourceArchiveDirect::loadFile(std::string_view path, uint8_t*& data, uint32_t& size) {
    const Stream stream = openRegularFile(path);
    if (!stream || fseeko(stream.get(), 0, SEEK_END) != 0) {
        return false;
    }
    const off_t length = ftello(stream.get());
    // ftello answers -1 on failure, which must be caught before the length is cast to an unsigned
    // type.
    if (length < 0 || fseeko(stream.get(), 0, SEEK_SET) != 0) {
        return false;
    }
    // allocateEntry refuses anything over 512 MiB, which also keeps the 32-bit cast of the length
    // below exact.
    std::unique_ptr<uint8_t[]> bytes(archive::allocateEntry(static_cast<uint64_t>(length)));
    if (!bytes) {
        return false;
    }
    // A file that shrank after it was measured comes up short and fails here, with data and size
    // still untouched.
    if (std::fread(bytes.get(), 1, static_cast<size_t>(length), stream.get()) != static_cast<size_t>(length)) {
        return false;
    }
    data = bytes.release();
    size = static_cast<uint32_t>(length);
    return true;
}
