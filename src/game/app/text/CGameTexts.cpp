#include "game/app/text/CGameTexts.h"

#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/ReadDiskFile.h"
#include "platform/system/Utf8.h"

namespace Lark {

namespace {

void AppendUtf16(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void DropCarriageReturns(std::u16string& text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) {
            kept.push_back(text[i]);
        }
    }
    text.swap(kept);
}

}  // namespace

std::u16string DecodeUnicodeText(std::string_view bytes) {
    std::u16string text;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        for (size_t position = 3; position < bytes.size();) {
            AppendUtf16(text, platform::decodeUtf8(bytes, position));
        }
    } else {
        const size_t start = bytes.starts_with("\xFF\xFE") ? 2 : 0;
        text.reserve((bytes.size() - start) / 2);
        for (size_t i = start; i + 1 < bytes.size(); i += 2) {
            text.push_back(
                    static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
        }
    }
    DropCarriageReturns(text);
    return text;
}

std::u16string ReadWideTextLine(std::u16string_view& text) {
    std::u16string line;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\n') {
            if (!line.empty()) {
                ++i;
                break;
            }
        } else if (c == u'n' && !line.empty() && line.back() == u'\\') {
            line.back() = u'\n';
        } else if (c == u'\t') {
            line.append(4, u' ');
        } else {
            line.push_back(c);
        }
    }
    text.remove_prefix(i);
    return line;
}

void CGameTexts::Load() {
    std::string bytes;
    if (!ReadDiskFile(kFileName, kMaxFileSize, bytes)) {
        return;
    }
    const std::u16string decoded = DecodeUnicodeText(bytes);
    std::u16string_view rest = decoded;
    for (std::u16string line = ReadWideTextLine(rest); !line.empty(); line = ReadWideTextLine(rest)) {
        const std::u16string word = GetFirstWord(line);
        const int32_t id = ReadDecimalInt(word);
        if (id != 0) {
            texts[id] = word.size() < line.size() ? line.substr(word.size() + 1) : std::u16string();
        }
    }
}

std::u16string CGameTexts::Get(int32_t id) const {
    const auto found = texts.find(id);
    return found != texts.end() ? found->second : std::u16string();
}

bool CGameTexts::Has(int32_t id) const {
    return texts.contains(id);
}

}  // namespace Lark
