#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/KGraphic.h"
#include "support/CallLog.h"

// A picture without a device. Every call, queries included, is recorded in `calls` with its
// arguments. It keeps the size that loads, createFromPixels, createRenderTarget and copyBackBuffer
// give it, and answers the queries from the fields below, which tests may set.
class RecordingGraphic : public KGraphic {
public:
    // Every live recording picture, oldest first.
    static KObjectList list;
    static std::vector<RecordingGraphic*> live();

    RecordingGraphic();

    // While one lives, a load from memory whose bytes decode as the type the file name says gives
    // the picture their own size, as a real picture would: for code that checks against the size
    // of real files.
    class RealSizes {
    public:
        RealSizes();
        ~RealSizes();
        RealSizes(const RealSizes&) = delete;
        RealSizes& operator=(const RealSizes&) = delete;

    private:
        bool previous;
    };

    // While one lives, a load from memory whose bytes decode also keeps the decoded pixels (as
    // `pixels`, red in the low byte) and names the picture's log after the file, as RealSizes
    // sizes it; a picture made from pixels gets a log label of its own ("pixels 1", "pixels 2"
    // ...): for code that replays what was drawn with the pictures' own pixels.
    class RealPixels {
    public:
        RealPixels();
        ~RealPixels();
        RealPixels(const RealPixels&) = delete;
        RealPixels& operator=(const RealPixels&) = delete;

    private:
        RealSizes sizes;
        bool previous;
    };

    // While one lives, every picture keeps a copy of what its loads were given (in `kept`): the
    // bytes of a load from memory and of its mask, the pixels of createFromPixels, copied again
    // by updateFromPixels. For code that draws the recorded calls again on another back end.
    class KeptInputs {
    public:
        KeptInputs();
        ~KeptInputs();
        KeptInputs(const KeptInputs&) = delete;
        KeptInputs& operator=(const KeptInputs&) = delete;

    private:
        bool previous;
    };

    struct Inputs {
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> maskBytes;
        std::vector<uint32_t> pixels;
        int32_t pixelWidth = 0;
        int32_t pixelHeight = 0;
    };

    mutable CallLog calls{"graphic"};
    // The latest inputs, while KeptInputs lives.
    Inputs kept;

    // Loads (all loaders, createFromPixels and copyBackBuffer) fail and change nothing.
    bool failLoads = false;
    bool failRenderTargets = false;
    // The size a successful load of a file or of memory in mode 0 or 1 gives the picture (but see
    // RealSizes).
    float loadWidth = 64;
    float loadHeight = 64;

    float width = 0;
    float height = 0;
    float textureWidth = 1;
    float textureHeight = 1;
    // Set by every successful upload to its useSlices; releaseTextures clears it.
    bool sliced = false;
    bool renderTarget = false;
    // Answered once by isRenderTargetLost, which then clears it.
    bool renderTargetLost = false;
    // Kept by createFromPixels, or decoded by a load while RealPixels lives.
    const uint32_t* pixels = nullptr;

    void setTransparentColor(bool enabled, int32_t c1, int32_t c2, int32_t c3) override;
    void setBinaryAlpha(bool binaryAlpha) override;
    void setMipmaps(bool mipmaps) override;
    bool loadFromFile(const char* fileName, bool hiQuality, bool useAlpha, bool useSlices, int32_t mode,
                      const KTextureSlice* slices) override;
    bool loadFromMemory(const char* fileName, const uint8_t* bytes, size_t size, bool hiQuality, bool useAlpha,
                        bool useSlices, int32_t mode, const KTextureSlice* slices) override;
    bool loadFromFileWithMask(const char* fileName, const char* maskFileName, bool hiQuality, bool useSlices,
                              int32_t mode, const KTextureSlice* slices) override;
    bool loadFromMemoryWithMask(const char* fileName, const uint8_t* bytes, size_t size, const char* maskFileName,
                                const uint8_t* maskBytes, size_t maskSize, bool hiQuality, bool useSlices, int32_t mode,
                                const KTextureSlice* slices) override;
    bool createFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool hiQuality, bool useAlpha,
                          bool useSlices, const KTextureSlice* slices) override;
    void updateFromPixels() override;
    void releaseTextures() override;
    bool createRenderTarget(int32_t width, int32_t height, bool hiQuality, bool hasAlpha, bool hasDepth) override;
    void clearRenderTarget() override;
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    bool isRenderTargetLost() override;
    bool copyBackBuffer(KPixelFunction function, bool useSlices, const KTextureSlice* slices) override;
    float getWidth() const override;
    float getHeight() const override;
    float getTextureWidth() const override;
    float getTextureHeight() const override;
    void setFiltering(bool linear) override;
    void setBlendMode(int32_t mode) override;
    void setBlendFactors(int32_t source, int32_t destination) override;
    void setTextureWrap(int32_t mode) override;
    void setTint(float r, float g, float b, float a) override;
    void drawPoint(float x, float y, float r, float g, float b, float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r, float g,
                  float b, float a) override;
    void drawOpaque(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                    bool flipY) override;
    void drawOpaqueTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, float angle,
                               float zoom, bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawBlended(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                     bool flipY) override;
    void drawBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, float angle,
                                float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                float centreDy) override;
    void drawToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                    float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    void drawStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                       float alpha, float angle, bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawOpaqueF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void drawOpaqueTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                                bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void drawBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                 float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                 float centreDy) override;
    void drawOpaqueMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1, float mx2,
                          float my2, float dx1, float dy1, float dx2, float dy2, bool flipX, bool flipY) override;
    float getTextureCoordWidth() const override;
    float getTextureCoordHeight() const override;
    bool isSliced() const override;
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

private:
    static bool realSizes;
    static bool realPixels;
    static bool keepInputs;

    std::vector<uint32_t> decodedPixels;

    // The outcome of a load in that mode; on success modes 0 and 1 take the load size (or the size
    // the bytes decode to), modes 0 and 2 count as an upload.
    bool load(int32_t mode, bool useSlices, const char* fileName = nullptr, const uint8_t* bytes = nullptr,
              size_t size = 0);
    void uploaded(float newWidth, float newHeight, bool useSlices);
    void empty();
    void keepBytes(const uint8_t* bytes, size_t size, const uint8_t* maskBytes, size_t maskSize);
    void keepPixels(const uint32_t* from, int32_t pixelWidth, int32_t pixelHeight);
};
