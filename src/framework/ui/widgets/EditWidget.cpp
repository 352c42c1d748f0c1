#include "framework/ui/widgets/EditWidget.h"

#include <algorithm>
#include <array>
#include <cfloat>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkNumbers.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/widgets/EditListener.h"

namespace Lark {

namespace {

constexpr std::array<ColorRGB, 5> kEditColors = {{
        {255, 255, 255},  // background
        {0, 0, 0},        // outline
        {0, 0, 0},        // text
        {0, 0, 0},        // caret and selection background
        {255, 255, 255},  // selected text
}};

// Pixels kept free right of the caret, and the characters a big scrolling step moves.
constexpr int32_t kRightMargin = 8;
constexpr int32_t kBigStep = 10;

}  // namespace

EditWidget::EditWidget(int32_t id, EditListener* listener) : id(id), listener(listener) {
    wantsFocus = true;
    colors.assign(kEditColors.begin(), kEditColors.end());
}

void EditWidget::ClampIndexes() {
    const int32_t length = Length();
    cursor = std::clamp(cursor, 0, length);
    if (hilite < -1) {
        hilite = -1;
    } else if (hilite > length) {
        hilite = length;
    }
    firstVisible = std::clamp(firstVisible, 0, length);
}

bool EditWidget::HasSelection() const {
    return hilite != -1 && hilite != cursor;
}

void EditWidget::SetSelection(int32_t newCursor, int32_t newHilite) {
    cursor = newCursor;
    hilite = newHilite < 0 ? -1 : newHilite;
    ClampIndexes();
    MarkDirty();
}

void EditWidget::SetPasswordChar(char16_t value) {
    passwordChar = value;
    MarkDirty();
}

void EditWidget::SetFont(LarkFont* newFont, LarkFont* widthCheckFont) {
    font = newFont;
    widthCheckFonts.clear();
    if (widthCheckFont != nullptr) {
        widthCheckFonts.emplace_back(widthCheckFont, -1);
    }
}

void EditWidget::AddWidthCheckFont(LarkFont* checkFont, int32_t maxPixels) {
    widthCheckFonts.emplace_back(checkFont, maxPixels);
}

void EditWidget::SetText(const std::u16string& newText, bool showStart) {
    text = newText;
    cursor = Length();
    hilite = 0;
    if (showStart) {
        firstVisible = 0;
        MarkDirty();
    } else {
        ScrollToCursor(true);
        MarkDirty();
    }
}

std::u16string EditWidget::GetDisplayString() const {
    return passwordChar != 0 ? std::u16string(text.size(), passwordChar) : text;
}

int32_t EditWidget::GetStringWidth(const std::u16string& measured) {
    return font != nullptr ? font->StringWidth(measured) : 0;
}

bool EditWidget::IsWordChar(char16_t character) {
    return (character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z') ||
           (character >= u'0' && character <= u'9') || (character >= 192 && character <= 255) || character == u'_';
}

int32_t EditWidget::PrefixWidth(const std::u16string& display, int32_t count) {
    return GetStringWidth(display.substr(0, static_cast<size_t>(std::clamp(count, 0, Length()))));
}

int32_t EditWidget::GetCharIndexAt(int32_t pointX, int32_t /*pointY*/) {
    ClampIndexes();
    const std::u16string display = GetDisplayString();
    const std::u16string visible = display.substr(static_cast<size_t>(firstVisible));
    int32_t index = 0;
    int32_t before = 0;
    for (size_t count = 0; count < visible.size(); ++count) {
        // Later characters only lie further right: none of them can be left of the point.
        if (before > pointX) {
            break;
        }
        const int32_t through = GetStringWidth(visible.substr(0, count + 1));
        if (pointX >= (before + through) / 2 + 5) {
            index = firstVisible + static_cast<int32_t>(count) + 1;
        }
        before = through;
    }
    return index;
}

void EditWidget::HiliteWord() {
    ClampIndexes();
    const std::u16string display = GetDisplayString();
    const int32_t length = Length();
    if (cursor >= length) {
        return;
    }
    hilite = cursor;
    while (hilite > 0 && IsWordChar(display[static_cast<size_t>(hilite - 1)])) {
        --hilite;
    }
    while (cursor + 1 < length && IsWordChar(display[static_cast<size_t>(cursor + 1)])) {
        ++cursor;
    }
    ++cursor;
}

int32_t EditWidget::ScrollToCursor(bool bigSteps) {
    ClampIndexes();
    const int32_t step = bigSteps ? kBigStep : 1;
    while (cursor < firstVisible) {
        firstVisible = std::max(firstVisible - step, 0);
        MarkDirty();
    }
    if (font == nullptr) {
        return 0;
    }
    const std::u16string display = GetDisplayString();
    const int32_t last = std::max(Length() - 1, 0);
    if (width >= kRightMargin + 1 && firstVisible < last) {
        // The first step (of `step` characters, the last one cut at `last`) that brings the caret
        // in view, found by halving: a caret sent far right, as a double click on a long word
        // does, would otherwise measure the text once per character it passes. Where no step
        // does, the first visible character stops at `last`, as with a box narrower than the
        // character before the caret.
        const int32_t caretWidth = PrefixWidth(display, cursor);
        const int32_t start = firstVisible;
        const auto firstAfter = [&](int32_t steps) {
            return static_cast<int32_t>(std::min<int64_t>(start + int64_t{steps} * step, last));
        };
        const auto outOfView = [&](int32_t steps) {
            return caretWidth - PrefixWidth(display, firstAfter(steps)) >= width - kRightMargin;
        };
        if (outOfView(0)) {
            int32_t inView = (last - start + step - 1) / step;
            int32_t outside = 0;
            while (inView - outside > 1) {
                const int32_t middle = outside + (inView - outside) / 2;
                (outOfView(middle) ? outside : inView) = middle;
            }
            firstVisible = firstAfter(inView);
            MarkDirty();
        }
    }
    const int32_t whole = GetStringWidth(display);
    if (whole < width - kRightMargin) {
        firstVisible = 0;
    }
    return whole;
}

void EditWidget::MarkDirty() {
    if (GetColor(0).alpha == 255) {
        Widget::MarkDirty();
    } else {
        MarkAreaDirty();
    }
}

void EditWidget::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    ScrollToCursor(false);
}

void EditWidget::GotFocus() {
    Widget::GotFocus();
    caretVisible = true;
    blinkCounter = 0;
    MarkDirty();
}

void EditWidget::LostFocus() {
    Widget::LostFocus();
    caretVisible = false;
    MarkDirty();
}

void EditWidget::Update() {
    Widget::Update();
    if (!hasFocus) {
        return;
    }
    if (++blinkCounter > blinkPeriod) {
        caretVisible = !caretVisible;
        blinkCounter = 0;
        MarkDirty();
    }
}

bool EditWidget::ListenerAllowsKey(int32_t key) {
    return listener == nullptr || listener->AllowKey(id, key);
}

bool EditWidget::ListenerAllowsChar(char16_t character) {
    return listener == nullptr || listener->AllowChar(id, character);
}

bool EditWidget::ListenerAllowsText() {
    return listener == nullptr || listener->AllowText(id, text);
}

void EditWidget::KeyDown(int32_t key) {
    // 65 to 89 are keys of the numeric pad and others that edit nothing.
    if ((key < 65 || key > 89) && ListenerAllowsKey(key)) {
        ProcessKey(key, 0);
    }
    Widget::KeyDown(key);
}

void EditWidget::KeyChar(char16_t character) {
    if (ListenerAllowsChar(character)) {
        ProcessKey(kNoKey, character);
    }
}

void EditWidget::MouseDownButton(int32_t localX, int32_t localY, int32_t /*button*/, int32_t clickCount) {
    hilite = -1;
    cursor = GetCharIndexAt(localX, localY);
    if (clickCount > 1) {
        wordDrag = true;
        HiliteWord();
    }
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MouseDrag(int32_t localX, int32_t localY) {
    ClampIndexes();
    if (hilite == -1) {
        hilite = cursor;
    }
    cursor = GetCharIndexAt(localX, localY);
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MouseUpButton(int32_t localX, int32_t localY, int32_t /*button*/, int32_t /*clickCount*/) {
    ClampIndexes();
    if (hilite == cursor) {
        hilite = -1;
    }
    if (wordDrag) {
        hilite = -1;
        cursor = GetCharIndexAt(localX, localY);
        wordDrag = false;
        HiliteWord();
    }
    MarkDirty();
}

void EditWidget::MouseWheel(int32_t notches) {
    if (!numericWheel) {
        return;
    }
    double number = 0;
    ParseDouble(text, number);
    // Single precision, as the box has always shown it; a sum beyond it is held at its largest value.
    const double sum = std::clamp(number + notches, double{-FLT_MAX}, double{FLT_MAX});
    text = Format(u"%.3f", static_cast<float>(sum));
    ClampIndexes();
    // The answer does not matter: the listener only hears of the new text.
    ListenerAllowsText();
    MarkDirty();
}

}  // namespace Lark
