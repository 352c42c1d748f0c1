#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace Lark {

// One argument of Lark::Format, captured with its type. Strings are held by view: an argument
// list lives only as long as the call that formats it.
class FormatArg {
public:
    enum class Kind : uint8_t { Signed, Unsigned, Floating, Pointer, Narrow, Wide };

    // Numbers, characters, enumerations, pointers and narrow or wide strings (std::string,
    // std::u16string, their views, and null-terminated char and char16_t arrays).
    template <typename T>
    FormatArg(const T& value) noexcept {
        if constexpr (std::is_array_v<T>) {
            const std::remove_extent_t<T>* const first = value;
            Capture(first);
        } else {
            Capture(value);
        }
    }

    Kind GetKind() const { return kind; }
    // Width in bits of an integer after the usual promotion to int: 32 or 64.
    int GetBits() const { return bits; }
    // For an integer that came from a character type, the width of that type: 8, 16 or 32; else 0.
    int GetCharacterBits() const { return characterBits; }
    // Signed, Unsigned and Pointer arguments as raw bits (signed values sign-extended).
    uint64_t GetInteger() const { return integer; }
    double GetFloating() const { return floating; }
    std::string_view GetNarrow() const { return {static_cast<const char*>(text), length}; }
    std::u16string_view GetWide() const { return {static_cast<const char16_t*>(text), length}; }

private:
    template <typename T>
    void Capture(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            SetInteger(Kind::Signed, value ? 1 : 0, 32);
        } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
                             std::is_same_v<T, char32_t>) {
            SetInteger(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned,
                       static_cast<uint64_t>(static_cast<int64_t>(value)), 32);
            characterBits = static_cast<uint8_t>(8 * sizeof(T));
        } else if constexpr (std::is_enum_v<T>) {
            Capture(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            // Narrower types promote to int as they would through printf.
            const uint8_t width = sizeof(T) <= 4 ? 32 : 64;
            if constexpr (std::is_signed_v<T>) {
                SetInteger(Kind::Signed, static_cast<uint64_t>(static_cast<int64_t>(value)), width);
            } else {
                SetInteger(Kind::Unsigned, static_cast<uint64_t>(value), width);
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            kind = Kind::Floating;
            floating = static_cast<double>(value);
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            SetText(Kind::Narrow, value != nullptr ? value : "(null)", value != nullptr ? std::strlen(value) : 6);
        } else if constexpr (std::is_same_v<T, const char16_t*> || std::is_same_v<T, char16_t*>) {
            const std::u16string_view view = value != nullptr ? std::u16string_view(value) : u"(null)";
            SetText(Kind::Wide, view.data(), view.size());
        } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
            SetInteger(Kind::Pointer, reinterpret_cast<uintptr_t>(static_cast<const volatile void*>(value)), 64);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            const std::string_view view = value;
            SetText(Kind::Narrow, view.data(), view.size());
        } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
            const std::u16string_view view = value;
            SetText(Kind::Wide, view.data(), view.size());
        } else {
            static_assert(std::is_void_v<T>, "Format takes numbers, characters, pointers and narrow or wide strings");
        }
    }

    void SetInteger(Kind newKind, uint64_t value, uint8_t width) {
        kind = newKind;
        integer = value;
        bits = width;
    }

    void SetText(Kind newKind, const void* data, size_t size) {
        kind = newKind;
        text = data;
        length = size;
    }

    Kind kind = Kind::Signed;
    uint8_t bits = 32;
    uint8_t characterBits = 0;
    union {
        uint64_t integer = 0;
        double floating;
        const void* text;
    };
    size_t length = 0;
};

}  // namespace Lark
