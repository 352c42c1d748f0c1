#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/KImageBuffer.h"
#include "engine/render/KBlendFactor.h"
#include "engine/render/KGraphic.h"

// What the pictures of the OpenGL and Direct3D back ends share: the load options, reading and
// decoding the files, keeping the decoded image for a later upload, the tint, the slice layout, and
// the blits that only pick between the sliced and the unsliced way of drawing. The back end makes
// and releases the textures, draws, and decides what the picture remembers of its sources (the
// hooks below). Main thread only.
class KGraphicBase : public KGraphic {
public:
    void setTransparentColor(bool enabled, int32_t c1, int32_t c2, int32_t c3) override;
    void setBinaryAlpha(bool binaryAlpha) override;
    void setBlendMode(int32_t mode) override;
    void setBlendFactors(int32_t source, int32_t destination) override;
    // A file that cannot be read, or a missing name (the mask's too), fails before anything changes.
    bool loadFromFile(const char* fileName, bool hiQuality, bool useAlpha, bool useSlices, int32_t mode,
                      const KTextureSlice* slices) override;
    bool loadFromMemory(const char* fileName, const uint8_t* bytes, size_t size, bool hiQuality, bool useAlpha,
                        bool useSlices, int32_t mode, const KTextureSlice* slices) override;
    bool loadFromFileWithMask(const char* fileName, const char* maskFileName, bool hiQuality, bool useSlices,
                              int32_t mode, const KTextureSlice* slices) override;
    // A mask of another size than the picture gives alpha 0 wherever it has no pixel.
    bool loadFromMemoryWithMask(const char* fileName, const uint8_t* bytes, size_t size, const char* maskFileName,
                                const uint8_t* maskBytes, size_t maskSize, bool hiQuality, bool useSlices, int32_t mode,
                                const KTextureSlice* slices) override;
    // Releases the back end's textures and render target (releaseDeviceTextures), forgets the slice
    // layout and frees the kept images.
    void releaseTextures() override;
    float getWidth() const override { return width; }
    float getHeight() const override { return height; }
    void setTint(float r, float g, float b, float a) override;
    bool isSliced() const override { return sliceCount != 0; }

    // The sliced blits draw every slice the source touches (drawSliced); the others draw the slices
    // so too on a sliced picture, else the first texture.
    void drawOpaque(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                    bool flipY) override;
    void drawOpaqueF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void drawBlended(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                     bool flipY) override;
    void drawBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void drawOpaqueTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, float angle,
                               float zoom, bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawOpaqueTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                                bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, float angle,
                                float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                float centreDy) override;
    void drawBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                 float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                 float centreDy) override;
    void drawOpaqueTransformedSliced(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, float angle,
                                     float zoom, bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawBlendedTransformedSliced(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, float angle,
                                      float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                      float centreDy) override;
    void drawOpaqueTransformedFSliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                      float zoom, bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawBlendedTransformedFSliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                       float centreDy) override;

    bool isTinted() const { return tinted; }
    // r, g, b, a.
    const std::array<float, 4>& getTint() const { return tint; }
    int32_t getTextureCount() const { return textureCount; }
    int32_t getSliceCount() const { return sliceCount; }

protected:
    explicit KGraphicBase(KObjectList& list) : KGraphic(list) {}

    // Called with the textures released, before a decode replaces the picture: forgets what the
    // picture was made from before (and, where the back end remembers it, that it was a target).
    virtual void forgetEarlierSources() = 0;
    // True when textures can be made now. A back end whose device can be lost waits for it here;
    // false fails the upload (the kept images are freed).
    virtual bool waitForDevice() const { return true; }
    // After a file load that succeeded (mode 0 or 1): the files it came from (maskFileName null
    // without a mask), for a back end that loads them again when its device loses the textures.
    virtual void rememberFiles(const char* /*fileName*/, const char* /*maskFileName*/) {}
    // Makes the textures from picture words, sliced by the table (null: the built-in layouts) or
    // not, with the mask's green channel as alpha where there is a mask. False when no texture
    // results.
    virtual bool uploadPixels(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth,
                              int32_t pictureHeight, bool useSlices, const KTextureSlice* table) = 0;
    // The factors of setBlendMode and setBlendFactors in the device's terms.
    virtual void useBlendFactors(const KBlendFactors& factors) = 0;
    // Deletes the back end's textures and render target; releaseTextures does the rest.
    virtual void releaseDeviceTextures() = 0;
    // The blits on an unsliced picture, from its first texture. The transformed one is called only
    // with a zoom above 0 (and, blended, an alpha above 0).
    virtual void drawUnsliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                              bool flipY) = 0;
    virtual void drawUnslicedTransformed(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                         float angle, float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                         float centreDy) = 0;
    // The general blit over every slice the source touches; nothing when the picture is not sliced.
    virtual void drawSliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                            float zoom, float alpha, bool flipX, bool flipY, float centreDx, float centreDy) = 0;

    // The transparent colour's key word while it is on.
    std::optional<uint32_t> activeKey() const;
    // The slice layout in use, ended by a terminator where the table has room: the table to make
    // the textures again with.
    KSliceTable getTerminatedSlices() const;
    void freeKeptImages();

    bool transparentEnabled = false;
    uint32_t transparentKey = 0;
    bool binaryAlpha = false;
    // The image (and mask) decoded by a mode-1 load, kept for the mode-2 upload.
    KImageBuffer keptImage;
    KImageBuffer keptMask;
    float width = 0;
    float height = 0;
    bool hiQuality = false;
    bool useAlpha = false;
    bool tinted = false;
    std::array<float, 4> tint{1, 1, 1, 1};
    int32_t textureCount = 0;
    int32_t sliceCount = 0;
    KSliceTable slices{};

private:
    // Encoded image bytes and the name whose extension chooses the decoder.
    struct Encoded {
        const char* fileName;
        const uint8_t* bytes;
        size_t size;
    };

    // False for no bytes, or more than a decoder takes.
    static bool decodeInto(const Encoded& file, KImageBuffer& image);
    // The memory loads, the mask's green channel becoming the alpha where there is a mask.
    bool loadEncoded(const Encoded& picture, const Encoded* mask, bool hiQuality, bool useAlpha, bool useSlices,
                     int32_t mode, const KTextureSlice* table);
    // Empties the picture for a decode: releases the textures and forgets the earlier sources.
    void clearForDecode();
    // Uploads the kept image (and mask), then frees them; on a failed upload the picture is empty.
    bool uploadKept(bool useSlices, const KTextureSlice* table);
    void drawPlain(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                   bool flipY);
    void drawTransformed(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                         float zoom, float alpha, bool flipX, bool flipY, float centreDx, float centreDy);
};
