/*
 * Finds and reads image files and turns them into pixels. Load stores the colour file's bytes,
 * looks for a separate alpha file if asked, and has the engine decode both to learn the size,
 * leaving the upload to GetGraphic. GetBits takes another route: it decodes into program memory
 * through Decode, from the kept bytes or by reading the stored path again, and merges the alpha
 * file into the colour pixels.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KGraphicModes.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

namespace {

// The extensions tried after a path that names no file, and for separate alpha files, in order.
constexpr std::array<std::string_view, 3> kExtensions = {".webp", ".jpg", ".png"};

}  // namespace

// bytes is replaced on success and left untouched on failure, so Load can try several names with
// one object. It takes over the array from loadFile and later frees it with delete[].
bool LarkImage::ReadFile(const std::string& path, FileBytes& bytes) {
    if (path.empty()) {
        return false;
    }
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!KEngineFiles::loadFile(path, data, size)) {
        return false;
    }
    bytes.data.reset(data);
    bytes.size = size;
    return true;
}

bool LarkImage::LoadNarrow(const std::string& path, bool loadAlpha) {
    return Load(WidenString(path), loadAlpha);
}

bool LarkImage::Load(const std::u16string& path, bool loadAlpha) {
    const std::string narrowPath = NarrowString(path);
    if (narrowPath.empty()) {
        return false;
    }
    FileBytes bytes;
    std::string loadedPath = narrowPath;
    if (!ReadFile(loadedPath, bytes)) {
        // Extensions are appended, not exchanged: a missing "logo" is tried as "logo.webp", a
        // missing "logo.png" as "logo.png.webp". The lambda leaves the name that worked in
        // loadedPath.
        const auto found = std::find_if(kExtensions.begin(), kExtensions.end(), [&](std::string_view extension) {
            loadedPath = narrowPath + std::string(extension);
            return ReadFile(loadedPath, bytes);
        });
        if (found == kExtensions.end()) {
            return false;
        }
    }
    colorBytes = std::move(bytes);
    // The path actually read is stored, since Decode picks the format by its extension and may
    // have to read the file again.
    filePath = WidenString(loadedPath);
    if (loadAlpha) {
        LoadAlpha(filePath);
    }
    loadedFromData = CreateGraphicFromData(KLoadMode::decodeOnly);
    if (loadedFromData) {
        // graphic needs no test here, because CreateGraphicFromData fails without one.
        graphic->setFiltering(true);
        ReadSizeFromGraphic();
    }
    return loadedFromData;
}

void LarkImage::LoadAlphaNarrow(const std::string& path) {
    LoadAlpha(WidenString(path));
}

void LarkImage::LoadAlpha(const std::u16string& colorPath) {
    alphaBytes.Reset();
    const std::string folder = NarrowString(PathFolder(colorPath, true));
    const std::string name = NarrowString(PathFileName(colorPath, true));
    if (name.empty()) {
        return;
    }
    // The underscore directly follows folder, which must therefore bring its own separator. For
    // "ui/logo.png" the search runs through "ui/_logo.webp", "ui/_logo.jpg" and "ui/_logo.png"
    // before "ui/logo_.webp", and stops at the first file that can be read.
    for (const std::string& stem : {folder + "_" + name, folder + name + "_"}) {
        for (const std::string_view extension : kExtensions) {
            const std::string candidate = stem + std::string(extension);
            if (ReadFile(candidate, alphaBytes)) {
                alphaPath = WidenString(candidate);
                return;
            }
        }
    }
}

std::unique_ptr<uint32_t[]> LarkImage::Decode(FileBytes& bytes, bool freeAlways, const std::u16string& path,
                                              int32_t& decodedWidth, int32_t& decodedHeight) {
    const std::string narrowPath = NarrowString(path);
    const bool fromBytes = !bytes.IsEmpty();
    FileBytes read;
    if (!fromBytes && !ReadFile(narrowPath, read)) {
        return nullptr;
    }
    const FileBytes& source = fromBytes ? bytes : read;
    KImageBufferHolder decoded;
    const bool ok = decoded.image.decode(KEngineImage::getFormatFromExtension(narrowPath.c_str()), source.data.get(),
                                         source.size);
    // Kept bytes are released once decoded, as the pixels now stand for them. After a failure they
    // go if freeAlways is set, as for the colour file; alpha bytes then stay.
    if (fromBytes && (ok || freeAlways)) {
        bytes.Reset();
    }
    if (!ok || decoded.image.pixels == nullptr) {
        return nullptr;
    }
    decodedWidth = decoded.image.width;
    decodedHeight = decoded.image.height;
    // out owns the array from here on, so the holder's image has to forget it before going out of
    // scope.
    std::unique_ptr<uint32_t[]> out(decoded.image.pixels);
    decoded.image.clear();
    return out;
}

uint32_t* LarkImage::GetBits() {
    if (pixels == nullptr) {
        int32_t colorWidth = 0;
        int32_t colorHeight = 0;
        int32_t maskWidth = 0;
        int32_t maskHeight = 0;
        std::unique_ptr<uint32_t[]> color = Decode(colorBytes, true, filePath, colorWidth, colorHeight);
        std::unique_ptr<uint32_t[]> mask = Decode(alphaBytes, false, alphaPath, maskWidth, maskHeight);
        if (color != nullptr) {
            // The decoded file decides the size, so the pixels always hold width x height words.
            width = colorWidth;
            height = colorHeight;
            const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
            // A mask of another size is ignored and the colour file's own alpha stays. Otherwise
            // the mask's low byte becomes the alpha: mask 0xFF808080 over colour 0xFF102030 gives
            // 0x80102030.
            if (mask != nullptr && maskWidth == colorWidth && maskHeight == colorHeight) {
                for (size_t i = 0; i < count; ++i) {
                    color[i] = (mask[i] & 0xFFu) << 24 | (color[i] & 0x00FFFFFFu);
                }
            }
            pixels = std::move(color);
        } else if (mask != nullptr) {
            width = maskWidth;
            height = maskHeight;
            const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
            for (size_t i = 0; i < count; ++i) {
                mask[i] = (mask[i] & 0xFFu) << 24 | 0x00FFFFFFu;
            }
            pixels = std::move(mask);
        }
        pixelsChanged = true;
    }
    if (pixels == nullptr) {
        return nullptr;
    }
    // The caller now holds a pointer into the array, and a purge after the next upload would take
    // it away from the image.
    purge = false;
    return pixels.get();
}

}  // namespace Lark
