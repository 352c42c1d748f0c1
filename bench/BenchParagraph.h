#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

// The text benchmarks' paragraph: words of 1 to 10 lower-case letters with one blank between
// them, `length` characters in all, the same for a seed on every run.
inline std::string makeBenchParagraph(size_t length, uint32_t seed = 20240611) {
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < length) {
        const size_t wordLength = 1 + random() % 10;
        for (size_t i = 0; i < wordLength && text.size() < length; ++i) {
            text += static_cast<char>('a' + random() % 26);
        }
        if (text.size() < length) {
            text += ' ';
        }
    }
    return text;
}
