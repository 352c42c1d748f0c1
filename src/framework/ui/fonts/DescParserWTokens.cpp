// The tokenizer of one command: items separated by blanks, tabs, line feeds or commas, and
// parenthesised lists. A backslash makes the next character part of the item whatever it is;
// quote characters stay in their item, and inside quotes every character belongs to the item.
#include "framework/ui/fonts/DescParserW.h"
#include "framework/ui/fonts/SingleDataElementW.h"

namespace Lark {

namespace {

bool IsTokenSeparator(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u',';
}

}  // namespace

// A caller that expects a list end is already inside one list, so its depth starts at 1 and that
// list counts toward kMaxNesting. The caller's position is advanced directly, even when parsing
// fails.
bool DescParserW::ParseToList(std::u16string_view text, ListDataElement& target, bool listEndExpected,
                              size_t* position) {
    size_t start = 0;
    size_t& at = position != nullptr ? *position : start;
    return ParseList(text, target, listEndExpected, at, listEndExpected ? 1 : 0);
}

bool DescParserW::ParseList(std::u16string_view text, ListDataElement& target, bool listEndExpected, size_t& position,
                            int32_t depth) {
    // The item being built, owned by target; null between items, so that the next character starts
    // a new one.
    SingleDataElementW* item = nullptr;
    bool inApostrophes = false;
    bool inDoubleQuotes = false;
    const auto append = [&](char16_t c) {
        if (item == nullptr) {
            if (!Charge(1, 0)) {
                return false;
            }
            auto made = std::make_unique<SingleDataElementW>();
            item = made.get();
            target.Append(std::move(made));
        }
        item->GetText() += c;
        return true;
    };
    while (position < text.size()) {
        const char16_t c = text[position++];
        if (c == u'\\') {
            if (position < text.size() && !append(text[position++])) {
                return false;
            }
            continue;
        }
        // Inside one kind of quotes the other kind is an ordinary character. Either way the quote
        // falls through to append and stays in the item.
        if (c == u'\'' && !inDoubleQuotes) {
            inApostrophes = !inApostrophes;
        } else if (c == u'"' && !inApostrophes) {
            inDoubleQuotes = !inDoubleQuotes;
        } else if (!inApostrophes && !inDoubleQuotes) {
            if (c == u')') {
                return listEndExpected || Error(u"Unexpected List End");
            }
            if (c == u'(') {
                // A list must be set apart from the text before it: "ab(c)" fails, while "ab (c)"
                // gives a text and a list.
                if (item != nullptr) {
                    return Error(u"Unexpected List Start");
                }
                if (depth >= kMaxNesting) {
                    return Error(u"List Nesting Too Deep");
                }
                if (!Charge(1, 0)) {
                    return false;
                }
                auto list = std::make_unique<ListDataElement>();
                ListDataElement& nested = *list;
                target.Append(std::move(list));
                // The nested call shares position, so on return this loop goes on right after the
                // list's ')'.
                if (!ParseList(text, nested, true, position, depth + 1)) {
                    return false;
                }
                continue;
            }
            if (IsTokenSeparator(c)) {
                // Separators in a row make no empty items: "a,,b" gives two.
                item = nullptr;
                continue;
            }
        }
        if (!append(c)) {
            return false;
        }
    }
    if (inApostrophes) {
        return Error(u"Unterminated Single Quotes");
    }
    if (inDoubleQuotes) {
        return Error(u"Unterminated Double Quotes");
    }
    return !listEndExpected || Error(u"Unterminated List");
}

}  // namespace Lark
