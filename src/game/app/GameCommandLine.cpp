/*
 * Turns the command line into a run mode by looking at its first word, matched exactly and in
 * lower case. Only "play" reads a second word: "play" alone gives recording 0, and "play 120"
 * gives 99.
 */
#include "game/app/GameCommandLine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/text/GameTextUtils.h"

namespace Lark {

GameCommandLine GameCommandLine::Read(std::string_view commandLine) {
    std::vector<std::string> words;
    SplitWords(commandLine, words);
    GameCommandLine request;
    if (words.empty()) {
        return request;
    }
    if (words[0] == "record") {
        request.mode = Mode::Record;
    } else if (words[0] == "play") {
        request.mode = Mode::Play;
        const int32_t number = words.size() > 1 ? ReadDecimalInt(words[1]) : 0;
        request.recordingNumber = std::clamp(number, 0, kLastRecording);
    }
    return request;
}

}  // namespace Lark
