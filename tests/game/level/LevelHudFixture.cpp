/*
 * Starts a demo level with its HUD text redirected to the fixed font, then turns the raw records
 * of that font and of the recording graphics into texts and quads that tests can compare. Open
 * comes first, because it sets the board and drops whatever loading drew; a test then draws and
 * reads the result. Reading through Texts or Drawn also empties the record it read, so two reads
 * with no draw between them do not give the same answer.
 */
#include "game/level/LevelHudFixture.h"

#include <cmath>

#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CImageInfo.h"
#include "support/FakeWindow.h"
#include "support/RecordingGraphic.h"

bool LevelHud::Open(int32_t level) {
    if (!PlayQuietLevel(level)) {
        return false;
    }
    board = Level();
    board->hudFont = mono.get();
    board->headerFont = mono.get();
    board->simpleFont = mono.get();
    board->hintFont = mono.get();
    ForgetDrawn();
    return true;
}

std::vector<LevelHud::DrawnText> LevelHud::Texts() {
    std::vector<DrawnText> texts;
    // With advances of 10, glyphs at 523, 533 and 543 on one baseline join into one text at 523,
    // while a gap or a new baseline starts another. The comparison is exact, and the first glyph's
    // alpha stands for the whole text.
    for (const MonoImageFont::Glyph& glyph : mono.drawn()) {
        const bool follows =
                !texts.empty() && texts.back().baseline == glyph.baseline &&
                texts.back().x + static_cast<float>(texts.back().text.size() * MonoImageFont::kAdvance) == glyph.x;
        if (!follows) {
            texts.push_back({{}, glyph.x, glyph.baseline, glyph.color.alpha});
        }
        texts.back().text += glyph.character;
    }
    return texts;
}

// The result points into the caller's vector, so that vector must outlive it.
const LevelHud::DrawnText* LevelHud::TextAt(const std::vector<DrawnText>& texts, float x, float baseline) const {
    for (const DrawnText& text : texts) {
        if (text.x == x && text.baseline == baseline) {
            return &text;
        }
    }
    return nullptr;
}

std::vector<LevelHud::Quad> LevelHud::Drawn(Lark::LarkImage* image) {
    std::vector<Quad> quads;
    if (image == nullptr || image->GetGraphic() == nullptr) {
        return quads;
    }
    auto& recording = static_cast<RecordingGraphic&>(*image->GetGraphic());
    // State calls are replayed in order, so each quad takes the tint, blend and filtering in force
    // when it was drawn.
    int32_t alpha = 255;
    int32_t blend = 1;
    bool filtered = false;
    for (const RecordedCall& call : recording.calls.calls()) {
        if (call.name == "setBlendMode") {
            blend = static_cast<int32_t>(call.number(0));
        } else if (call.name == "setFiltering") {
            filtered = call.flag(0);
        } else if (call.name == "setTint") {
            // Rounding brings a tint of 127/255 back as exactly 127.
            alpha = static_cast<int32_t>(std::lround(call.number(3) * 255));
        } else if (call.name == "drawToQuad") {
            Quad quad;
            // Numbers 0 to 7 hold source corners and 8 to 15 target corners; the first and third
            // of each are opposite.
            quad.sourceLeft = static_cast<float>(call.number(0));
            quad.sourceTop = static_cast<float>(call.number(1));
            quad.sourceRight = static_cast<float>(call.number(4));
            quad.sourceBottom = static_cast<float>(call.number(5));
            quad.left = static_cast<float>(call.number(8));
            quad.top = static_cast<float>(call.number(9));
            quad.right = static_cast<float>(call.number(12));
            quad.bottom = static_cast<float>(call.number(13));
            quad.alpha = alpha;
            quad.blend = blend;
            quad.filtered = filtered;
            quads.push_back(quad);
        }
    }
    recording.calls.clear();
    return quads;
}

std::vector<LevelHud::Quad> LevelHud::Drawn(const Lark::CImageInfo& image) {
    return Drawn(image.image);
}

std::vector<std::pair<float, float>> LevelHud::Corners(const std::vector<Quad>& quads) {
    std::vector<std::pair<float, float>> corners;
    for (const Quad& quad : quads) {
        corners.emplace_back(quad.left, quad.top);
    }
    return corners;
}

void LevelHud::SetWindowActive(bool active) {
    static_cast<FakeWindow*>(app.GetWindow())->focus = active;
}

void LevelHud::ForgetDrawn() {
    for (RecordingGraphic* const graphic : RecordingGraphic::live()) {
        graphic->calls.clear();
    }
    // Called only because reading the glyphs discards them.
    mono.drawn();
}
