/*
 * Case mapping, conversion between narrow and wide text, and splitting into tokens, all without a
 * locale. The case functions end in MapLetters, each with its own letter range and shift. The
 * functions share no state and return new strings, except that SplitTokens adds to the caller's
 * vector and leaves what is there.
 */
#include "framework/core/LarkStrings.h"

namespace Lark {

namespace {

template <typename CharT>
std::basic_string<CharT> MapLetters(std::basic_string_view<CharT> text, CharT first, CharT last, int shift) {
    std::basic_string<CharT> result(text);
    for (CharT& c : result) {
        if (c >= first && c <= last) {
            c = static_cast<CharT>(c + shift);
        }
    }
    return result;
}

// This is 32, so lowering turns 'B' (66) into 'b' (98) and raising subtracts the same amount.
constexpr int kCaseShift = 'a' - 'A';

// The range covers the control characters 9 to 13. Other Unicode blanks, such as U+00A0, count as
// part of a word.
bool IsWhiteSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

void SplitWords(std::u16string_view text, std::vector<std::u16string>& tokens) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsWhiteSpace(text[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !IsWhiteSpace(text[i])) {
            ++i;
        }
        // White space at the end of the text leaves start at the end, which must not become an
        // empty token.
        if (i > start) {
            tokens.emplace_back(text.substr(start, i - start));
        }
    }
}

}  // namespace

std::u16string ToUpper(std::u16string_view text) {
    return MapLetters<char16_t>(text, u'a', u'z', -kCaseShift);
}
std::string ToUpper(std::string_view text) {
    return MapLetters<char>(text, 'a', 'z', -kCaseShift);
}
std::u16string ToLower(std::u16string_view text) {
    return MapLetters<char16_t>(text, u'A', u'Z', kCaseShift);
}
std::string ToLower(std::string_view text) {
    return MapLetters<char>(text, 'A', 'Z', kCaseShift);
}
std::u16string ToUpperCopy(std::u16string_view text) {
    return ToUpper(text);
}
std::string ToUpperCopy(std::string_view text) {
    return ToUpper(text);
}
std::u16string ToLowerCopy(std::u16string_view text) {
    return ToLower(text);
}
std::string ToLowerCopy(std::string_view text) {
    return ToLower(text);
}

std::u16string WidenString(std::string_view text) {
    std::u16string wide(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the unsigned step a signed char such as 0xE9 would widen to 0xFFE9 instead of
        // 0x00E9.
        wide[i] = static_cast<unsigned char>(text[i]);
    }
    return wide;
}

std::u16string WidenText(std::string_view text) {
    return WidenString(text);
}

std::string NarrowString(std::u16string_view text) {
    std::string narrow(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 256) {
            return {};
        }
        narrow[i] = static_cast<char>(text[i]);
    }
    return narrow;
}

void SplitTokens(std::u16string_view text, std::vector<std::u16string>& tokens, std::u16string_view delimiters) {
    if (delimiters.empty()) {
        SplitWords(text, tokens);
        return;
    }
    // For ",a,,b" split at commas, start and end are 1 and 2 for "a", then 4 and npos for "b". The
    // last token has no end, and substr cuts the oversized length to what is left. Searching from
    // npos finds nothing, which ends the loop.
    size_t start = text.find_first_not_of(delimiters);
    size_t end = text.find_first_of(delimiters, start);
    while (start != std::u16string_view::npos || end != std::u16string_view::npos) {
        tokens.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
        end = text.find_first_of(delimiters, start);
    }
}

}  // namespace Lark
