/*
 * Keeps an image's file bytes, program pixels and engine picture in step, and computes cel
 * rectangles from its grid. Changes to pixels are merely marked; GetGraphic does the pending work,
 * uploading the pixel array or the picture decoded earlier from the file bytes. The engine picture
 * may go on reading the array of its last upload, so DropPixels parks that array and
 * PictureReplaced frees it once a newer picture is in place. A successful upload with purge on
 * ends in PurgeBits, which releases the program's side.
 */
#include "framework/ui/graphics/LarkImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/image/KImagePixels.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KGraphicModes.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"

namespace Lark {

namespace {

// Cel positions are products of two ints: saturated instead of wrapped.
int32_t Multiply(int32_t a, int32_t b) {
    return TruncateToInt(static_cast<double>(a) * static_cast<double>(b));
}

}  // namespace

void LarkImage::FileBytes::Reset() {
    data.reset();
    size = 0;
}

// The size is set together with the data, so a copy of empty bytes is itself empty. IsEmpty goes
// by the pointer, not the size.
LarkImage::FileBytes LarkImage::FileBytes::Copy() const {
    FileBytes copy;
    if (data != nullptr) {
        copy.data = std::make_unique<uint8_t[]>(size);
        std::memcpy(copy.data.get(), data.get(), size);
        copy.size = size;
    }
    return copy;
}

LarkImage::LarkImage() : graphic(KEngineRender::createGraphic()) {
}

LarkImage::LarkImage(std::string missingName) : standsInFor(std::move(missingName)) {
}

LarkImage::LarkImage(const LarkImage& other) : LarkImage(other.GetContents(), other.standsInFor) {
}

LarkImage::LarkImage(const LarkImage& contents, std::string missingName)
    : filePath(contents.filePath),
      alphaPath(contents.alphaPath),
      width(contents.width),
      height(contents.height),
      rows(contents.rows),
      cols(contents.cols),
      colorBytes(contents.colorBytes.Copy()),
      alphaBytes(contents.alphaBytes.Copy()),
      pointFilter(contents.pointFilter),
      pixelsChanged(contents.pixelsChanged),
      purge(contents.purge),
      graphic(KEngineRender::createGraphic()),
      wrapMode(contents.wrapMode),
      standsInFor(std::move(missingName)) {
    if (contents.pixels != nullptr) {
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        pixels = std::make_unique<uint32_t[]>(count);
        std::copy_n(contents.pixels.get(), count, pixels.get());
    }
    // File bytes are preferred and merely decoded here; without them the copied pixels are
    // uploaded at once. If both exist, graphicReady is still false, so the first GetGraphic
    // uploads the pixels over the decoded file.
    loadedFromData = CreateGraphicFromData(KLoadMode::decodeOnly);
    if (loadedFromData || UploadBits()) {
        if (graphic != nullptr) {
            graphic->setFiltering(true);
        }
        ReadSizeFromGraphic();
    }
    animInfo = contents.animInfo;
    if (graphic != nullptr) {
        graphic->setTextureWrap(wrapMode);
    }
}

// Rendering is ended while the engine picture still exists, and the global is cleared so that it
// does not point to a dead image. Members are destroyed in reverse order of declaration, which
// would free parkedPixels before graphic; resetting graphic by hand puts it first.
LarkImage::~LarkImage() {
    if (gCurrentTargetImage == this) {
        if (graphic != nullptr) {
            graphic->endRenderToTarget();
        }
        gCurrentTargetImage = nullptr;
    }
    // The picture goes before any array it may still refer to.
    graphic.reset();
}

void LarkImage::ReadSizeFromGraphic() {
    if (graphic != nullptr) {
        width = TruncateToInt(graphic->getWidth());
        height = TruncateToInt(graphic->getHeight());
    }
}

// The address is compared to see whether the engine picture may still read this array. A parked
// array stays allocated, so a new pixel array cannot get the same address and be mistaken for it.
void LarkImage::DropPixels() {
    if (pixels != nullptr && pixels.get() == uploadedPixels) {
        parkedPixels = std::move(pixels);
    }
    pixels.reset();
}

// To be called after the engine has accepted the new picture, since until then the old one may
// need the parked array. Null means that the picture came from file bytes and refers to no program
// array.
void LarkImage::PictureReplaced(const uint32_t* uploaded) {
    uploadedPixels = uploaded;
    if (parkedPixels != nullptr && parkedPixels.get() != uploaded) {
        parkedPixels.reset();
    }
}

void LarkImage::Create(int32_t newWidth, int32_t newHeight) {
    DropPixels();
    if (imagePixelCount(newWidth, newHeight) < 0) {
        newWidth = 0;
        newHeight = 0;
    }
    width = newWidth;
    height = newHeight;
    pixelsChanged = true;
}

void LarkImage::Clear() {
    // GetBits comes first because it may take the size from a decoded file; the array filled below
    // then matches width and height. Allocation is left for an image with nothing to decode.
    if (GetBits() == nullptr) {
        pixels = allocateImagePixels(width, height);
    }
    if (pixels != nullptr) {
        std::fill_n(pixels.get(), static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    }
    pixelsChanged = true;
}

KGraphic* LarkImage::GetGraphic() {
    // The changed mark is cleared even if the upload fails, but graphicReady then stays false, so
    // the next call tries again as long as there are pixels.
    if (pixelsChanged || (!graphicReady && pixels != nullptr)) {
        graphicReady = UploadBits();
        pixelsChanged = false;
    }
    if (loadedFromData && !graphicReady) {
        graphicReady = CreateGraphicFromData(KLoadMode::uploadKept);
    }
    return graphic.get();
}

int32_t LarkImage::GetCelWidth() const {
    // The division drops the remainder: 3 columns in a width of 100 give cels of 33, and the last
    // pixel column belongs to none.
    return cols == 0 ? 0 : width / cols;
}

int32_t LarkImage::GetCelHeight() const {
    return rows == 0 ? 0 : height / rows;
}

Rect LarkImage::GetCelRect(int32_t column, int32_t row) const {
    const int32_t celWidth = GetCelWidth();
    const int32_t celHeight = GetCelHeight();
    return Rect{Multiply(column, celWidth), Multiply(row, celHeight), celWidth, celHeight};
}

Rect LarkImage::GetCelRectByIndex(int32_t cel) const {
    if (rows <= 0 || cols <= 0) {
        return Rect{};
    }
    // The count is formed in 64 bits because rows * cols may exceed an int. With 2 rows of 3
    // columns, index 10 wraps to 4, which is column 1 of row 1.
    const int64_t count = int64_t{rows} * cols;
    const auto wrapped = static_cast<int32_t>(cel % count);
    return GetCelRect(wrapped % cols, wrapped / cols);
}

int32_t LarkImage::GetAnimCel(int32_t time) const {
    return animInfo.GetCel(time);
}

Rect LarkImage::GetAnimCelRect(int32_t time) const {
    if (animInfo.frameCount <= 0 || rows <= 0 || cols <= 0) {
        return Rect{};
    }
    const int32_t cel = GetAnimCel(time);
    // The cel number is used directly as a row or a column, and the rectangle spans the full other
    // side. With 4 columns in a width of 256, cel 2 starts at x 128 and is 64 wide.
    if (cols < 2) {
        const int32_t celHeight = GetCelHeight();
        return Rect{0, Multiply(cel, celHeight), width, celHeight};
    }
    const int32_t celWidth = GetCelWidth();
    return Rect{Multiply(cel, celWidth), 0, celWidth, height};
}

void LarkImage::SetBits(const uint32_t* newPixels, int32_t newWidth, int32_t newHeight) {
    if (newPixels == nullptr || imagePixelCount(newWidth, newHeight) < 0) {
        Create(0, 0);
    } else if (newPixels != pixels.get()) {
        if (pixels == nullptr || newWidth != width || newHeight != height) {
            DropPixels();
            pixels = allocateImagePixels(newWidth, newHeight);
            // A failed allocation sets the size to 0 x 0, so no size is left claiming pixels that
            // do not exist.
            width = pixels != nullptr ? newWidth : 0;
            height = pixels != nullptr ? newHeight : 0;
        }
        if (pixels != nullptr) {
            std::copy_n(newPixels, static_cast<size_t>(width) * static_cast<size_t>(height), pixels.get());
        }
        pixelsChanged = true;
    }
    // The bytes describe the former picture, and CreateGraphicFromData could otherwise bring it
    // back.
    colorBytes.Reset();
    alphaBytes.Reset();
}

void LarkImage::SetWrapMode(int32_t mode) {
    if (mode < 0 || mode > 2) {
        return;
    }
    wrapMode = mode;
    if (graphic != nullptr) {
        graphic->setTextureWrap(mode);
    }
}

bool LarkImage::CreateGraphicFromData(int32_t mode) {
    if (graphic == nullptr) {
        return false;
    }
    bool loaded = false;
    if (!colorBytes.IsEmpty() && !filePath.empty()) {
        const std::string colorName = NarrowString(filePath);
        if (!alphaBytes.IsEmpty() && !alphaPath.empty()) {
            const std::string alphaName = NarrowString(alphaPath);
            loaded = graphic->loadFromMemoryWithMask(colorName.c_str(), colorBytes.data.get(), colorBytes.size,
                                                     alphaName.c_str(), alphaBytes.data.get(), alphaBytes.size, true,
                                                     true, mode, nullptr);
        } else {
            loaded = graphic->loadFromMemory(colorName.c_str(), colorBytes.data.get(), colorBytes.size, true, true,
                                             true, mode, nullptr);
        }
    } else if (!alphaBytes.IsEmpty() && !alphaPath.empty()) {
        const std::string alphaName = NarrowString(alphaPath);
        loaded = graphic->loadFromMemory(alphaName.c_str(), alphaBytes.data.get(), alphaBytes.size, true, false, true,
                                         mode, nullptr);
    } else {
        return false;
    }
    // Uploading the kept picture does not replace it; the decoding before it has already been
    // recorded.
    if (loaded && mode != KLoadMode::uploadKept) {
        PictureReplaced(nullptr);
    }
    // Decoding alone must not purge: the later upload comes through this method again and picks
    // its branch by the same file bytes.
    if (loaded && mode != KLoadMode::decodeOnly && purge) {
        PurgeBits();
    }
    return loaded;
}

bool LarkImage::UploadBits() {
    if (pixels == nullptr || graphic == nullptr) {
        return false;
    }
    if (!graphic->createFromPixels(pixels.get(), width, height, true, true, true, nullptr)) {
        return false;
    }
    // Recorded before the purge, so that DropPixels recognises the array as the uploaded one and
    // parks it instead of freeing it.
    PictureReplaced(pixels.get());
    graphicReady = true;
    if (purge) {
        PurgeBits();
    }
    return true;
}

void LarkImage::PurgeBits() {
    DropPixels();
    colorBytes.Reset();
    alphaBytes.Reset();
    // Purging happens once. Pixels set afterwards stay in memory until SetPurgeBits turns it on
    // again.
    purge = false;
}

}  // namespace Lark
