#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Lark {

// Puts numbers into a line from the text table. Such lines come from data, so they never reach
// printf-style formatting: "%i" and "%d" take the next number in order (0 once the numbers run
// out), "%%" gives one "%", and every other "%" sequence (a lone "%" at the end too) is copied as
// it stands.
std::u16string FillNumberTemplate(std::u16string_view text, std::span<const int32_t> numbers);
inline std::u16string FillNumberTemplate(std::u16string_view text, std::initializer_list<int32_t> numbers) {
    return FillNumberTemplate(text, std::span<const int32_t>(numbers.begin(), numbers.size()));
}

}  // namespace Lark
