#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CInteractionObj;

namespace Lark {
class CDrawableObject;
class CXmlNode;
}  // namespace Lark

// One phrase of an in-level dialog: a text from the game's table revealed letter by letter while
// the speaker talks, shown for a time that follows its length, then faded out. A phrase may wait
// for a tutorial step (its special marker and target), point an arrow at something, or show as a
// letter in the middle of the screen. Times are seconds, stepped by 0.01 per update; alpha runs
// 0 to 1. The owner of a dialog reads and sets the fields directly.
class CDialogPhrase {
public:
    CDialogPhrase();
    ~CDialogPhrase();
    CDialogPhrase(CDialogPhrase&& other) noexcept;
    CDialogPhrase& operator=(CDialogPhrase&& other) noexcept;
    CDialogPhrase(const CDialogPhrase&) = delete;
    CDialogPhrase& operator=(const CDialogPhrase&) = delete;

    // The phrase one element of a dialog file describes. Absent attributes keep their defaults;
    // numbers read as atoi and atof read them, and arrow places and angles are kept within
    // kMaxCoordinate of the origin.
    static CDialogPhrase Read(const Lark::CXmlNode& element);
    // A text of this many characters: the larger of 0.15 s a character and 7 s on screen, 0.025 s
    // a character of talk.
    void SetText(std::u16string newText);

    // The share of the text shown, 0 to 1.
    float GetShownShare() const;
    bool IsTalking() const { return talkDuration > talkElapsed; }
    // The phrase fades out from the next update, whether or not it ends by time.
    void End() { elapsed = showTime + 5; }
    void CompleteText() { talkElapsed = talkDuration; }

    static constexpr float kMaxCoordinate = 100000;
    static constexpr const char* kDefaultArrowAnimation = "data/animations/tutorial_arrow.anm";

    std::u16string text;
    // The tutorial step the phrase waits for; empty for none.
    std::string specialMarker;
    float alpha = 0;
    // Runs only while the phrase ends by time.
    float elapsed = 0;
    float showTime = 10;
    float talkElapsed = 0;
    float talkDuration = 10;
    // Lines of the last draw; 0 before the first, which only measures.
    int32_t lineCount = 0;
    bool skipByTime = true;
    bool skipByClick = true;
    bool modal = true;
    bool needPersonsUpdate = false;
    // Drawn at the phrase's alpha; made by the file, owned here.
    std::unique_ptr<Lark::CDrawableObject> arrow;
    // The object a tutorial step requires; set by the dialog's owner, never by the file.
    CInteractionObj* target = nullptr;
    // The speaker went back to standing for this phrase.
    bool talkStopped = false;
    bool letterPhrase = false;
};
