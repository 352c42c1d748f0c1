#pragma once

#include <cstdint>
#include <string_view>

namespace Lark {

// What the command line asks of a run: "record" records a play-through; "play" followed by a
// number replays that recording; anything else runs normally. Words are split as SplitWords
// splits them, so a leading blank gives an empty first word and a normal run.
struct GameCommandLine {
    enum class Mode { Normal, Record, Play };

    // Recordings are numbered 00 to 99; a number outside is taken to the nearer end.
    static constexpr int32_t kLastRecording = 99;

    Mode mode = Mode::Normal;
    int32_t recordingNumber = 0;

    static GameCommandLine Read(std::string_view commandLine);
};

}  // namespace Lark
