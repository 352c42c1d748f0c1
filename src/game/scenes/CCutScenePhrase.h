#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// One phrase of a cut scene: a text revealed letter by letter, optionally spoken by a voice sound,
// that stays current for a time and cross-fades with its neighbours. Times are seconds.
struct CCutScenePhrase {
    // From the text table.
    std::u16string text;
    // 0 (hidden) to 1.
    float alpha = 0;
    // Time since the phrase became current.
    float elapsed = 0;
    // The time until the whole text shows.
    float revealTime = 1;
    // The time the phrase stays current at least.
    float showTime = 1;
    // Lines of the last draw; 0 before the first.
    int32_t lineCount = 0;
    // Empty for none; the slot is -1 until the voice plays.
    std::string voicePath;
    int32_t voiceSlot = -1;
};

}  // namespace Lark
