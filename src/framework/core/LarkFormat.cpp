/*
 * Expands a printf-style format by alternating between literal runs and directives until the
 * format ends or the output is full. DirectiveReader parses each directive, moving the position
 * and the next-argument index it shares with FormatText and taking the counts for '*' on the way.
 * WriteArgument then chooses the form by the argument's real kind as well as by the conversion,
 * and numbers come as pieces from FormatNumbers. The output is written through FormatOutput, which
 * enforces the length cap, so the other functions need no checks of their own.
 */
#include "framework/core/LarkFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "framework/core/FormatNumbers.h"

namespace Lark {

namespace {

using FormatNumbers::FloatingWriter;
using FormatNumbers::FormatDirective;
using FormatNumbers::IntegerWriter;
using FormatNumbers::NumberText;

constexpr size_t kFirstBuffer = 160;

// The text being formatted: room for 160 units at first, growing by doubling; everything past
// kFormatLimit units is dropped.
template <typename CharT>
class FormatOutput {
public:
    FormatOutput() { text.reserve(kFirstBuffer); }

    bool Full() const { return text.size() >= kFormatLimit; }

    void Append(std::basic_string_view<CharT> piece) { text.append(piece.substr(0, Room(piece.size()))); }

    void AppendRepeated(CharT unit, size_t count) { text.append(Room(count), unit); }

    // ASCII, and narrow text widened byte for byte.
    void AppendNarrow(std::string_view piece) {
        if constexpr (std::is_same_v<CharT, char>) {
            Append(piece);
        } else {
            for (const char byte : piece.substr(0, Room(piece.size()))) {
                // Going through unsigned char keeps bytes from 0x80 up in the range below 256:
                // where char is signed, 0xE9 would otherwise become 0xFFE9.
                text.push_back(static_cast<unsigned char>(byte));
            }
        }
    }

    // Wide text; for narrow output the caller has made sure that every unit is below 256.
    void AppendWide(std::u16string_view piece) {
        if constexpr (std::is_same_v<CharT, char16_t>) {
            Append(piece);
        } else {
            for (const char16_t unit : piece.substr(0, Room(piece.size()))) {
                text.push_back(static_cast<char>(unit));
            }
        }
    }

    // Moves the text out, so this must be the last use of the object.
    std::basic_string<CharT> Take() { return std::move(text); }

private:
    // Each append is cut by this, so the text never exceeds kFormatLimit and the subtraction
    // cannot wrap.
    size_t Room(size_t wanted) const { return std::min(wanted, kFormatLimit - text.size()); }

    std::basic_string<CharT> text;
};

// Whether the wide text can be written in the output's character type without losing bits; 16-bit
// output takes any text.
template <typename CharT>
bool Fits(std::u16string_view wide) {
    if constexpr (std::is_same_v<CharT, char>) {
        return std::all_of(wide.begin(), wide.end(), [](char16_t unit) { return unit < 256; });
    } else {
        return true;
    }
}

template <typename CharT>
void PadBefore(FormatOutput<CharT>& out, const FormatDirective& directive, size_t length) {
    // The comparison also guards the unsigned subtraction, which would wrap for text longer than
    // the width.
    if (!directive.leftAlign && directive.width > length) {
        out.AppendRepeated(CharT(' '), directive.width - length);
    }
}

template <typename CharT>
void PadAfter(FormatOutput<CharT>& out, const FormatDirective& directive, size_t length) {
    if (directive.leftAlign && directive.width > length) {
        out.AppendRepeated(CharT(' '), directive.width - length);
    }
}

// Writes blanks, prefix, padding zeros, precision zeros, digits and trailing blanks, in that
// order. Padding zeros come after the prefix: "%+06d" of 42 has length 3 and gives "+00042".
template <typename CharT>
void WriteNumber(FormatOutput<CharT>& out, const FormatDirective& directive, const NumberText& number) {
    const size_t length = number.prefix.size() + number.zeros + number.body.size();
    // The '-' flag beats '0'. When zero padding is refused, PadBefore fills with blanks instead.
    const bool zeroPad = directive.zeroPad && number.zeroPadAllowed && !directive.leftAlign;
    if (!zeroPad) {
        PadBefore(out, directive, length);
    }
    out.AppendNarrow(number.prefix);
    if (zeroPad && directive.width > length) {
        out.AppendRepeated(CharT('0'), directive.width - length);
    }
    out.AppendRepeated(CharT('0'), number.zeros);
    out.AppendNarrow(number.body);
    PadAfter(out, directive, length);
}

template <typename CharT>
void WriteText(FormatOutput<CharT>& out, const FormatDirective& directive, const FormatArg& arg) {
    const size_t limit =
            directive.precision < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(directive.precision);
    if (arg.GetKind() == FormatArg::Kind::Narrow) {
        const std::string_view text = arg.GetNarrow().substr(0, limit);
        PadBefore(out, directive, text.size());
        out.AppendNarrow(text);
        PadAfter(out, directive, text.size());
        return;
    }
    const std::u16string_view wide = arg.GetWide();
    // The whole text is tested before the precision cuts it, so in narrow output a unit above 255
    // empties the text even when it lies beyond the cut. The field is still padded to its width.
    const std::u16string_view text = Fits<CharT>(wide) ? wide.substr(0, limit) : std::u16string_view();
    PadBefore(out, directive, text.size());
    out.AppendWide(text);
    PadAfter(out, directive, text.size());
}

template <typename CharT>
void WriteCharacter(FormatOutput<CharT>& out, const FormatDirective& directive, const FormatArg& arg, uint64_t raw) {
    const int characterBits = arg.GetCharacterBits();
    const uint64_t outputMask = std::is_same_v<CharT, char> ? 0xFF : 0xFFFF;
    // A plain integer is cut to the output unit: 321 (0x141) in narrow output is written as 0x41,
    // 'A'.
    uint64_t unit = raw & outputMask;
    size_t length = 1;
    if (characterBits != 0) {
        // A character is written whole or not at all.
        unit = raw & ((uint64_t{1} << characterBits) - 1);
        length = unit <= outputMask ? 1 : 0;
    }
    PadBefore(out, directive, length);
    out.AppendRepeated(static_cast<CharT>(unit), length);
    PadAfter(out, directive, length);
}

// Converting an out-of-range double or a NaN to an integer is undefined, so those cases are
// answered before the cast. The upper literal rounds to 2 to the 63rd as a double, which is why
// the test is >= and not >.
int64_t SaturatedInteger(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9223372036854775807.0) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

bool IsText(const FormatArg& arg) {
    return arg.GetKind() == FormatArg::Kind::Narrow || arg.GetKind() == FormatArg::Kind::Wide;
}

// The argument's bits as an integer directive reads them, and their width.
std::pair<uint64_t, int> IntegerOf(const FormatArg& arg) {
    if (arg.GetKind() == FormatArg::Kind::Floating) {
        // The fraction is cut towards zero, so 3.9 given to %d is written as 3. The width is 64 so
        // that the sign bit of a negative result is found.
        return {static_cast<uint64_t>(SaturatedInteger(arg.GetFloating())), 64};
    }
    return {arg.GetInteger(), arg.GetBits()};
}

// The argument as a count for '*'; text counts as 0.
int64_t CountOf(const FormatArg& arg) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Floating:
            return SaturatedInteger(arg.GetFloating());
        case FormatArg::Kind::Signed:
            return static_cast<int64_t>(arg.GetInteger());
        case FormatArg::Kind::Narrow:
        case FormatArg::Kind::Wide:
            return 0;
        default:
            // Capped so that a huge unsigned count does not turn negative, which for a width would
            // mean left alignment.
            return static_cast<int64_t>(std::min<uint64_t>(arg.GetInteger(), std::numeric_limits<int64_t>::max()));
    }
}

double FloatingOf(const FormatArg& arg) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Floating:
            return arg.GetFloating();
        case FormatArg::Kind::Signed:
            // The stored bits are unsigned, so they must be read as signed first; -1 would
            // otherwise become about 1.8e19.
            return static_cast<double>(static_cast<int64_t>(arg.GetInteger()));
        default:
            return static_cast<double>(arg.GetInteger());
    }
}

// The directive that writes an argument given to %s that is no text.
char OwnConversion(const FormatArg& arg) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Floating:
            return 'g';
        case FormatArg::Kind::Pointer:
            return 'p';
        case FormatArg::Kind::Unsigned:
            // Character types keep their look under %s: they are written as the character, not as
            // its number.
            return arg.GetCharacterBits() != 0 ? 'c' : 'u';
        default:
            return arg.GetCharacterBits() != 0 ? 'c' : 'd';
    }
}

// The directive is a copy, so it can be adapted to the argument here. Text is dealt with first,
// because the number helpers below have no case for it.
template <typename CharT>
void WriteArgument(FormatOutput<CharT>& out, FormatDirective directive, const FormatArg& arg) {
    if (IsText(arg)) {
        if (directive.conversion != 's') {
            // This precision was meant for a number and would cut the text: "%.2f" given "hello"
            // writes all five letters.
            directive.precision = -1;
        }
        WriteText(out, directive, arg);
        return;
    }
    if (directive.conversion == 's') {
        directive.conversion = OwnConversion(arg);
        // The reverse case: the precision was a text length, so "%.3s" given 3.14159 still writes
        // "3.14159".
        directive.precision = -1;
    }
    switch (directive.conversion) {
        case 'c':
            WriteCharacter(out, directive, arg, IntegerOf(arg).first);
            return;
        case 'p': {
            const uint64_t address = IntegerOf(arg).first;
            if (address == 0) {
                constexpr std::string_view kNull = "(nil)";
                PadBefore(out, directive, kNull.size());
                out.AppendNarrow(kNull);
                PadAfter(out, directive, kNull.size());
                return;
            }
            // The writer is a named local because the returned pieces point into it and must stay
            // valid until WriteNumber is done.
            IntegerWriter writer;
            WriteNumber(out, directive, writer.Write(directive, address, 64, true));
            return;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            FloatingWriter writer;
            WriteNumber(out, directive, writer.Write(directive, FloatingOf(arg)));
            return;
        }
        // Takes d, i, u, o, x and X; FormatText handles '%' itself before calling here.
        default: {
            const auto [raw, bits] = IntegerOf(arg);
            IntegerWriter writer;
            WriteNumber(out, directive, writer.Write(directive, raw, bits, false));
            return;
        }
    }
}

bool IsConversion(char32_t c) {
    constexpr std::u32string_view kConversions = U"diuoxXcspfFeEgG%";
    return kConversions.find(c) != std::u32string_view::npos;
}

// Reads one directive from just after its '%' and leaves `at` after it. Returns none when the
// directive is to be written as it stands: cut off by the end of the format, naming no known
// conversion, or lacking an argument for a '*'.
template <typename CharT>
class DirectiveReader {
public:
    // The position and the argument index are references, so the caller sees how far reading got
    // even when Read returns none.
    DirectiveReader(std::basic_string_view<CharT> format, size_t& at, FormatArgs args, size_t& nextArg)
        : format(format), at(at), args(args), nextArg(nextArg) {}

    std::optional<FormatDirective> Read() {
        ReadFlags();
        ReadWidth();
        // A missing point leaves the precision at -1, which differs from a point without digits,
        // read as 0.
        if (Peek() == U'.') {
            ++at;
            ReadPrecision();
        }
        ReadLength();
        if (at >= format.size()) {
            return std::nullopt;
        }
        const char32_t conversion = format[at++];
        // A missing '*' argument is acted on only here, with the position already past the
        // conversion, so that the caller can copy the whole directive.
        if (!IsConversion(conversion) || missingArgument) {
            return std::nullopt;
        }
        directive.conversion = static_cast<char>(conversion);
        return directive;
    }

private:
    // At the end of the format this yields 0, which is no flag, digit or length letter, so the
    // reading loops stop by themselves.
    char32_t Peek() const { return at < format.size() ? static_cast<char32_t>(format[at]) : U'\0'; }

    void ReadFlags() {
        // Flags may come in any order and repeat. A leading 0 is always taken here and never as
        // part of the width: "%08d" is the flag '0' and width 8.
        for (;; ++at) {
            switch (Peek()) {
                case U'-':
                    directive.leftAlign = true;
                    break;
                case U'+':
                    directive.plusSign = true;
                    break;
                case U' ':
                    directive.blankSign = true;
                    break;
                case U'0':
                    directive.zeroPad = true;
                    break;
                case U'#':
                    directive.alternate = true;
                    break;
                default:
                    return;
            }
        }
    }

    void ReadWidth() {
        if (Peek() != U'*') {
            directive.width = ReadDigits();
            return;
        }
        ++at;
        const std::optional<int64_t> count = TakeCount();
        // A negative width from '*' means the '-' flag with the absolute value: -8 gives a
        // left-aligned field of 8. The negation is done unsigned because the most negative count
        // has no signed opposite.
        if (count && *count < 0) {
            directive.leftAlign = true;
            directive.width = static_cast<size_t>(std::min<uint64_t>(0 - static_cast<uint64_t>(*count), kFormatLimit));
        } else if (count) {
            directive.width = static_cast<size_t>(std::min<int64_t>(*count, kFormatLimit));
        }
    }

    void ReadPrecision() {
        if (Peek() != U'*') {
            directive.precision = static_cast<int>(ReadDigits());
            return;
        }
        ++at;
        const std::optional<int64_t> count = TakeCount();
        // A negative count leaves the precision at -1, as if none had been given.
        if (count && *count >= 0) {
            directive.precision = static_cast<int>(std::min<int64_t>(*count, kFormatLimit));
        }
    }

    void ReadLength() {
        if (Peek() == U'h') {
            ++at;
            directive.lengthBits = 16;
            if (Peek() == U'h') {
                ++at;
                directive.lengthBits = 8;
            }
            return;
        }
        // Any run of these letters is skipped, such as ll or z, since the width comes from the
        // argument.
        while (Peek() == U'l' || Peek() == U'L' || Peek() == U'q' || Peek() == U'j' || Peek() == U'z' ||
               Peek() == U't') {
            ++at;
        }
    }

    size_t ReadDigits() {
        size_t count = 0;
        while (Peek() >= U'0' && Peek() <= U'9') {
            // Capping at each digit keeps the count from overflowing however many digits follow,
            // and lets the result fit the int that holds a precision.
            count = std::min<size_t>(count * 10 + (Peek() - U'0'), kFormatLimit);
            ++at;
        }
        return count;
    }

    std::optional<int64_t> TakeCount() {
        if (nextArg >= args.size()) {
            // Only noted, so that reading goes on to the conversion letter.
            missingArgument = true;
            return std::nullopt;
        }
        // Counts are taken in reading order and before the value: "%*.*f" uses up width, precision
        // and number.
        return CountOf(args[nextArg++]);
    }

    std::basic_string_view<CharT> format;
    size_t& at;
    FormatArgs args;
    size_t& nextArg;
    FormatDirective directive;
    bool missingArgument = false;
};

template <typename CharT>
std::basic_string<CharT> FormatText(std::basic_string_view<CharT> format, FormatArgs args) {
    constexpr auto npos = std::basic_string_view<CharT>::npos;
    FormatOutput<CharT> out;
    size_t nextArg = 0;
    size_t at = 0;
    // Once the output is full, nothing more could be added, so the rest of the format is not read.
    while (at < format.size() && !out.Full()) {
        const size_t percent = format.find(CharT('%'), at);
        out.Append(format.substr(at, percent == npos ? npos : percent - at));
        if (percent == npos) {
            break;
        }
        at = percent + 1;
        const std::optional<FormatDirective> directive = DirectiveReader<CharT>(format, at, args, nextArg).Read();
        // "%%" is tested before the argument check because it needs none and must work with an
        // empty list.
        if (directive && directive->conversion == '%') {
            out.AppendRepeated(CharT('%'), 1);
        } else if (directive && nextArg < args.size()) {
            WriteArgument(out, *directive, args[nextArg++]);
        } else {
            // Copies the directive from its '%' to where reading stopped: "%d" without an argument
            // stays "%d". Arguments already taken by a '*' are not given back.
            out.Append(format.substr(percent, at - percent));
        }
    }
    return out.Take();
}

}  // namespace

// Both overloads run the same template; the format's character type decides the output's, whatever
// text the arguments hold.
std::string VFormat(std::string_view format, FormatArgs args) {
    return FormatText(format, args);
}

std::u16string VFormat(std::u16string_view format, FormatArgs args) {
    return FormatText(format, args);
}

}  // namespace Lark
