// Reading a command's items: as written, as a value (one Define look-up, then unquoting), or as a
// list (written in place with its names replaced by their Defines, or the name of a list Define).
#include "framework/core/LarkNumbers.h"
#include "framework/ui/fonts/DescParserW.h"
#include "framework/ui/fonts/SingleDataElementW.h"

namespace Lark {

namespace {

bool IsQuote(char16_t c) {
    return c == u'\'' || c == u'"';
}

// The element must be a single text; the cast is unchecked, so callers test IsList first.
const std::u16string& TextOf(const DataElement& element) {
    return static_cast<const SingleDataElementW&>(element).GetText();
}

std::u16string UnableToDereference(const std::u16string& name) {
    return u"Unable to Dereference \"" + name + u"\"";
}

// The texts of the list read as numbers; out is empty when any of them fails.
template <typename Number, typename Parse>
bool ParseEach(DescParserW& parser, const DataElement& element, std::vector<Number>& out, Parse parse) {
    out.clear();
    std::vector<std::u16string> texts;
    if (!parser.DataToStringList(element, texts)) {
        return false;
    }
    out.reserve(texts.size());
    for (const std::u16string& text : texts) {
        Number value{};
        // A text that does not read as a number fails the call without a message through Error.
        if (!parse(text, value)) {
            out.clear();
            return false;
        }
        out.push_back(value);
    }
    return true;
}

}  // namespace

bool DescParserW::IsImmediate(std::u16string_view text) {
    // An empty text is no literal, which also lets callers read text[0] once this has returned
    // true.
    if (text.empty()) {
        return false;
    }
    const char16_t first = text[0];
    return (first >= u'0' && first <= u'9') || first == u'-' || first == u'+' || IsQuote(first);
}

std::u16string DescParserW::Unquote(std::u16string_view text) {
    if (text.empty() || !IsQuote(text[0])) {
        return std::u16string(text);
    }
    const char16_t quote = text[0];
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A quote is kept when the character before it is the same quote. In 'a''b' the first,
        // second and last apostrophes go and the third stays, giving a'b. The other kind of quote
        // is copied as it is.
        if (text[i] != quote || (i > 0 && text[i - 1] == quote)) {
            out += text[i];
        }
    }
    return out;
}

// Recurses into nested lists and writes texts with the quotes they hold, so the result is not
// unquoted.
std::u16string DescParserW::DataElementToString(const DataElement& element) {
    if (!element.IsList()) {
        return TextOf(element);
    }
    const auto& list = static_cast<const ListDataElement&>(element);
    std::u16string out = u"(";
    for (size_t i = 0; i < list.GetSize(); ++i) {
        if (i > 0) {
            out += u", ";
        }
        out += DataElementToString(list.GetItem(i));
    }
    return out + u")";
}

bool DescParserW::GetValue(const DataElement& element, std::u16string& out) const {
    if (element.IsList()) {
        return false;
    }
    const std::u16string& text = TextOf(element);
    // The look-up uses the text as written and comes before unquoting, even for a literal. It is
    // done once: a Define whose text names another Define yields that name. When the call returns
    // false, out is left untouched.
    if (const DataElement* define = FindDefine(text)) {
        if (define->IsList()) {
            return false;
        }
        out = Unquote(TextOf(*define));
        return true;
    }
    out = Unquote(text);
    return true;
}

bool DescParserW::ExpandList(const ListDataElement& list, ListDataElement& out) {
    // Depth starts at 1 because the list being expanded is itself the first level.
    return ExpandInto(list, out, 1);
}

bool DescParserW::ExpandInto(const ListDataElement& list, ListDataElement& out, int32_t depth) {
    // Cleared before list is read, so the two must be different objects. On failure out keeps the
    // items added so far.
    out.Clear();
    for (const std::unique_ptr<DataElement>& item : list.GetItems()) {
        if (item->IsList()) {
            if (depth >= kMaxNesting) {
                return Error(u"List Nesting Too Deep");
            }
            if (!Charge(1, 0)) {
                return false;
            }
            auto nested = std::make_unique<ListDataElement>();
            if (!ExpandInto(static_cast<const ListDataElement&>(*item), *nested, depth + 1)) {
                return false;
            }
            out.Append(std::move(nested));
            continue;
        }
        const std::u16string& text = TextOf(*item);
        // Literals are settled before any look-up, so a Define whose name starts with a digit or a
        // sign is not reached from here, though GetValue would find it.
        if (IsImmediate(text)) {
            if (!Charge(1, text.size())) {
                return false;
            }
            out.Append(std::make_unique<SingleDataElementW>(IsQuote(text[0]) ? Unquote(text) : text));
            continue;
        }
        const DataElement* define = FindDefine(text);
        if (define == nullptr) {
            return Error(UnableToDereference(text));
        }
        // The copy brings its own levels: at depth 255 a flat list Define (depth 1) reaches 256
        // and fits, while one holding a further list reaches 257 and fails. A single text adds 0.
        if (depth + define->GetDepth() > kMaxNesting) {
            return Error(u"List Nesting Too Deep");
        }
        // The value is copied as stored and names inside it are not looked up, so Defines that
        // name each other cannot make this loop. A null copy has already been reported by Charge.
        std::unique_ptr<DataElement> copy = CopyDefine(*define);
        if (copy == nullptr) {
            return false;
        }
        out.Append(std::move(copy));
    }
    return true;
}

bool DescParserW::DataToList(const DataElement& element, ListDataElement& out) {
    if (element.IsList()) {
        return ExpandList(static_cast<const ListDataElement&>(element), out);
    }
    const DataElement* define = FindDefine(TextOf(element));
    if (define == nullptr || !define->IsList()) {
        return false;
    }
    // Charged before the copy is made, for the list itself and everything below it.
    if (!Charge(define->CountElements(), define->CountCharacters())) {
        return false;
    }
    out = static_cast<const ListDataElement&>(*define);
    return true;
}

// A written list is expanded first, while a list Define is read as stored, with no look-up or
// unquoting of its texts. In both cases a list among the items fails the call, so (a, B) fails
// when B is a list Define.
bool DescParserW::DataToStringList(const DataElement& element, std::vector<std::u16string>& out) {
    out.clear();
    ListDataElement expanded;
    // Points at the local expansion or borrows the Define's own list, which must stay in place
    // until the texts are copied.
    const ListDataElement* list = &expanded;
    if (element.IsList()) {
        if (!ExpandList(static_cast<const ListDataElement&>(element), expanded)) {
            return false;
        }
    } else {
        const DataElement* define = FindDefine(TextOf(element));
        if (define == nullptr) {
            return Error(UnableToDereference(TextOf(element)));
        }
        if (!define->IsList()) {
            return false;
        }
        // The Define is read in place; its texts are charged as the copy they become.
        list = static_cast<const ListDataElement*>(define);
        // Only the items become texts, so the list itself is not counted: a Define of the texts
        // ab, c and def is charged 3 elements and 6 characters.
        if (!Charge(list->GetSize(), list->CountCharacters())) {
            return false;
        }
    }
    out.reserve(list->GetSize());
    for (const std::unique_ptr<DataElement>& item : list->GetItems()) {
        if (item->IsList()) {
            // Texts gathered before the nested list are dropped, so a failed call returns an empty
            // out.
            out.clear();
            return false;
        }
        out.push_back(TextOf(*item));
    }
    return true;
}

bool DescParserW::DataToIntList(const DataElement& element, std::vector<int>& out) {
    // The type of out selects the Number that ParseEach works with, and the lambda fixes which
    // parsing function fills it.
    return ParseEach(*this, element, out, [](const std::u16string& text, int& value) { return ParseInt(text, value); });
}

bool DescParserW::DataToDoubleList(const DataElement& element, std::vector<double>& out) {
    return ParseEach(*this, element, out,
                     [](const std::u16string& text, double& value) { return ParseDouble(text, value); });
}

}  // namespace Lark
