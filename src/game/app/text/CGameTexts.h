#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Lark {

// The table of the texts the player reads, addressed by id, loaded once from data/gametexts.txt.
// Ids may be negative (the window title is -1); 0 is never stored.
class CGameTexts {
public:
    static constexpr const char* kFileName = "data/gametexts.txt";
    // Larger files are not read.
    static constexpr size_t kMaxFileSize = 16u << 20;

    // Reads data/gametexts.txt, relative to the current folder. Each line holds an id, one blank
    // and the text; lines that do not start with a non-zero number are passed over, and a later
    // line of the same id replaces the earlier text. A missing or unreadable file leaves the
    // table as it was. A file without a byte-order mark is UTF-16, unless it holds no zero byte
    // and so can hold no entry as UTF-16: then it is read as UTF-8 when it is UTF-8 throughout,
    // and not read otherwise. One log line names the file when it is not read, holds no entry or
    // is read as UTF-8.
    void Load();

    // The text, or the empty text for an id not in the table.
    std::u16string Get(int32_t id) const;
    bool Has(int32_t id) const;
    // Every entry, by id.
    const std::map<int32_t, std::u16string>& GetAll() const { return texts; }

private:
    // Stores the entries of the text; how many lines gave one.
    int32_t ReadEntries(std::u16string_view text);

    std::map<int32_t, std::u16string> texts;
};

// The characters of a Unicode text file: UTF-16 little-endian with or without its byte order
// mark, or UTF-8 when the file starts with EF BB BF. The carriage return of each CR LF pair is
// dropped, as reading in text mode does. Malformed UTF-8 gives U+FFFD; an odd last byte is lost.
std::u16string DecodeUnicodeText(std::string_view bytes);

// Takes the next logical line off the front of the text: empty lines are skipped, a backslash
// followed by n becomes a line break and a tab four blanks. The empty text at the end.
std::u16string ReadWideTextLine(std::u16string_view& text);

}  // namespace Lark
