/*
 * Folds only A-Z, so other bytes, such as those of UTF-8 sequences, must match exactly when names
 * are compared.
 */
#include "engine/core/AsciiCase.h"

#include <algorithm>

char foldAsciiCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string foldAsciiCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        c = foldAsciiCase(c);
    }
    return folded;
}

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The lengths must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return foldAsciiCase(x) == foldAsciiCase(y); });
}
