#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkNumbers.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/LarkXmlEntities.h"

// The input is used as a narrow text and, two bytes a unit, as a wide text. It is fed to the
// formatter as a format, and to the entity coder, the number readers and the path helpers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    std::u16string wide(size / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i) {
        wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }

    const std::string formatted = Lark::Format(narrow, 42, -7.5, "text", u"wide", 'c', nullptr, 3u);
    const std::u16string formattedWide = Lark::Format(wide, u"wide", 1e300, "text", 0, -1LL);
    if (formatted.size() > Lark::kFormatLimit || formattedWide.size() > Lark::kFormatLimit) {
        std::abort();
    }

    if (Lark::DecodeXmlEntities(Lark::EncodeXmlEntities(wide)) != wide) {
        std::abort();
    }
    Lark::DecodeXmlEntities(wide);

    int integer = 0;
    double real = 0.0;
    Lark::ParseInt(wide, integer);
    Lark::ParseInt(narrow, integer);
    Lark::ParseDouble(wide, real);
    Lark::ParseDouble(narrow, real);

    const size_t split = narrow.find('\0');
    const std::string relative = narrow.substr(0, split);
    const std::string base = split == std::string::npos ? std::string() : narrow.substr(split + 1);
    Lark::ResolvePath(relative, base);
    Lark::PathExtension(wide);
    Lark::PathFolder(narrow, true);

    std::vector<std::u16string> tokens;
    Lark::SplitTokens(wide, tokens, wide.substr(0, 2));
    Lark::SplitTokens(wide, tokens, u"");
    return 0;
}
