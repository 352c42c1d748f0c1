/*
 * Makes the input of the image-font tests and reads back what loading reported. The constructor
 * puts the glyph sheet in the test's folder, so that descriptors written there later can name it,
 * and Messages() turns the boxes collected by the application into bare error texts.
 */
#include "ImageFontFiles.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/SingleDataElementW.h"
#include "support/PngFixture.h"

std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        // Low byte first, as the mark FF FE announces: U+0416 is written as 16 04.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string GeneratedFont(const std::string& name) {
    return std::string(VELLMARSH_GENERATED_FONTS) + "/" + name;
}

ImageFontTestBase::ImageFontTestBase() {
    PngFixture png;
    png.width = kSheetWidth;
    png.height = kSheetHeight;
    for (uint32_t y = 0; y < png.height; ++y) {
        for (uint32_t x = 0; x < png.width; ++x) {
            // Columns 0 to 15 take the first colour, 16 to 31 the second, and so on; shifting up
            // from the low byte gives red, green, blue, alpha.
            const uint32_t pixel = kSheetColors[x / 16];
            for (int32_t shift = 0; shift < 32; shift += 8) {
                png.samples.push_back(static_cast<uint8_t>(pixel >> shift));
            }
        }
    }
    const std::vector<uint8_t> bytes = png.encode();
    folder.write("blocks.png", std::string(bytes.begin(), bytes.end()));
}

std::string ImageFontTestBase::Descriptor(const std::string& text) {
    return folder.write("font.txt", text);
}

std::vector<std::string> ImageFontTestBase::Messages() {
    std::vector<std::string> messages;
    for (const auto& [caption, text] : app.messageBoxes) {
        EXPECT_EQ(caption, u"Message");
        const std::string report = Lark::NarrowString(text);
        const size_t start = report.find("\r\n") + 2;
        // A report without a line number is kept to its end.
        const size_t end = report.find(" on Line ", start);
        messages.push_back(report.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    app.messageBoxes.clear();
    return messages;
}

Lark::FontLayer& ImageFontTestBase::Layer(Lark::FontData& data, const std::u16string& name) {
    Lark::FontLayer* layer = nullptr;
    // A reference cannot be null, so an unknown name ends the test by throwing.
    if (!data.GetLayer(Lark::SingleDataElementW(name), layer)) {
        throw std::runtime_error("no layer " + Lark::NarrowString(name));
    }
    return *layer;
}
