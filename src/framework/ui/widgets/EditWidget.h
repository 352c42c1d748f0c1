#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui/widgets/Widget.h"

namespace Lark {

class EditListener;
class LarkFont;

// The single-line text box: a caret that blinks while the box has the keyboard focus, selection
// with the mouse (a double click selects a word) and with Shift and the arrow keys, word jumps
// with Control, clipboard copy, cut and paste (Control+C, X and V arriving as the characters 3,
// 24 and 22), one-step undo (Control+Z, 26; a second undo redoes), a password character, limits
// by character count and by pixel width, and horizontal scrolling that keeps the caret in view.
// Its listener may veto keys, characters and the edited text, and hears Return.
//
// Indexes are positions between characters, 0 to the text's length. The caret (cursor), the
// other end of the selection (hilite, -1 for none) and the first visible character are brought
// back into the text before every use and after every change, so no operation, whatever was set
// from outside, reads or edits past the text.
//
// Colours: 0 background, 1 outline, 2 text, 3 caret and selection background, 4 selected text.
// Fonts and the listener are not owned.
class EditWidget : public Widget {
public:
    // Engine key codes the box acts on.
    static constexpr int32_t kKeyLeft = 0;
    static constexpr int32_t kKeyRight = 3;
    static constexpr int32_t kKeyReturn = 7;
    static constexpr int32_t kKeyBackspace = 22;
    static constexpr int32_t kKeyEnd = 93;
    static constexpr int32_t kKeyHome = 94;
    static constexpr int32_t kKeyDelete = 95;
    // ProcessKey's key for a typed character.
    static constexpr int32_t kNoKey = 100;
    // The control characters of Control+C, V, X and Z.
    static constexpr char16_t kCharCopy = 3;
    static constexpr char16_t kCharPaste = 22;
    static constexpr char16_t kCharCut = 24;
    static constexpr char16_t kCharUndo = 26;

    // No font, no limits, the caret blinking every 40 updates once focused; a click gives it
    // the focus.
    EditWidget(int32_t id, EditListener* listener);

    // One key (an engine key code, kNoKey for a character) or one character (0 for a key): the
    // edit, the limits, the caret kept in view, then the listener's AllowText veto, which puts
    // the text, caret and selection back as they were.
    virtual void ProcessKey(int32_t key, char16_t character);
    // Selects the word around the caret in the display string (nothing at the end of the text).
    virtual void HiliteWord();
    // The width-check list becomes empty, or (widthCheckFont, -1) when one is given.
    virtual void SetFont(LarkFont* newFont, LarkFont* widthCheckFont = nullptr);
    // The caret goes to the end and the whole text is selected; with showStart the text is shown
    // from its start, otherwise scrolled to the caret.
    virtual void SetText(const std::u16string& newText, bool showStart);
    // A to Z, a to z, 0 to 9, the characters 192 to 255 and the underscore.
    virtual bool IsWordChar(char16_t character);
    // The caret index for a point in the box: after every character of the visible text whose
    // middle, 5 pixels to the right, lies at or left of x; 0 left of the first one.
    virtual int32_t GetCharIndexAt(int32_t pointX, int32_t pointY);
    // Moves the first visible character so that the caret lies inside the box (by 10 characters
    // a step with bigSteps, else by 1); a display string narrower than the box is shown from its
    // start. Returns the width of the whole display string (0 without a font).
    virtual int32_t ScrollToCursor(bool bigSteps);
    // The font's width of the text; 0 without a font.
    virtual int32_t GetStringWidth(const std::u16string& text);

    // A see-through background has what lies beneath drawn again.
    void MarkDirty() override;
    // Blinks the caret while focused.
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void GotFocus() override;
    void LostFocus() override;
    // Keys 65 to 89 are never edits; every key then goes on to the Tab handling.
    void KeyDown(int32_t key) override;
    void KeyChar(char16_t character) override;
    void MouseDownButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;
    void MouseUpButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;
    void MouseDrag(int32_t localX, int32_t localY) override;
    // With the numeric wheel on, the text is read as a number (0 when it is none), the notches
    // are added and the text becomes the sum with three decimals.
    void MouseWheel(int32_t notches) override;

    // Appends a (font, maximum pixel width) pair; a maximum that is not above 0 stands for the
    // box's maximum pixel width.
    void AddWidthCheckFont(LarkFont* checkFont, int32_t maxPixels);
    // The text, or as many password characters as it has.
    std::u16string GetDisplayString() const;

    int32_t GetId() const { return id; }
    const std::u16string& GetText() const { return text; }
    LarkFont* GetFont() const { return font; }
    EditListener* GetListener() const { return listener; }
    void SetListener(EditListener* newListener) { listener = newListener; }
    int32_t GetCursor() const { return cursor; }
    int32_t GetHilite() const { return hilite; }
    // Both kept inside the text; a hilite below 0 is no selection.
    void SetSelection(int32_t newCursor, int32_t newHilite);
    int32_t GetFirstVisible() const { return firstVisible; }
    bool IsCaretVisible() const { return caretVisible; }
    // -1 for no limit.
    int32_t GetMaxChars() const { return maxChars; }
    void SetMaxChars(int32_t value) { maxChars = value; }
    int32_t GetMaxPixels() const { return maxPixels; }
    void SetMaxPixels(int32_t value) { maxPixels = value; }
    // 0 shows the text itself.
    char16_t GetPasswordChar() const { return passwordChar; }
    void SetPasswordChar(char16_t value);
    // Updates between two flips of the caret, less one.
    void SetBlinkPeriod(int32_t value) { blinkPeriod = value; }
    double GetOpacity() const { return opacity; }
    // Multiplies the alpha of every colour drawn.
    void SetOpacity(double value) { opacity = value; }
    void SetNumericWheel(bool value) { numericWheel = value; }
    // Subclasses draw as if focused while it is set.
    void SetDrawsFocused(bool value) { drawsFocused = value; }
    const std::u16string& GetUndoText() const { return undoText; }

protected:
    struct Snapshot {
        std::u16string text;
        int32_t cursor;
        int32_t hilite;
    };

    int32_t id;
    std::u16string text;
    LarkFont* font = nullptr;
    double opacity = 1.0;
    std::vector<std::pair<LarkFont*, int32_t>> widthCheckFonts;
    EditListener* listener;
    bool caretVisible = false;
    bool drawsFocused = false;
    bool wordDrag = false;
    int32_t cursor = 0;
    int32_t hilite = -1;
    int32_t blinkCounter = 0;
    int32_t blinkPeriod = 40;
    int32_t firstVisible = 0;
    int32_t maxChars = -1;
    int32_t maxPixels = -1;
    char16_t passwordChar = 0;
    std::u16string undoText;
    int32_t undoCursor = 0;
    int32_t undoHilite = 0;
    int32_t lastModified = 0;
    bool numericWheel = false;

    int32_t Length() const { return static_cast<int32_t>(text.size()); }
    // Brings the caret, the hilite and the first visible character back into the text.
    void ClampIndexes();
    // A hilite other than -1 and other than the caret.
    bool HasSelection() const;
    // The width of the display string's first count characters.
    int32_t PrefixWidth(const std::u16string& display, int32_t count);
    // The caret position of an index in the box, 0 to width - 8, before the 4-pixel margin.
    int32_t IndexX(const std::u16string& display, int32_t index);

private:
    // The listener's answers; everything is allowed without a listener.
    bool ListenerAllowsKey(int32_t key);
    bool ListenerAllowsChar(char16_t character);
    bool ListenerAllowsText();
    // The selected range, lower end first.
    std::pair<int32_t, int32_t> SelectionRange() const;
    // Removes the selected range; the caret goes to its lower end and the selection is dropped.
    void EraseSelection();
    // The clipboard's first line, keeping the characters the font can show (any above 31
    // without a font) that the listener allows.
    std::u16string PastableClipboard();
    void Paste();
    void Undo();
    void MoveLeft(bool shift, bool control);
    void MoveRight(bool shift, bool control);
    // Each true when the edit is an undo step of its own.
    bool Backspace();
    bool Delete();
    // False when the character is not typed, which leaves the selection as it is; recorded is
    // set when the edit is an undo step of its own.
    bool Type(char16_t character, bool& recorded);
    // The character count, then the pixel limits.
    void ApplyLimits();
    // Drops characters from the end until the text measures at most the limit.
    void CutToWidth(int32_t limit, LarkFont* measureFont);
    bool ModifierDown(int32_t left, int32_t right) const;
};

}  // namespace Lark
