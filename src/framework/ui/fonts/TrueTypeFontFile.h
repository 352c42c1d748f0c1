#pragma once

#include <string>
#include <string_view>

namespace Lark {

// The file that a TrueType font opened from the path reads: the path narrowed. The default font
// of dialogs, buttons and the debug overlay is "arial.ttf" in the fonts folder; when the fonts
// folder has no such file, DejaVu Sans (fonts-dejavu-core, in its "dejavu" folder) stands in, so
// that default texts measure and draw alike on every machine.
std::string TrueTypeFontFile(std::u16string_view path);

// The stand-in's path inside the fonts folder.
inline constexpr std::u16string_view kDefaultFontStandIn = u"dejavu/DejaVuSans.ttf";

}  // namespace Lark
