// The person's progress and the panels over wolves and bears: what it takes to deal with one
// while the mouse is over it, and the food a bear is still missing after a click.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/LarkFormat.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/widgets/GameInfoPanel.h"
#include "game/app/widgets/GameProgressCircle.h"
#include "game/persons/CPerson.h"

namespace {

constexpr float kPanelAlphaSpeed = 2;
// Seconds a shortage stays shown at least, and until the mouse has left the person.
constexpr float kShortageHoldTime = 2.5f;
constexpr int32_t kPanelSize = 2;
constexpr float kPanelRise = 100;
constexpr int32_t kPanelMargin = 20;
constexpr int32_t kPanelLeftShift = 15;
// Panels keep their right edge inside this.
constexpr int32_t kRightEdge = 1000;
constexpr int32_t kLineBaseline = 18;
constexpr int32_t kIconRise = 6;
constexpr int32_t kPersonPanelsAmountGap = 10;
constexpr int32_t kBearRequirementText = 129;
constexpr int32_t kWolfRequirementText = 114;
constexpr int32_t kShortageText = 105;

// One piece of a panel line: a text, an icon or a gap.
struct PanelPiece {
    std::u16string text;
    const Lark::CImageInfo* icon = nullptr;
    int32_t gap = 0;
};

int32_t PanelTextWidth(Lark::ImageFont* font, const std::u16string& text) {
    return font != nullptr && !text.empty() ? font->StringWidth(text) : 0;
}

int32_t PersonPanelIconWidth(const Lark::CImageInfo& icon) {
    return icon.image != nullptr ? icon.sourceRect.width : 0;
}

std::u16string PanelText(int32_t id) {
    return Lark::gGameApp != nullptr ? Lark::gGameApp->GetText(id) : std::u16string();
}

int32_t PieceWidth(Lark::ImageFont* font, const PanelPiece& piece) {
    return piece.icon != nullptr ? PersonPanelIconWidth(*piece.icon) : piece.gap + PanelTextWidth(font, piece.text);
}

// The frame of the panel at (left, top), its content width the wider of the two lines plus the
// margin; line 1 centred in the width the frame reports, line 2 starting lineWidth / 2 left of its
// centre, piece after piece.
void DrawPanel(Lark::Graphics* g, Lark::ImageFont* font, float alpha, float left, float top, const std::u16string& name,
               const std::vector<PanelPiece>& line2, int32_t lineWidth) {
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    g->SetTintImages(true);
    g->SetColor(Lark::Color(255, 255, 255, Lark::TruncateToInt(alpha * 255)));
    const int32_t nameWidth = PanelTextWidth(font, name);
    const int32_t drawn = Lark::DrawInfoPanel(g, kPanelSize, left, top, std::max(nameWidth, lineWidth) + kPanelMargin);
    const int32_t centre = Lark::TruncateToInt(left) + drawn / 2;
    const int32_t baseline1 = Lark::TruncateToInt(top) + kLineBaseline;
    const int32_t baseline2 = baseline1 + kLineBaseline;
    if (font != nullptr) {
        font->DrawStringG(g, centre - nameWidth / 2, baseline1, name);
    }
    int32_t pen = centre - lineWidth / 2;
    for (const PanelPiece& piece : line2) {
        if (piece.icon != nullptr) {
            if (piece.icon->image != nullptr) {
                const int32_t iconTop = baseline2 - kIconRise - piece.icon->sourceRect.height / 2;
                g->DrawImageSrc(piece.icon->image, pen, iconTop, piece.icon->sourceRect);
            }
        } else if (font != nullptr && !piece.text.empty()) {
            font->DrawStringG(g, pen + piece.gap, baseline2, piece.text);
        }
        pen += PieceWidth(font, piece);
    }
    g->SetTintImages(false);
}

// The left edge of a panel whose left would be at left, moved in so that its content ends before
// the right edge.
float KeepInside(float left, int32_t contentWidth) {
    if (left + static_cast<float>(contentWidth) > static_cast<float>(kRightEdge)) {
        return static_cast<float>(kRightEdge - contentWidth - kPanelLeftShift);
    }
    return left;
}

}  // namespace

void CPerson::UpdatePanels(bool hovered) {
    const float step = kPanelAlphaSpeed * kUpdateStep;
    if (state != Idle) {
        requirementPanelAlpha -= step;
        shortagePanelAlpha -= step;
    } else if (shortageShown != 0) {
        shortagePanelAlpha += step;
        requirementPanelAlpha -= step;
        shortageTimer += kUpdateStep;
        if (shortageTimer > kShortageHoldTime && !hovered) {
            shortageShown = 0;
        }
    } else {
        shortagePanelAlpha -= step;
        requirementPanelAlpha += hovered ? step : -step;
    }
    // Below 0 the requirement panel waits: a long absence delays its return by up to half a second.
    requirementPanelAlpha = std::clamp(requirementPanelAlpha, -1.0f, 1.0f);
    shortagePanelAlpha = std::clamp(shortagePanelAlpha, 0.0f, 1.0f);
}

void CPerson::DrawProgressBar(Lark::Graphics* g) {
    if (progressAlpha <= 0) {
        return;
    }
    const bool faded = progressAlpha < 1;
    if (faded) {
        g->SetTintImages(true);
        g->SetColor(Lark::Color(255, 255, 255, Lark::TruncateToInt(progressAlpha * 255)));
    }
    float fraction = 1;
    if (state == BeingHandled) {
        const float duration = GetInteractionDuration();
        fraction = duration > 0 ? std::clamp(interactionTimer / duration, 0.0f, 1.0f) : 1.0f;
    }
    Lark::DrawProgressCircle(g, progressPanelX, progressPanelY, fraction, hourglassImage.image);
    if (faded) {
        g->SetTintImages(false);
    }
}

void CPerson::DrawRequirementPanel(Lark::Graphics* g) {
    if (requirementPanelAlpha <= 0) {
        return;
    }
    std::vector<PanelPiece> line;
    int32_t lineWidth = 0;
    if (isBear != 0) {
        line = {{PanelText(kBearRequirementText)},     {{}, &mainPersonIcon}, {u"1"},
                {{}, nullptr, kPersonPanelsAmountGap}, {{}, &foodIcon},       {Lark::Format(u"%i", feedCost)}};
        lineWidth = PanelTextWidth(panelFont, line[0].text) + PanelTextWidth(panelFont, u"1") +
                    PersonPanelIconWidth(mainPersonIcon) + PersonPanelIconWidth(foodIcon) +
                    PanelTextWidth(panelFont, line[5].text) + 2 * kPersonPanelsAmountGap;
    } else if (isWolf != 0) {
        line = {{PanelText(kWolfRequirementText)}, {{}, &mainPersonIcon}, {u"1"}};
        lineWidth = PanelTextWidth(panelFont, line[0].text) + PanelTextWidth(panelFont, u"1") +
                    PersonPanelIconWidth(mainPersonIcon) + kPersonPanelsAmountGap;
    }
    const int32_t content = std::max(PanelTextWidth(panelFont, settings->drawName), lineWidth);
    const float left = KeepInside(x - static_cast<float>(lineWidth / 2 + kPanelLeftShift), content);
    DrawPanel(g, panelFont, requirementPanelAlpha, left, y - kPanelRise, settings->drawName, line, lineWidth);
}

void CPerson::DrawShortagePanel(Lark::Graphics* g) {
    if (shortagePanelAlpha <= 0) {
        return;
    }
    std::vector<PanelPiece> line = {{PanelText(kShortageText)}};
    if (isBear != 0) {
        line.push_back({{}, &foodIcon});
        line.push_back({missingAmount});
    }
    const int32_t lineWidth = PanelTextWidth(panelFont, line[0].text) + PanelTextWidth(panelFont, missingAmount) +
                              PersonPanelIconWidth(foodIcon) + kPersonPanelsAmountGap;
    const int32_t content = std::max(PanelTextWidth(panelFont, settings->drawName), lineWidth);
    const float left = KeepInside(x - static_cast<float>(content / 2 + kPanelLeftShift), content);
    DrawPanel(g, panelFont, shortagePanelAlpha, left, y - kPanelRise, settings->drawName, line, lineWidth);
}
