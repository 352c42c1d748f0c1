// An image font over any descriptor file: the reader, the tokenizer and every command, then
// measuring, preparing scaled layers and queueing the glyphs of a text. A glyph sheet,
// "blocks.png", lies beside the descriptor so that layer images load, as pictures of the OpenGL
// back end without a window: they decode, and uploads and draws do nothing.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "demo/demogen/PngWriter.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"

namespace {

KGraphic* MakeGraphic(int32_t) {
    return new KGraphicGL();
}

KWindow* MakeNoWindow(int32_t, bool) {
    return nullptr;
}

KBatch* MakeNoBatch(int32_t) {
    return nullptr;
}

// A folder of this process holding the sheet and the descriptor; removed at exit.
class FontFolder {
public:
    FontFolder()
        : folder(std::filesystem::temp_directory_path() / ("vellmarsh-fuzz-font-" + std::to_string(getpid()))) {
        KEngineRender::swapMakers(KEngineRender::Makers{MakeNoWindow, MakeGraphic, MakeNoBatch});
        KEngineRender::createWindow(1, false);  // remembers the OpenGL type
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> rgba(64 * 16 * 4);
        for (size_t i = 0; i < rgba.size(); ++i) {
            rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i / 4) * 37);
        }
        demogen::writeFile((folder / "blocks.png").string(), demogen::encodeRgbaPng(64, 16, rgba));
    }
    ~FontFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    FontFolder(const FontFolder&) = delete;
    FontFolder& operator=(const FontFolder&) = delete;

    std::string write(const uint8_t* data, size_t size) const {
        const std::string path = (folder / "font.txt").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }

private:
    std::filesystem::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FontFolder folder;
    Lark::ImageFont font(nullptr, folder.write(data, size));
    const std::u16string text = u"AV a\u00e9\u0416'\"(;\u00ff";
    font.StringWidth(text);
    font.GetDefine("chars");
    Lark::Graphics g(nullptr);
    std::vector<Lark::Rect> rects;
    int32_t width = 0;
    font.DrawStringEx(&g, 3, 20, text, Lark::Color(200, 100, 50, 255), Lark::Rect{}, &rects, &width);
    font.AddTag("bold");
    font.SetScale(1.5);
    font.SetPointSize(font.GetDefaultPointSize() + 3);
    font.StringWidth(text);
    font.DrawStringExF(&g, 2.5f, 9.75f, text, Lark::Color(), Lark::Rect{}, &rects, &width);
    return 0;
}
