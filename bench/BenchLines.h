#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The width benchmarks' lines: 10,000 lines of 80 characters drawn from letters, digits, blanks
// and punctuation, the same on every run.
inline const std::vector<std::u16string>& benchLines() {
    static const std::vector<std::u16string> made = [] {
        constexpr int32_t kLines = 10000;
        constexpr size_t kLineLength = 80;
        const std::u16string alphabet =
                u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789        .,;:!?'-()";
        std::mt19937 random(777);
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < kLines; ++i) {
            std::u16string line;
            while (line.size() < kLineLength) {
                line += alphabet[random() % alphabet.size()];
            }
            out.push_back(line);
        }
        return out;
    }();
    return made;
}

// The width of each line as measure (a callable on one line) gives it.
template <typename Measure>
std::vector<int32_t> measureBenchLines(Measure&& measure) {
    std::vector<int32_t> widths;
    widths.reserve(benchLines().size());
    for (const std::u16string& line : benchLines()) {
        widths.push_back(measure(line));
    }
    return widths;
}

// The sum of all widths: the work of one timed pass.
template <typename Measure>
int64_t sumBenchLines(Measure&& measure) {
    int64_t sum = 0;
    for (const std::u16string& line : benchLines()) {
        sum += measure(line);
    }
    return sum;
}
