#include "framework/ui/fonts/DescParserW.h"

#include "framework/core/LarkLog.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/DescriptorFile.h"
#include "framework/ui/fonts/SingleDataElementW.h"

namespace Lark {

bool DescParserW::Error(const std::u16string& message) {
    errorText = message;
    return false;
}

void DescParserW::OpenFailed(const std::string& path) {
    LogMessage("Font descriptor %s cannot be opened", path.c_str());
}

const DataElement* DescParserW::FindDefine(std::u16string_view name) const {
    const auto found = defines.find(ToUpper(name));
    return found != defines.end() ? found->second.get() : nullptr;
}

void DescParserW::SetDefine(std::u16string_view name, std::unique_ptr<DataElement> value) {
    defines[ToUpper(name)] = std::move(value);
}

void DescParserW::RemoveDefine(std::u16string_view name) {
    defines.erase(ToUpper(name));
}

bool DescParserW::Charge(size_t elements, size_t characters) {
    if (elements > kMaxElements - elementsMade || characters > kMaxCharacters - charactersMade) {
        // Spent, so that every later attempt fails too.
        elementsMade = kMaxElements;
        return Error(u"Too Many Elements");
    }
    elementsMade += elements;
    charactersMade += characters;
    return true;
}

std::unique_ptr<DataElement> DescParserW::CopyDefine(const DataElement& value) {
    if (!Charge(value.CountElements(), value.CountCharacters())) {
        return nullptr;
    }
    return value.Duplicate();
}

bool DescParserW::ParseCommand(const std::u16string& text) {
    ListDataElement command;
    size_t position = 0;
    if (!ParseToList(text, command, false, &position)) {
        return false;
    }
    if (command.IsEmpty()) {
        return true;
    }
    if (command.GetItem(0).IsList()) {
        return Error(u"Missing Command");
    }
    return HandleCommand(command);
}

bool DescParserW::LoadDescriptor(const std::string& path) {
    errorText.clear();
    commandLine = 0;
    commandText.clear();
    DescriptorFile file;
    if (!file.Open(path)) {
        OpenFailed(path);
        return false;
    }
    const bool succeeded = RunCommands(file);
    commandText.clear();
    commandLine = 0;
    return succeeded;
}

bool DescParserW::FinishCommand() {
    const bool succeeded = commandText.empty() || ParseCommand(commandText);
    commandText.clear();
    return succeeded;
}

// How a file is cut into commands:
// - carriage returns are dropped; every line feed counts a line;
// - at the start of a command and of each line, blanks and line feeds are skipped, and a line
//   whose first other character is '#' is a comment up to and including its line feed;
// - apostrophes and double quotes open and close runs in which ';' is an ordinary character; in
//   a run a backslash is held back and written out in front of the next character, which then
//   toggles nothing; outside runs it is written at once;
// - ';' outside runs ends the command and is not kept.
bool DescParserW::RunCommands(DescriptorFile& file) {
    int32_t line = 1;
    bool atLineStart = true;
    bool inComment = false;
    bool inApostrophes = false;
    bool inDoubleQuotes = false;
    bool heldBackslash = false;
    const auto append = [&](char16_t c) {
        if (commandText.empty()) {
            commandLine = line;
        }
        commandText += c;
        if (c == u'\n') {
            ++line;
            atLineStart = true;
        }
        return commandText.size() <= kMaxCommandLength || Error(u"Command Too Long");
    };
    char16_t c = 0;
    while (file.Next(c)) {
        if (c == u'\r') {
            continue;
        }
        if (inComment) {
            if (c == u'\n') {
                ++line;
                inComment = false;
                atLineStart = true;
            }
            continue;
        }
        if (atLineStart) {
            if (c == u' ' || c == u'\t' || c == u'\n') {
                line += c == u'\n' ? 1 : 0;
                continue;
            }
            atLineStart = false;
            if (c == u'#') {
                inComment = true;
                continue;
            }
        }
        bool kept = true;
        if (inApostrophes || inDoubleQuotes) {
            if (heldBackslash) {
                heldBackslash = false;
                kept = append(u'\\') && append(c);
            } else if (c == u'\\') {
                heldBackslash = true;
            } else {
                inApostrophes = inApostrophes && c != u'\'';
                inDoubleQuotes = inDoubleQuotes && c != u'"';
                kept = append(c);
            }
        } else if (c == u';') {
            kept = FinishCommand();
            atLineStart = true;
        } else {
            inApostrophes = c == u'\'';
            inDoubleQuotes = c == u'"';
            kept = append(c);
        }
        if (!kept) {
            return false;
        }
    }
    if (heldBackslash) {
        commandText += u'\\';
    }
    return FinishCommand();
}

}  // namespace Lark
