/*
 * Turns image files or encoded bytes into uploaded pictures and keeps the drawing options that go
 * with them. The file loads read their bytes and pass them to the memory loads, which meet in
 * loadEncoded: it empties the picture, decodes into keptImage and keptMask, and uploadKept hands
 * those to the back end's uploadPixels. A decode-only load stops before the upload, and a later
 * upload-only call picks up the kept images. Releasing the textures drops the kept images too.
 */
#include "engine/render/KGraphicBase.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineImage.h"
#include "engine/render/KBlendFactor.h"
#include "engine/render/KGraphicModes.h"

namespace {

// The bytes of a file, freed when they go.
struct FileBytes {
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;

    // On failure data stays empty; on success it owns the array, so the loaders can return early
    // without freeing anything.
    bool load(const char* fileName) {
        uint8_t* bytes = nullptr;
        if (fileName == nullptr || !KEngineFiles::loadFile(fileName, bytes, size)) {
            return false;
        }
        data.reset(bytes);
        return true;
    }
};

bool isLoadMode(int32_t mode) {
    return mode == KLoadMode::decodeAndUpload || mode == KLoadMode::decodeOnly || mode == KLoadMode::uploadKept;
}

// Written so that NaN fails the first comparison and becomes 0.
float clampUnit(float value) {
    return value > 0 ? (value < 1 ? value : 1.0f) : 0.0f;
}

}  // namespace

bool KGraphicBase::decodeInto(const Encoded& file, KImageBuffer& image) {
    // The decoder's size is 32 bits wide; without this test the cast below would turn 4294967296
    // bytes into 0.
    if (file.bytes == nullptr || file.size > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    return image.decode(KEngineImage::getFormatFromExtension(file.fileName != nullptr ? file.fileName : ""), file.bytes,
                        static_cast<uint32_t>(file.size));
}

void KGraphicBase::setBlendMode(int32_t mode) {
    if (const std::optional<KBlendFactors> factors = getBlendModeFactors(mode)) {
        useBlendFactors(*factors);
    }
}

void KGraphicBase::setBlendFactors(int32_t source, int32_t destination) {
    useBlendFactors(getBlendFactorsFromCodes(source, destination));
}

void KGraphicBase::setTransparentColor(bool enabled, int32_t c1, int32_t c2, int32_t c3) {
    transparentEnabled = enabled;
    transparentKey = enabled ? makeTransparentKey(c1, c2, c3) : 0;
}

// Goes by the flag and not by the key, because 0 is also the valid key of the colour 0, 0, 0.
std::optional<uint32_t> KGraphicBase::activeKey() const {
    return transparentEnabled ? std::optional<uint32_t>(transparentKey) : std::nullopt;
}

void KGraphicBase::setBinaryAlpha(bool value) {
    binaryAlpha = value;
}

void KGraphicBase::setTint(float r, float g, float b, float a) {
    tint = {clampUnit(r), clampUnit(g), clampUnit(b), clampUnit(a)};
    // Tested after clamping, so a component of 1.5 counts as 1 and leaves the picture untinted.
    tinted = std::any_of(tint.begin(), tint.end(), [](float value) { return value < 1; });
}

KSliceTable KGraphicBase::getTerminatedSlices() const {
    KSliceTable layout = slices;
    // A full table has no place for a terminator; its end is then the table's own size.
    if (sliceCount < KTextureSlice::maxSlices) {
        layout[static_cast<size_t>(sliceCount)] = KTextureSlice{};
    }
    return layout;
}

bool KGraphicBase::loadFromFile(const char* fileName, bool newHiQuality, bool newUseAlpha, bool useSlices, int32_t mode,
                                const KTextureSlice* table) {
    // Nothing is read in this mode, so the file name may be null.
    if (mode == KLoadMode::uploadKept) {
        return loadFromMemory(fileName, nullptr, 0, newHiQuality, newUseAlpha, useSlices, mode, table);
    }
    if (!isLoadMode(mode)) {
        return false;
    }
    FileBytes bytes;
    if (!bytes.load(fileName) ||
        !loadFromMemory(fileName, bytes.data.get(), bytes.size, newHiQuality, newUseAlpha, useSlices, mode, table)) {
        return false;
    }
    // Must follow the load, because clearForDecode calls forgetEarlierSources on the way and would
    // wipe names noted sooner.
    rememberFiles(fileName, nullptr);
    return true;
}

bool KGraphicBase::loadFromFileWithMask(const char* fileName, const char* maskFileName, bool newHiQuality,
                                        bool useSlices, int32_t mode, const KTextureSlice* table) {
    if (mode == KLoadMode::uploadKept) {
        return loadFromMemoryWithMask(fileName, nullptr, 0, maskFileName, nullptr, 0, newHiQuality, useSlices, mode,
                                      table);
    }
    // Both names are checked before either file is read.
    if (!isLoadMode(mode) || fileName == nullptr || maskFileName == nullptr) {
        return false;
    }
    FileBytes bytes;
    FileBytes maskBytes;
    // Both files are in memory before the load starts to empty the picture, so an unreadable mask
    // costs nothing.
    if (!bytes.load(fileName) || !maskBytes.load(maskFileName) ||
        !loadFromMemoryWithMask(fileName, bytes.data.get(), bytes.size, maskFileName, maskBytes.data.get(),
                                maskBytes.size, newHiQuality, useSlices, mode, table)) {
        return false;
    }
    rememberFiles(fileName, maskFileName);
    return true;
}

void KGraphicBase::clearForDecode() {
    releaseTextures();
    forgetEarlierSources();
}

bool KGraphicBase::loadFromMemory(const char* fileName, const uint8_t* bytes, size_t size, bool newHiQuality,
                                  bool newUseAlpha, bool useSlices, int32_t mode, const KTextureSlice* table) {
    return loadEncoded({fileName, bytes, size}, nullptr, newHiQuality, newUseAlpha, useSlices, mode, table);
}

bool KGraphicBase::loadFromMemoryWithMask(const char* fileName, const uint8_t* bytes, size_t size,
                                          const char* maskFileName, const uint8_t* maskBytes, size_t maskSize,
                                          bool newHiQuality, bool useSlices, int32_t mode, const KTextureSlice* table) {
    const Encoded mask{maskFileName, maskBytes, maskSize};
    // A mask implies alpha, so useAlpha is passed as true.
    return loadEncoded({fileName, bytes, size}, &mask, newHiQuality, true, useSlices, mode, table);
}

bool KGraphicBase::loadEncoded(const Encoded& picture, const Encoded* mask, bool newHiQuality, bool newUseAlpha,
                               bool useSlices, int32_t mode, const KTextureSlice* table) {
    if (!isLoadMode(mode)) {
        return false;
    }
    // An upload-only call skips this block, so the quality and alpha arguments of the decoding
    // call stay in force and its own are ignored.
    if (mode != KLoadMode::uploadKept) {
        clearForDecode();
        KImageBuffer decoded;
        if (!decodeInto(picture, decoded)) {
            return false;
        }
        KImageBuffer decodedMask;
        if (mask != nullptr && !decodeInto(*mask, decodedMask)) {
            // These pixels have not reached keptImage yet, so freeKeptImages would not release
            // them.
            decoded.freePixels();
            return false;
        }
        // From here freeKeptImages is what releases the pixels. Without a mask keptMask is left
        // without pixels, which uploadKept reads as no mask.
        keptImage = decoded;
        keptMask = decodedMask;
        // Set at decoding, so the size is already known after a decode-only load.
        width = static_cast<float>(decoded.width);
        height = static_cast<float>(decoded.height);
        hiQuality = newHiQuality;
        useAlpha = newUseAlpha;
    }
    if (mode == KLoadMode::decodeOnly) {
        return true;
    }
    return uploadKept(useSlices, table);
}

// Each decode serves one upload: the kept images are freed on success and on failure, and a second
// upload-only call returns false.
bool KGraphicBase::uploadKept(bool useSlices, const KTextureSlice* table) {
    if (keptImage.pixels == nullptr || !waitForDevice()) {
        freeKeptImages();
        return false;
    }
    // Alpha needs a source: the image's own channel, a mask or the transparent colour. This has to
    // be settled before uploadPixels runs.
    if (!keptImage.hasAlpha && keptMask.pixels == nullptr && !transparentEnabled) {
        useAlpha = false;
    }
    const bool uploaded = uploadPixels(keptImage.pixels, keptMask.pixels != nullptr ? &keptMask : nullptr,
                                       keptImage.width, keptImage.height, useSlices, table);
    freeKeptImages();
    if (!uploaded) {
        // Resets the counts and removes textures that a partly finished upload may have made.
        releaseTextures();
    }
    return uploaded;
}

void KGraphicBase::freeKeptImages() {
    keptImage.freePixels();
    keptImage.clear();
    keptMask.freePixels();
    keptMask.clear();
}

// Also discards an image waiting for its upload, so calling this between the decode-only and the
// upload-only load makes the latter fail. With sliceCount at 0, isSliced turns false and the old
// records in slices no longer count.
void KGraphicBase::releaseTextures() {
    releaseDeviceTextures();
    textureCount = 0;
    sliceCount = 0;
    freeKeptImages();
}
