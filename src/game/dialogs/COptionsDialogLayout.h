#pragma once

#include <cstdint>

#include "game/dialogs/COptionsDialog.h"

namespace Lark {

// The places of the options dialog's widgets and texts, relative to the dialog's top left corner.
// The sliders, check boxes and texts further move down by the dialog's vertical offset.

// The sliders are this wide and as high as their track picture.
constexpr int32_t kOptionsSliderWidth = 205;
// The caption and the titles of the sliders are centred across the dialog at these heights; the
// check boxes' labels start at kOptionsLabelX.
constexpr int32_t kOptionsCaptionY = 46;
constexpr int32_t kOptionsMusicTextY = 97;
constexpr int32_t kOptionsSoundTextY = 158;
constexpr int32_t kOptionsLabelX = 50;
constexpr int32_t kOptionsFullScreenTextY = 238;
constexpr int32_t kOptionsCustomCursorTextY = 279;
constexpr int32_t kOptionsScalingTextY = 320;

struct WidgetPlace {
    int32_t x = 0;
    int32_t y = 0;
};

// A button centred across the dialog, moved sideways by shiftX; its top at y, or at the dialog's
// height less y when fromBottom.
struct ButtonPlace {
    int32_t shiftX = 0;
    int32_t y = 0;
    bool fromBottom = true;
};

struct OptionsLayoutPlaces {
    WidgetPlace musicSlider;
    WidgetPlace soundSlider;
    WidgetPlace fullScreenBox;
    WidgetPlace customCursorBox;
    WidgetPlace scalingBox;
    ButtonPlace ok;
    ButtonPlace hard;
    ButtonPlace normal;
    // Only where the layout has the button.
    ButtonPlace credits;
    ButtonPlace restart;
    ButtonPlace town;
};

inline const OptionsLayoutPlaces& GetOptionsLayoutPlaces(COptionsDialog::Layout layout) {
    static const OptionsLayoutPlaces town{
            {59, 109}, {59, 173}, {245, 207}, {245, 248}, {245, 289}, {0, 70}, {0, 245}, {0, 185}, {0, 125}, {}, {},
    };
    static const OptionsLayoutPlaces level{
            {67, 108}, {67, 172}, {250, 207}, {250, 248},       {250, 289},       {-4, 69},
            {0, 285},  {0, 230},  {},         {-4, 489, false}, {-4, 538, false},
    };
    static const OptionsLayoutPlaces levelWithoutTown{
            {59, 109}, {59, 173}, {245, 207}, {245, 248},      {245, 289}, {0, 70},
            {0, 245},  {0, 190},  {},         {0, 484, false}, {},
    };
    switch (layout) {
        case COptionsDialog::Layout::Town:
            return town;
        case COptionsDialog::Layout::Level:
            return level;
        default:
            return levelWithoutTown;
    }
}

}  // namespace Lark
