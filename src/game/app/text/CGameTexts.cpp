/*
 * Fills a map from number to UTF-16 text out of a file on disk and answers look-ups from it. Load
 * reads the bytes, chooses between UTF-16 and UTF-8 and passes the decoded text to ReadEntries,
 * which takes logical lines off its front with ReadWideTextLine and splits each into id and text.
 * Load has to run before Get and Has can find anything.
 */
#include "game/app/text/CGameTexts.h"

#include "framework/core/LarkLog.h"
#include "framework/core/LarkPaths.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/ReadDiskFile.h"
#include "platform/system/Utf8.h"

namespace Lark {

namespace {

// Code points from 0x10000 up need a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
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
        // A carriage return that is not directly followed by a line feed is kept.
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) {
            kept.push_back(text[i]);
        }
    }
    text.swap(kept);
}

std::u16string DecodeUtf8Text(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (size_t position = 0; position < bytes.size();) {
        // The loop has no step of its own: decodeUtf8 must move position forward.
        AppendUtf16(text, platform::decodeUtf8(bytes, position));
    }
    DropCarriageReturns(text);
    return text;
}

// Every entry of the table starts with digits, and a digit in UTF-16 carries a zero byte: a file
// without a byte-order mark and without one zero byte holds no entry as UTF-16.
bool IsPlainlyNotUtf16(std::string_view bytes) {
    return !bytes.empty() && !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xEF\xBB\xBF") &&
           bytes.find('\0') == std::string_view::npos;
}

}  // namespace

std::u16string DecodeUnicodeText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return DecodeUtf8Text(bytes.substr(3));
    }
    const size_t start = bytes.starts_with("\xFF\xFE") ? 2 : 0;
    std::u16string text;
    // Cannot underflow, as start is 2 only when the two mark bytes are there.
    text.reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        // Low byte first: 41 04 gives 0x0441. The casts to uint8_t keep bytes from 0x80 up from
        // being sign-extended into the upper half.
        text.push_back(
                static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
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
            // A break on an empty line is passed over, so an empty result means the text is used
            // up; ReadEntries relies on that to stop.
            if (!line.empty()) {
                ++i;
                break;
            }
        } else if (c == u'n' && !line.empty() && line.back() == u'\\') {
            // The backslash is already in the line and is overwritten, so the pair becomes one
            // character.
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
        // Checked only to word the log line; the read has already failed.
        const std::string why = PathExists(std::string_view(kFileName))
                                        ? Format("it is not a regular file, cannot be read or is larger than %u MiB",
                                                 kMaxFileSize >> 20)
                                        : std::string("there is no such file");
        LogMessage("Text table %s cannot be read (%s); every text is blank", kFileName, why.c_str());
        return;
    }
    if (bytes.empty()) {
        LogMessage("Text table %s is empty; every text is blank", kFileName);
        return;
    }
    // Files with a UTF-8 mark also take this branch, since DecodeUnicodeText recognises the mark
    // itself.
    if (!IsPlainlyNotUtf16(bytes)) {
        if (ReadEntries(DecodeUnicodeText(bytes)) == 0) {
            LogMessage("Text table %s holds no line that starts with an id; every text is blank", kFileName);
        }
        return;
    }
    const std::string notUtf16 =
            Format("Text table %s has no byte-order mark and is plainly not UTF-16 (no zero byte in its %u bytes)",
                   kFileName, bytes.size());
    // Checked before decoding, because the decoder would turn bad bytes into U+FFFD and store
    // damaged texts.
    if (const size_t invalid = platform::findInvalidUtf8(bytes); invalid != std::string_view::npos) {
        LogMessage("%s, nor UTF-8 (the byte at offset %u starts no UTF-8 character); every text is blank",
                   notUtf16.c_str(), invalid);
        return;
    }
    if (ReadEntries(DecodeUtf8Text(bytes)) == 0) {
        LogMessage("%s; read as UTF-8, it holds no line that starts with an id: every text is blank", notUtf16.c_str());
        return;
    }
    LogMessage("%s; it is read as UTF-8", notUtf16.c_str());
}

int32_t CGameTexts::ReadEntries(std::u16string_view text) {
    int32_t count = 0;
    for (std::u16string line = ReadWideTextLine(text); !line.empty(); line = ReadWideTextLine(text)) {
        const std::u16string word = GetFirstWord(line);
        const int32_t id = ReadDecimalInt(word);
        if (id != 0) {
            // Skips the id and one separator: "-1 Title" stores "Title". A line with just an id
            // stores an empty text, which Has reports as present.
            texts[id] = word.size() < line.size() ? line.substr(word.size() + 1) : std::u16string();
            // Counts lines, so an id given twice counts twice.
            ++count;
        }
    }
    return count;
}

std::u16string CGameTexts::Get(int32_t id) const {
    const auto found = texts.find(id);
    return found != texts.end() ? found->second : std::u16string();
}

bool CGameTexts::Has(int32_t id) const {
    return texts.contains(id);
}

}  // namespace Lark
