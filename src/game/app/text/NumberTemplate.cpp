/*
 * Fills the placeholders of a line in one scan that looks one unit ahead, appending to a separate
 * result so that inserted digits are not scanned again.
 */
#include "game/app/text/NumberTemplate.h"

#include "framework/core/LarkFormat.h"

namespace Lark {

std::u16string FillNumberTemplate(std::u16string_view text, std::span<const int32_t> numbers) {
    std::u16string filled;
    filled.reserve(text.size());
    size_t next = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        const char16_t following = index + 1 < text.size() ? text[index + 1] : u'\0';
        if (unit != u'%' || (following != u'i' && following != u'd' && following != u'%')) {
            filled += unit;
            continue;
        }
        // Both units of the pair are consumed, so "%%i" gives "%i" and takes no number.
        ++index;
        if (following == u'%') {
            filled += u'%';
        } else {
            filled += Format(u"%i", next < numbers.size() ? numbers[next++] : 0);
        }
    }
    return filled;
}

}  // namespace Lark
