#pragma once

#include <cstdint>

#include "engine/core/KImageHandler.h"

// GIF: decodes the first image of the file onto a canvas the size of the logical screen (grown
// to hold the image) filled with the background colour. Transparency, animation and every
// extension are skipped, so the result never has alpha. A code stream that breaks off or goes
// wrong stops decoding and keeps the pixels placed so far. Encoding is not supported.
class KImageHandlerGif : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImageBuffer& out) override;
    bool encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t quality) override;

private:
    static constexpr int32_t kMaxCodes = 4096;

    struct Frame;
    bool decodeImage(const uint8_t* at, uint32_t palette[256], int32_t screenWidth, int32_t screenHeight,
                     uint8_t background, KImageBuffer& out);
    void decodeCodes(const Frame& frame, const uint32_t palette[256]);
    int32_t readCode();

    bool stopped = false;
    int32_t initialCodeSize = 0;
    int32_t clearCode = 0;
    int32_t bitsHeld = 0;
    uint32_t bitBuffer = 0;
    int32_t codeSize = 0;
    int32_t highestCode = 0;
    int32_t blockBytesLeft = 0;
    const uint8_t* readPosition = nullptr;
    const uint8_t* dataEnd = nullptr;
    int32_t prefix[kMaxCodes] = {};
    uint8_t suffix[kMaxCodes] = {};
};
