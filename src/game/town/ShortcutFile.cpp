/*
 * Picks one address out of the text of an internet-shortcut file. ReadShortcutAddress walks the
 * text line by line on a shrinking view, without copying, until the first matching key in the
 * first matching section decides the result. IsWebAddress then accepts or refuses that value, and
 * only an accepted one is copied into a string.
 */
#include "game/town/ShortcutFile.h"

#include <algorithm>

namespace Lark {

namespace {

constexpr std::string_view kSection = "InternetShortcut";
constexpr std::string_view kAddressKey = "URL";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSchemes[] = {"http://", "https://"};

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char left, char right) {
               return LowerAscii(left) == LowerAscii(right);
           });
}

// Blanks and tabs at either end go; so does the CR of a CRLF line end.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsPrintableAscii(char c) {
    const auto unit = static_cast<unsigned char>(c);
    return unit > 0x20 && unit < 0x7F;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    // The space, 0x20, falls outside the printable range, so an address with a blank inside is
    // refused whole.
    if (address.size() > kMaxWebAddressLength || !std::all_of(address.begin(), address.end(), IsPrintableAscii)) {
        return false;
    }
    return std::any_of(std::begin(kSchemes), std::end(kSchemes), [address](std::string_view scheme) {
        return address.size() > scheme.size() && EqualsIgnoringCase(address.substr(0, scheme.size()), scheme);
    });
}

std::optional<std::string> ReadShortcutAddress(std::string_view text) {
    if (text.size() > kMaxShortcutFileSize) {
        return std::nullopt;
    }
    // Trim does not remove the mark, so a section header on the first line would otherwise not
    // start with '['.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    bool inSection = false;
    while (!text.empty()) {
        // Without a further line feed, find gives npos and the minimum makes the rest of the text
        // the last line.
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trim(text.substr(0, end));
        // Skips the line feed as well; the minimum keeps the last line, which may have none, from
        // removing more than is left.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.front() == '[') {
            if (inSection) {
                // The first such section ended without an address; no later one counts.
                return std::nullopt;
            }
            // For a lone "[" the test for ']' fails first, so size() - 2 is computed only for two
            // characters or more. "[]" gives an empty name, which matches nothing.
            inSection = line.back() == ']' && EqualsIgnoringCase(Trim(line.substr(1, line.size() - 2)), kSection);
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos ||
            !EqualsIgnoringCase(Trim(line.substr(0, equals)), kAddressKey)) {
            continue;
        }
        const std::string_view address = Trim(line.substr(equals + 1));
        // The first key decides: a refused address ends the search even if another URL line
        // follows.
        if (!IsWebAddress(address)) {
            return std::nullopt;
        }
        return std::string(address);
    }
    return std::nullopt;
}

}  // namespace Lark
