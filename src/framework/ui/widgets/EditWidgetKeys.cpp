/*
 * Turns one key or character into a change of the text, caret and selection. ProcessKey clamps the
 * indexes, takes a snapshot, lets a helper change the members directly, then applies the limits,
 * scrolls and asks the listener. A veto restores the snapshot; an accepted edit that begins a new
 * step stores it for Undo. The helpers rely on that clamping, and Backspace, Delete and Type share
 * lastModified to tell whether an edit continues a run.
 */
#include <algorithm>
#include <utility>

#include "framework/app/LarkAppBase.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/widgets/EditListener.h"
#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

bool EditWidget::ModifierDown(int32_t left, int32_t right) const {
    return manager != nullptr && (manager->IsKeyDown(left) || manager->IsKeyDown(right));
}

std::pair<int32_t, int32_t> EditWidget::SelectionRange() const {
    // Needs a hilite other than -1, which would give a negative lower end that EraseSelection
    // passes on to erase. Hilite 7 and caret 3 give {3, 7}.
    const int32_t end = std::min(hilite, Length());
    return {std::min(end, cursor), std::max(end, cursor)};
}

void EditWidget::EraseSelection() {
    const auto [low, high] = SelectionRange();
    text.erase(static_cast<size_t>(low), static_cast<size_t>(high - low));
    cursor = low;
    hilite = -1;
}

void EditWidget::ProcessKey(int32_t key, char16_t character) {
    if (key == kKeyLeftShift || key == kKeyRightShift || key == kKeyLeftControl || key == kKeyRightControl) {
        return;
    }
    ClampIndexes();
    const bool shift = ModifierDown(kKeyLeftShift, kKeyRightShift);
    const bool control = ModifierDown(kKeyLeftControl, kKeyRightControl);
    bool dropSelection = !shift;
    bool recorded = false;
    if (shift && hilite == -1) {
        // A selection starts at the caret.
        hilite = cursor;
    }
    const Snapshot old{text, cursor, hilite};

    switch (character) {
        case kCharCopy:
        case kCharCut:
            if (HasSelection()) {
                const auto [low, high] = SelectionRange();
                if (gAppBase != nullptr) {
                    // The display string is copied, so a box with a password character puts
                    // password characters on the clipboard.
                    gAppBase->CopyToClipboard(
                            GetDisplayString().substr(static_cast<size_t>(low), static_cast<size_t>(high - low)));
                }
                if (character == kCharCopy) {
                    dropSelection = false;
                } else {
                    EraseSelection();
                    recorded = true;
                }
            }
            break;
        case kCharPaste:
            Paste();
            recorded = true;
            break;
        case kCharUndo:
            Undo();
            dropSelection = false;
            break;
        default:
            switch (key) {
                case kKeyLeft:
                    MoveLeft(shift, control);
                    break;
                case kKeyRight:
                    MoveRight(shift, control);
                    break;
                case kKeyReturn:
                    if (listener != nullptr) {
                        listener->EditTextChanged(id, text);
                    }
                    break;
                case kKeyBackspace:
                    recorded = Backspace();
                    break;
                case kKeyEnd:
                    cursor = Length();
                    break;
                case kKeyHome:
                    cursor = 0;
                    break;
                case kKeyDelete:
                    recorded = Delete();
                    break;
                default:
                    if (!Type(character, recorded)) {
                        dropSelection = false;
                    }
                    break;
            }
            break;
    }

    // Runs for moves as well as edits, so a text that SetText made too long is cut even by an
    // arrow key; the caret then has to be clamped again.
    ApplyLimits();
    ClampIndexes();
    if (cursor != old.cursor) {
        blinkCounter = 0;
        caretVisible = true;
    }
    ScrollToCursor(true);
    if (dropSelection || hilite == cursor) {
        hilite = -1;
    }
    if (!ListenerAllowsText()) {
        text = old.text;
        cursor = old.cursor;
        hilite = old.hilite;
        // The snapshot's caret and hilite fit its text, but the first visible character was
        // scrolled for the vetoed text and may lie past the end.
        ClampIndexes();
    } else if (recorded) {
        undoText = old.text;
        undoCursor = old.cursor;
        undoHilite = old.hilite;
    }
    MarkDirty();
}

std::u16string EditWidget::PastableClipboard() {
    std::u16string pasted = gAppBase != nullptr ? gAppBase->GetClipboard() : std::u16string();
    // Without a line break find_first_of returns npos, so the smaller value, the size, keeps the
    // whole text.
    pasted.resize(std::min(pasted.size(), pasted.find_first_of(u"\r\n")));
    std::u16string kept;
    for (const char16_t character : pasted) {
        // Without a font there are no widths to ask: every character past the control range shows.
        const bool shows = font != nullptr ? font->CharWidth(character) != 0 : character > 31;
        if (shows && ListenerAllowsChar(character)) {
            kept += character;
        }
    }
    return kept;
}

void EditWidget::Paste() {
    const std::u16string pasted = PastableClipboard();
    // Tests for -1 and not HasSelection: with Shift held ProcessKey has put hilite at the caret,
    // and leaving it there would select the pasted text.
    if (hilite != -1) {
        EraseSelection();
    }
    text.insert(static_cast<size_t>(cursor), pasted);
    cursor += static_cast<int32_t>(pasted.size());
}

void EditWidget::Undo() {
    std::swap(text, undoText);
    std::swap(cursor, undoCursor);
    std::swap(hilite, undoHilite);
    // No caret position is -1, so a Delete or Backspace that removes a character right after an
    // undo is recorded as a new step.
    lastModified = -1;
}

void EditWidget::MoveLeft(bool shift, bool control) {
    if (control) {
        // To the start of the word before the caret.
        while (cursor > 0 && !IsWordChar(text[static_cast<size_t>(cursor - 1)])) {
            --cursor;
        }
        // In "one two" the caret goes from 7 to 4, and from 4 past the space to 0.
        while (cursor > 0 && IsWordChar(text[static_cast<size_t>(cursor - 1)])) {
            --cursor;
        }
        return;
    }
    if (shift || hilite == -1) {
        cursor = std::max(cursor - 1, 0);
    } else {
        // Without Shift the selection is given up at its lower end, with no further step: hilite 2
        // and caret 6 give 2.
        cursor = std::min(hilite, cursor);
    }
}

void EditWidget::MoveRight(bool shift, bool control) {
    const int32_t length = Length();
    if (control) {
        // To the last character before the next word; the step below goes past it.
        while (cursor < length - 1 && IsWordChar(text[static_cast<size_t>(cursor + 1)])) {
            ++cursor;
        }
        // From 0 in "one two" the first loop stops at 2, this one at 3, and the step below gives
        // 4.
        while (cursor < length - 1 && !IsWordChar(text[static_cast<size_t>(cursor + 1)])) {
            ++cursor;
        }
    }
    if (shift || hilite == -1) {
        cursor = std::min(cursor + 1, length);
    } else {
        cursor = std::max(std::min(hilite, length), cursor);
    }
}

bool EditWidget::Backspace() {
    if (text.empty()) {
        return false;
    }
    if (HasSelection()) {
        EraseSelection();
        return true;
    }
    const int32_t oldCursor = cursor;
    if (cursor > 0) {
        text.erase(static_cast<size_t>(cursor - 1), 1);
        --cursor;
    }
    hilite = -1;
    // A run of back-spaces is one undo step.
    const bool recorded = oldCursor != lastModified + 1;
    // Backspace at caret 5 stores 3; the next one starts at 4, which is 3 + 1, and so joins the
    // run.
    lastModified = oldCursor - 2;
    return recorded;
}

bool EditWidget::Delete() {
    if (text.empty()) {
        return false;
    }
    if (HasSelection()) {
        EraseSelection();
        return true;
    }
    if (cursor < Length()) {
        text.erase(static_cast<size_t>(cursor), 1);
    }
    const bool recorded = cursor != lastModified;
    lastModified = cursor;
    return recorded;
}

bool EditWidget::Type(char16_t character, bool& recorded) {
    if (character <= 31 || !ListenerAllowsChar(character)) {
        return false;
    }
    if (!HasSelection()) {
        text.insert(static_cast<size_t>(cursor), 1, character);
        // A run of typed characters is one undo step.
        recorded = cursor != lastModified + 1;
        // Typing at 3 stores 3; the next character goes in at 4 and continues the run.
        lastModified = cursor;
    } else {
        EraseSelection();
        text.insert(static_cast<size_t>(cursor), 1, character);
        recorded = true;
    }
    ++cursor;
    hilite = -1;
    // Scrolling by single characters here moves the view as little as possible while typing;
    // ProcessKey's later call would move it in steps of 10.
    ScrollToCursor(false);
    return true;
}

void EditWidget::ApplyLimits() {
    // The cut is made at the end, not at the caret: with a limit of 5, typing X before "abcde"
    // leaves "Xabcd".
    if (maxChars >= 0 && Length() > maxChars) {
        text.resize(static_cast<size_t>(maxChars));
    }
    if (widthCheckFonts.empty()) {
        if (maxPixels > 0) {
            CutToWidth(maxPixels, nullptr);
        }
        return;
    }
    for (const auto& [checkFont, ownLimit] : widthCheckFonts) {
        // An own limit of -1 with maxPixels 120 gives 120; when neither is above 0 the font is
        // skipped.
        const int32_t limit = ownLimit > 0 ? ownLimit : maxPixels;
        if (limit > 0 && checkFont != nullptr) {
            CutToWidth(limit, checkFont);
        }
    }
}

void EditWidget::CutToWidth(int32_t limit, LarkFont* measureFont) {
    // Measures the text itself, not the password characters shown. With no font at all the width
    // is 0 and nothing is cut.
    const auto widthOf = [&](size_t count) {
        const std::u16string prefix = text.substr(0, count);
        return measureFont != nullptr ? measureFont->StringWidth(prefix) : GetStringWidth(prefix);
    };
    if (widthOf(text.size()) <= limit) {
        return;
    }
    // The longest prefix that fits, found by halving (a long paste would otherwise be measured
    // once per character dropped); then characters are dropped one by one as long as the text is
    // still too wide, which only a font whose texts can narrow as they grow needs.
    size_t fits = 0;
    // The first fits characters are within the limit, the first tooWide are not: ten characters of
    // 10 pixels and a limit of 65 try 5, 7 and 6, and keep 6.
    size_t tooWide = text.size();
    while (tooWide - fits > 1) {
        const size_t middle = fits + (tooWide - fits) / 2;
        (widthOf(middle) <= limit ? fits : tooWide) = middle;
    }
    text.resize(fits);
    while (!text.empty() && widthOf(text.size()) > limit) {
        text.pop_back();
    }
}

}  // namespace Lark
