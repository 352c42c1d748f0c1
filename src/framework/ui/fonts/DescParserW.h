#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/fonts/DataElement.h"
#include "framework/ui/fonts/ListDataElement.h"

namespace Lark {

class DescriptorFile;

// The reader of font descriptor files: a small command language of items, parenthesised lists
// and named values (Defines). It cuts a file into commands at ';', parses each into a list whose
// first item names the command and hands it to HandleCommand, which a derived class implements.
//
// A descriptor is hostile input. Lists nest at most kMaxNesting deep, a parser makes at most
// kMaxElements elements (and kMaxCharacters characters in the texts it copies) in its life, and a
// command is at most kMaxCommandLength characters long; each limit fails through Error with its
// own message, so no file can exhaust the stack or the memory.
class DescParserW {
public:
    static constexpr int32_t kMaxNesting = 256;
    static constexpr size_t kMaxElements = 1'000'000;
    static constexpr size_t kMaxCharacters = size_t{1} << 24;
    static constexpr size_t kMaxCommandLength = size_t{1} << 20;

    DescParserW() = default;
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;
    virtual ~DescParserW() = default;

    // Every failure of the parser ends here. This one keeps the message as the error text and
    // returns false; a derived class may report it instead.
    virtual bool Error(const std::u16string& message);
    // A descriptor that cannot be opened: this one logs it; a derived class may report it
    // otherwise.
    virtual void OpenFailed(const std::string& path);
    // The Define of that name, ignoring the case of A-Z; null when there is none.
    virtual const DataElement* FindDefine(std::u16string_view name) const;
    // Runs one parsed command (never empty, its first item a single text).
    virtual bool HandleCommand(const ListDataElement& command) = 0;

    // Reads and runs the whole file: 8-bit characters, or UTF-16 after a byte-order mark. True
    // when every command succeeded; reading stops at the first that fails. A file that cannot be
    // opened gives false, goes to OpenFailed, and runs nothing.
    [[nodiscard]] bool LoadDescriptor(const std::string& path);
    // Parses one command's text and runs it; an empty command does nothing and succeeds.
    bool ParseCommand(const std::u16string& text);
    // Tokenizes text from *position (0 when null) into target, moving the position on. With
    // listEndExpected the call ends after the ')' that closes the list.
    bool ParseToList(std::u16string_view text, ListDataElement& target, bool listEndExpected, size_t* position);

    // A literal: the text starts with a digit, '-', '+', an apostrophe or a double quote. Any
    // other text is a name that may refer to a Define.
    static bool IsImmediate(std::u16string_view text);
    // A text in apostrophes or double quotes (by its first character) without those quote
    // characters, except that a run of n of them leaves n - 1; any other text unchanged.
    static std::u16string Unquote(std::u16string_view text);
    // A single text as stored; a list as "(a, b, (c, d))".
    static std::u16string DataElementToString(const DataElement& element);

    // A single item's value: the unquoted text of its single Define, or its own unquoted text
    // when it names none. False for a list, or for a name whose Define is a list.
    bool GetValue(const DataElement& element, std::u16string& out) const;
    // A copy of the list with every name replaced by a copy of its Define and every quoted text
    // unquoted; out is emptied first. A name without a Define fails with "Unable to Dereference".
    bool ExpandList(const ListDataElement& list, ListDataElement& out);
    // ExpandList for a list; a copy of the list Define for a name. False, with no message, for a
    // name whose Define is missing or single.
    bool DataToList(const DataElement& element, ListDataElement& out);
    // The texts of a list (expanded) or of a list Define, none of them a list.
    bool DataToStringList(const DataElement& element, std::vector<std::u16string>& out);
    // The same texts read as numbers; the first that does not read fails the call.
    bool DataToIntList(const DataElement& element, std::vector<int>& out);
    bool DataToDoubleList(const DataElement& element, std::vector<double>& out);

    const std::u16string& GetErrorText() const { return errorText; }
    // The line (from 1) where the command being read starts, and its text; 0 and empty while
    // no file is being read.
    int32_t GetCommandLine() const { return commandLine; }
    const std::u16string& GetCommandText() const { return commandText; }

protected:
    // Stores the value under the upper-cased name, in place of any Define of that name.
    void SetDefine(std::u16string_view name, std::unique_ptr<DataElement> value);
    void RemoveDefine(std::u16string_view name);
    // Counts elements and characters about to be made against the parser's limits; false, after
    // reporting "Too Many Elements", when they would pass them.
    bool Charge(size_t elements, size_t characters);
    // A copy of a Define's value, charged; null (reported) when over the limits.
    std::unique_ptr<DataElement> CopyDefine(const DataElement& value);

private:
    bool ParseList(std::u16string_view text, ListDataElement& target, bool listEndExpected, size_t& position,
                   int32_t depth);
    // ExpandList for a list whose items lie at nesting depth + 1.
    bool ExpandInto(const ListDataElement& list, ListDataElement& out, int32_t depth);
    // Cuts the file into commands and runs each; false at the first that fails.
    bool RunCommands(DescriptorFile& file);
    // The end of a command read from a file: parse and run it unless it is empty.
    bool FinishCommand();

    std::u16string errorText;
    int32_t commandLine = 0;
    std::u16string commandText;
    std::map<std::u16string, std::unique_ptr<DataElement>, std::less<>> defines;
    size_t elementsMade = 0;
    size_t charactersMade = 0;
};

}  // namespace Lark
