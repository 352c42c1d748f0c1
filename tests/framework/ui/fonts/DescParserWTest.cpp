/*
 * Tests the descriptor parser from the bottom up: cutting text into items and nested lists,
 * running single commands, looking up and expanding Defines, and reading whole files in several
 * encodings. A subclass of the parser records each command and message, so tests compare rendered
 * text instead of walking element trees. LoadDescriptor cuts a file into command texts, each is
 * tokenized into a list, and HandleCommand receives that list. Defines, messages and the count of
 * elements used stay in the parser object from call to call, so the order of calls inside a test
 * matters.
 */
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/DescParserW.h"
#include "framework/ui/fonts/SingleDataElementW.h"
#include "support/CapturingLogSink.h"
#include "support/FileRegistryScope.h"
#include "support/TempFolder.h"

namespace desc_parser_w_test {

using Lark::DataElement;
using Lark::DescParserW;
using Lark::ListDataElement;
using Lark::SingleDataElementW;

namespace {

// Keeps each command it is handed, rendered, with the line it started on, and every message. A
// command named "fail" fails; "def NAME VALUE" defines NAME as the value (a list expanded).
class LoggingParser : public DescParserW {
public:
    using DescParserW::SetDefine;

    // Records the message and leaves the return value to the base class, so the parser behaves as
    // it would without the recording.
    bool Error(const std::u16string& message) override {
        messages.push_back(Lark::NarrowString(message));
        return DescParserW::Error(message);
    }

    bool HandleCommand(const ListDataElement& command) override {
        // Recorded before the command is judged, so a command that fails is in the list too: "one;
        // fail; three;" leaves two entries.
        commands.emplace_back(GetCommandLine(), DataElementToString(command));
        // The cast relies on the first item being a single element. ParseCommand rejects a command
        // that starts with a list as "Missing Command" before it gets here.
        const std::u16string& name = static_cast<const SingleDataElementW&>(command.GetItem(0)).GetText();
        if (name == u"def" && command.GetSize() == 3) {
            const DataElement& value = command.GetItem(2);
            // Names inside the list are replaced now, at definition time, so defining one of them
            // again later does not change this value.
            auto stored = std::make_unique<ListDataElement>();
            if (value.IsList()) {
                // Returning before SetDefine means that a list with an unknown name, or one that
                // grows past a limit, defines nothing.
                if (!ExpandList(static_cast<const ListDataElement&>(value), *stored)) {
                    return false;
                }
                SetDefine(static_cast<const SingleDataElementW&>(command.GetItem(1)).GetText(), std::move(stored));
            } else {
                // The value still belongs to the command's list, so the Define gets its own copy.
                // It is stored as written, with its quotes: "def WORD 'w'" keeps 'w', and GetValue
                // strips the quotes on reading.
                SetDefine(static_cast<const SingleDataElementW&>(command.GetItem(1)).GetText(), value.Duplicate());
            }
        }
        // Anything but "fail" succeeds, including a "def" with the wrong number of items, which
        // defines nothing.
        return name != u"fail";
    }

    // Tokenizes the text alone: its rendering, or the message it failed with.
    std::string Tokens(const std::u16string& text) {
        ListDataElement list;
        size_t position = 0;
        // With false the text is a whole of its own, so a closing parenthesis without an opening
        // one is an error. True is for text that begins inside a list already opened.
        if (!ParseToList(text, list, false, &position)) {
            return "error: " + messages.back();
        }
        return Lark::NarrowString(DataElementToString(list));
    }

    // A failed ASSERT leaves only this function, and the calling test goes on. The parser's last
    // message is printed to show which Define went wrong.
    void Define(const std::u16string& text) { ASSERT_TRUE(ParseCommand(u"def " + text)) << messages.back(); }

    std::vector<std::pair<int32_t, std::u16string>> commands;
    std::vector<std::string> messages;
};

// A single element's text, for the calls that take one.
SingleDataElementW Item(const std::u16string& text) {
    return SingleDataElementW(text);
}

// The result is the top-level list, so a text that is one list in parentheses comes back as its
// item 0, which is what callers pass on. EXPECT is used because ASSERT cannot stand in a function
// that returns a value.
ListDataElement Parsed(LoggingParser& parser, const std::u16string& text) {
    ListDataElement list;
    size_t position = 0;
    EXPECT_TRUE(parser.ParseToList(text, list, false, &position));
    return list;
}

class DescParserWFileTest : public ::testing::Test {
protected:
    // Runs a file of those bytes.
    bool Load(const std::string& bytes) { return parser.LoadDescriptor(folder.write("font.txt", bytes)); }

    // The UTF-8 text as iconv writes it in that encoding, as "font.txt"; empty when iconv fails.
    std::string IconvDescriptor(const std::string& utf8, const std::string& encoding) {
        const std::string source = folder.write("utf8.txt", utf8);
        const std::string target = folder.file("font.txt");
        // The single quotes keep a path with spaces one word for the shell.
        const std::string command = "iconv -f UTF-8 -t " + encoding + " '" + source + "' > '" + target + "'";
        return std::system(command.c_str()) == 0 ? target : std::string();
    }

    TempFolder folder;
    // Built from the folder's path, so it has to be declared after the folder. Members are
    // destroyed in reverse order, so the folder also outlives it.
    FileRegistryScope files{folder.path().string()};
    LoggingParser parser;
};

// Writes the byte-order mark, then two bytes for each unit. U+0416 has low byte 0x16 and high byte
// 0x04, so it becomes 04 16 in big-endian and 16 04 in little-endian order, whatever the order of
// the machine.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>(c >> 8);
        // The braces make a string of these two characters. Parentheses would mean a count and a
        // character.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

}  // namespace

// The outer parentheses of each expected text are the top-level list itself, so "()" gives "(())"
// and a text of separators alone gives "()". Items are joined by a comma and a space. In "(a,b, (,
// ')" the first comma therefore belongs to an item, because a backslash made it literal. Quotes
// stay in the rendering, but the backslashes are dropped.
TEST(DescParserWTest, TokenizerCutsItemsAndLists) {
    const struct {
        std::u16string text;
        std::string expected;
    } cases[] = {
            {u"(a, b)", "((a, b))"},
            {u"(a b)", "((a, b))"},
            {u"a,,b", "(a, b)"},
            {u" \t\na \n", "(a)"},
            {u"(a)(b)", "((a), (b))"},
            {u"(a)b", "((a), b)"},
            {u"((x, (y)), z)", "(((x, (y)), z))"},
            {u"()", "(())"},
            {u", ,", "()"},
            {u"'a b, c'", "('a b, c')"},
            {u"\"it's\" 'say \"hi\"'", "(\"it's\", 'say \"hi\"')"},
            {u"'(' ')'", "('(', ')')"},
            {u"a\\,b \\( \\'", "(a,b, (, ')"},
            {u"'a\\'b'", "('a'b')"},
            {u"x\\", "(x)"},
            {u"a(b)", "error: Unexpected List Start"},
            {u")", "error: Unexpected List End"},
            {u"(a))", "error: Unexpected List End"},
            {u"'x", "error: Unterminated Single Quotes"},
            {u"\"x", "error: Unterminated Double Quotes"},
            {u"(a", "error: Unterminated List"},
            {u"('a", "error: Unterminated Single Quotes"},
    };
    for (const auto& [text, expected] : cases) {
        // A new parser for each case, so that the last message can only come from this text.
        LoggingParser parser;
        EXPECT_EQ(parser.Tokens(text), expected) << Lark::NarrowString(text);
    }
}

TEST(DescParserWTest, ParsingStartsAndEndsAtThePosition) {
    LoggingParser parser;
    ListDataElement list;
    // Position 2 is the "a" just after the opening parenthesis at 1. Parsing ends with the
    // parenthesis at 8 that closes this list, not with the one at 7 that closes "(b)", and leaves
    // the position at 9, just behind it.
    size_t position = 2;
    ASSERT_TRUE(parser.ParseToList(u"x(a, (b)) c", list, true, &position));
    EXPECT_EQ(position, 9u);
    EXPECT_EQ(Lark::NarrowString(DescParserW::DataElementToString(list)), "(a, (b))");
}

TEST(DescParserWTest, ListsNestAtMost256Deep) {
    LoggingParser parser;
    const std::u16string deepest = std::u16string(256, u'(') + u"x" + std::u16string(256, u')');
    // Only the start is compared because the rendering is long. A failure would begin with "erro"
    // instead.
    EXPECT_EQ(parser.Tokens(deepest).substr(0, 4), "((((");
    const std::u16string tooDeep = std::u16string(257, u'(') + u"x" + std::u16string(257, u')');
    EXPECT_EQ(parser.Tokens(tooDeep), "error: List Nesting Too Deep");
    // Enough to exhaust the stack if each level were a call.
    EXPECT_EQ(parser.Tokens(std::u16string(1'000'000, u'(')), "error: List Nesting Too Deep");
}

// L0 is 200 lists deep and each of the 56 Defines after it adds one, so L56 reaches 200 + 56 =
// 256, the deepest allowed. L57 would be 257. Each text by itself is only one list deep, so the
// limit has to be checked while names are expanded, not only while text is read.
TEST(DescParserWTest, DefinesCannotNestListsDeeperThanTheLimit) {
    LoggingParser parser;
    parser.Define(u"L0 " + std::u16string(200, u'(') + u"1" + std::u16string(200, u')'));
    // Each Define wraps the last in one more list.
    for (int i = 1; i <= 56; ++i) {
        parser.Define(Lark::WidenString("L" + std::to_string(i) + " (L" + std::to_string(i - 1) + ")"));
    }
    EXPECT_FALSE(parser.ParseCommand(u"def L57 (L56)"));
    EXPECT_EQ(parser.messages.back(), "List Nesting Too Deep");
}

// Each Define holds the one before it ten times: A0 has 10 numbers, A1 has 100, A2 has 1000. The
// texts stay short while the expanded lists grow tenfold, so a limit on command length would not
// stop them. The loop ends at the first failure, or after A11 if no limit applied.
TEST(DescParserWTest, DefinesThatMultiplyRunOutOfElements) {
    LoggingParser parser;
    parser.Define(u"A0 (1, 2, 3, 4, 5, 6, 7, 8, 9, 10)");
    bool failed = false;
    for (int i = 1; i < 12 && !failed; ++i) {
        const std::string previous = "A" + std::to_string(i - 1);
        std::string list = "(";
        for (int k = 0; k < 10; ++k) {
            list += previous + (k < 9 ? ", " : ")");
        }
        failed = !parser.ParseCommand(Lark::WidenString("def A" + std::to_string(i) + " " + list));
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(parser.messages.back(), "Too Many Elements");
    // The budget is spent for good.
    EXPECT_FALSE(parser.ParseCommand(u"x (1)"));
    EXPECT_EQ(parser.messages.back(), "Too Many Elements");
}

TEST(DescParserWTest, CommandsNeedANameFirst) {
    LoggingParser parser;
    // A text without items succeeds and never reaches HandleCommand.
    EXPECT_TRUE(parser.ParseCommand(u""));
    EXPECT_TRUE(parser.ParseCommand(u" , ,"));
    EXPECT_TRUE(parser.commands.empty());
    EXPECT_FALSE(parser.ParseCommand(u"(a) b"));
    EXPECT_EQ(parser.messages.back(), "Missing Command");
    EXPECT_TRUE(parser.ParseCommand(u"name (a) b"));
    EXPECT_FALSE(parser.ParseCommand(u"fail"));
    // The two are "name" and "fail". The command that began with a list was refused before it
    // could be recorded.
    EXPECT_EQ(parser.commands.size(), 2u);
}

// Unquote takes off one pair of enclosing quotes and turns a doubled quote inside into one. Two
// quotes alone give one quote, not an empty text, and that is how a descriptor can write the
// apostrophe as a character. A quote at one end only is left alone.
TEST(DescParserWTest, UnquoteAndImmediates) {
    const std::pair<std::u16string, std::u16string> unquoted[] = {
            {u"'it''s'", u"it's"},  {u"''", u"'"},          {u"'a'", u"a"},    {u"\"a\"\"b\"", u"a\"b"},
            {u"\"it's\"", u"it's"}, {u"plain'", u"plain'"}, {u"''''", u"'''"}, {u"", u""},
    };
    for (const auto& [text, expected] : unquoted) {
        EXPECT_EQ(DescParserW::Unquote(text), expected) << Lark::NarrowString(text);
    }
    // A leading digit, sign or quote is enough, so a lone "+" counts although it is no number.
    // ".5" begins with a point and does not count.
    for (const char16_t* literal : {u"0x1", u"9", u"-a", u"+", u"'q'", u"\"q\""}) {
        EXPECT_TRUE(DescParserW::IsImmediate(literal)) << Lark::NarrowString(literal);
    }
    for (const char16_t* name : {u"a1", u"_", u"", u"(", u".5"}) {
        EXPECT_FALSE(DescParserW::IsImmediate(name)) << Lark::NarrowString(name);
    }
}

TEST(DescParserWTest, DefinesAreFoundInAnyCase) {
    LoggingParser parser;
    parser.Define(u"alpha 'one'");
    ASSERT_NE(parser.FindDefine(u"ALPHA"), nullptr);
    // The pointers are equal, so every spelling finds the same stored element and not a copy.
    EXPECT_EQ(parser.FindDefine(u"Alpha"), parser.FindDefine(u"alpha"));
    // Only A-Z fold.
    parser.Define(u"\u00e9t\u00e9 1");
    // The capital T folds, but the accented capitals do not match their small letters, so this
    // spelling finds nothing.
    EXPECT_EQ(parser.FindDefine(u"\u00c9T\u00c9"), nullptr);
    EXPECT_NE(parser.FindDefine(u"\u00e9T\u00e9"), nullptr);
}

TEST(DescParserWTest, ValuesLookUpOneDefineAndUnquote) {
    LoggingParser parser;
    parser.Define(u"NAME 'file.png'");
    parser.Define(u"LIST (1, 2)");
    std::u16string value;
    ASSERT_TRUE(parser.GetValue(Item(u"name"), value));
    EXPECT_EQ(value, u"file.png");
    ASSERT_TRUE(parser.GetValue(Item(u"'it''s'"), value));
    EXPECT_EQ(value, u"it's");
    // A name without a Define is taken as written.
    ASSERT_TRUE(parser.GetValue(Item(u"other"), value));
    EXPECT_EQ(value, u"other");
    // The name is found, but its Define is a list, which has no single value to give.
    EXPECT_FALSE(parser.GetValue(Item(u"LIST"), value));
    EXPECT_FALSE(parser.GetValue(ListDataElement(), value));
}

// Quoted items written in the list lose their quotes, while a name is replaced by its Define just
// as it was stored. So 'x' comes out as x, but WORD comes out as 'w'. Names in inner lists are
// replaced as well.
TEST(DescParserWTest, ExpandingListsReplacesNamesByTheirDefines) {
    LoggingParser parser;
    parser.Define(u"NAME (2, 3)");
    parser.Define(u"WORD 'w'");
    const ListDataElement written = Parsed(parser, u"(1, 'x', NAME, word, (\"y\", Name))");
    ListDataElement expanded;
    ASSERT_TRUE(parser.ExpandList(static_cast<const ListDataElement&>(written.GetItem(0)), expanded));
    // A single Define is copied as stored, quotes and all.
    EXPECT_EQ(Lark::NarrowString(DescParserW::DataElementToString(expanded)), "(1, x, (2, 3), 'w', (y, (2, 3)))");

    std::vector<std::u16string> texts;
    // NAME expands to a list, which cannot become a string. The output stays empty although 1 and
    // 'x' stand before it.
    EXPECT_FALSE(parser.DataToStringList(written.GetItem(0), texts));
    EXPECT_TRUE(texts.empty());

    const ListDataElement missing = Parsed(parser, u"(1, Nowhere)");
    EXPECT_FALSE(parser.ExpandList(static_cast<const ListDataElement&>(missing.GetItem(0)), expanded));
    // The message gives the name as the descriptor spells it, not folded to one case.
    EXPECT_EQ(parser.messages.back(), "Unable to Dereference \"Nowhere\"");
}

TEST(DescParserWTest, ListsAreReadInPlaceOrFromADefine) {
    LoggingParser parser;
    parser.Define(u"NUMBERS (0x1F, -2, '7')");
    parser.Define(u"SINGLE 5");
    std::vector<int> ints;
    ASSERT_TRUE(parser.DataToIntList(Item(u"numbers"), ints));
    // 0x1F is 16 + 15 = 31, and the quoted '7' is read as a number once its quotes are off.
    EXPECT_EQ(ints, (std::vector<int>{31, -2, 7}));
    const ListDataElement written = Parsed(parser, u"(1.5, -.25, NUMBERS)");
    std::vector<double> doubles;
    // NUMBERS becomes a list inside the list, and a list is not a number, so the call fails
    // although 1.5 and -.25 could be read.
    EXPECT_FALSE(parser.DataToDoubleList(written.GetItem(0), doubles));
    const ListDataElement plus = Parsed(parser, u"(1, +5)");
    // A plus sign makes an item an immediate, but the number reader does not accept it.
    EXPECT_FALSE(parser.DataToIntList(plus.GetItem(0), ints));
    const ListDataElement reals = Parsed(parser, u"(1.5, -.25, 3)");
    ASSERT_TRUE(parser.DataToDoubleList(reals.GetItem(0), doubles));
    EXPECT_EQ(doubles, (std::vector<double>{1.5, -0.25, 3}));

    ListDataElement list;
    EXPECT_TRUE(parser.DataToList(Item(u"Numbers"), list));
    EXPECT_EQ(list.GetSize(), 3u);
    // Cleared so that the check below covers just the two calls that follow. DataToList fails
    // without a message, both for a Define that is no list and for an unknown name.
    parser.messages.clear();
    EXPECT_FALSE(parser.DataToList(Item(u"SINGLE"), list));
    EXPECT_FALSE(parser.DataToList(Item(u"absent"), list));
    EXPECT_TRUE(parser.messages.empty());

    std::vector<std::u16string> texts;
    EXPECT_FALSE(parser.DataToStringList(Item(u"absent"), texts));
    EXPECT_EQ(parser.messages.back(), "Unable to Dereference \"absent\"");
    parser.messages.clear();
    // A Define that is not a list fails silently here, while the unknown name above was reported.
    EXPECT_FALSE(parser.DataToStringList(Item(u"single"), texts));
    EXPECT_TRUE(parser.messages.empty());
}

TEST_F(DescParserWFileTest, CommandsAreCutAtSemicolonsOutsideQuotes) {
    ASSERT_TRUE(
            Load("# a comment\n"
                 "  first a\r\n"
                 "   b; second 'x;y' \"p;q\";\n"
                 "third (1,\n"
                 "  # dropped inside the command\n"
                 "  2) # not a comment;fourth#5 ; # a comment after a semicolon\n"
                 ";;\n"
                 "\n"
                 "  last"));
    const std::vector<std::pair<int32_t, std::u16string>> expected = {
            {2, u"(first, a, b)"},
            {3, u"(second, 'x;y', \"p;q\")"},
            {4, u"(third, (1, 2), #, not, a, comment)"},
            {6, u"(fourth#5)"},
            {9, u"(last)"},
    };
    EXPECT_EQ(parser.commands, expected);
    // Line and text describe the command being run, and both are reset once reading is over.
    EXPECT_EQ(parser.GetCommandLine(), 0);
    EXPECT_TRUE(parser.GetCommandText().empty());
}

TEST_F(DescParserWFileTest, ReadingStopsAtTheFirstFailure) {
    EXPECT_FALSE(Load("one;\nfail;\nthree;"));
    ASSERT_EQ(parser.commands.size(), 2u);
    EXPECT_EQ(parser.commands.back().first, 2);
    // The reader does not count parentheses, so a semicolon inside a list still ends the command,
    // and the tokenizer then misses the closing one.
    EXPECT_FALSE(Load("a (b;"));
    EXPECT_EQ(parser.messages.back(), "Unterminated List");
}

TEST_F(DescParserWFileTest, BackslashesInsideQuotesKeepTheirQuote) {
    // Inside quotes "\'" does not close the run, so the ';' after it is part of the command.
    // Outside quotes "\'" opens a run for the reader although the tokenizer takes it literally:
    // the second command is cut only after "d'", and its own apostrophe is left open.
    EXPECT_FALSE(Load("a 'x\\';y'; b \\'c;d'; c;"));
    // The second command fails in the tokenizer, before HandleCommand could record it, and the
    // third is never reached.
    ASSERT_EQ(parser.commands.size(), 1u);
    EXPECT_EQ(parser.commands[0].second, u"(a, 'x';y')");
    EXPECT_EQ(parser.messages.back(), "Unterminated Single Quotes");
}

TEST_F(DescParserWFileTest, OnlyCommentsAndSeparatorsRunNothing) {
    // ", ," is a command text without items, which succeeds and runs nothing, like empty text.
    EXPECT_TRUE(Load("# nothing\n ; ;\n\t# more\n, ,;"));
    EXPECT_TRUE(parser.commands.empty());
    EXPECT_TRUE(Load(""));
}

TEST_F(DescParserWFileTest, ByteOrderMarksChooseTheEncoding) {
    const std::u16string text = u"cmd '\u0416\u00e9';\nnext";
    for (const bool bigEndian : {false, true}) {
        parser.commands.clear();
        ASSERT_TRUE(Load(Utf16(text, bigEndian)));
        ASSERT_EQ(parser.commands.size(), 2u);
        EXPECT_EQ(parser.commands[0].second, u"(cmd, '\u0416\u00e9')");
        EXPECT_EQ(parser.commands[1], (std::pair<int32_t, std::u16string>{2, u"(next)"}));
    }
    // 0xFFFF ends a UTF-16 file; an odd last byte is left out.
    parser.commands.clear();
    // The substr drops the second text's own mark, so only its letter follows the 0xFFFF.
    ASSERT_TRUE(Load(Utf16(u"a;b", false) + "\xFF\xFF" + Utf16(u"c", false).substr(2)));
    EXPECT_EQ(parser.commands.size(), 2u);
    parser.commands.clear();
    ASSERT_TRUE(Load(Utf16(u"a;b", false) + "c"));
    EXPECT_EQ(parser.commands.back().second, u"(b)");
    // Without a mark every byte is the character of its value.
    parser.commands.clear();
    // 0xFF is an ordinary character here, U+00FF. It does not end the file as 0xFFFF does in
    // UTF-16.
    ASSERT_TRUE(Load("x '\xE9\xFF'"));
    EXPECT_EQ(parser.commands.back().second, u"(x, '\u00e9\u00ff')");
}

// The same descriptor as iconv encodes it: UTF-16 with the byte-order mark it chooses, big-endian
// after a mark written as the text's first character, and Latin-1 without a mark.
TEST_F(DescParserWFileTest, FilesEncodedByIconvReadAlike) {
    const struct {
        std::string encoding;
        std::string text;
        std::u16string item;
    } cases[] = {
            {"UTF-16", "cmd '\xC3\xA9\xD0\x96';\r\nnext 1", u"'\u00e9\u0416'"},
            {"UTF-16LE",
             "\xEF\xBB\xBF"
             "cmd '\xC3\xA9\xD0\x96';\r\nnext 1",
             u"'\u00e9\u0416'"},
            {"UTF-16BE",
             "\xEF\xBB\xBF"
             "cmd '\xC3\xA9\xD0\x96';\r\nnext 1",
             u"'\u00e9\u0416'"},
            {"LATIN1", "cmd '\xC3\xA9\xC3\xBF';\r\nnext 1", u"'\u00e9\u00ff'"},
    };
    for (const auto& [encoding, text, item] : cases) {
        const std::string path = IconvDescriptor(text, encoding);
        ASSERT_FALSE(path.empty()) << encoding;
        parser.commands.clear();
        ASSERT_TRUE(parser.LoadDescriptor(path)) << encoding;
        const std::vector<std::pair<int32_t, std::u16string>> expected = {{1, u"(cmd, " + item + u")"},
                                                                          {2, u"(next, 1)"}};
        EXPECT_EQ(parser.commands, expected) << encoding;
    }
}

TEST_F(DescParserWFileTest, AnOverlongCommandFails) {
    // The "x" and the space before the filler take the command two characters past the limit.
    EXPECT_FALSE(Load("x " + std::string(DescParserW::kMaxCommandLength, 'a') + ";"));
    EXPECT_EQ(parser.messages.back(), "Command Too Long");
    EXPECT_TRUE(parser.commands.empty());
}

TEST_F(DescParserWFileTest, AMissingFileIsLoggedAndRunsNothing) {
    // Has to exist before the load to catch its line. The failure goes to the log and not to
    // Error, because there is no command to report.
    const CapturingLogSink log;
    EXPECT_FALSE(parser.LoadDescriptor(folder.file("missing.txt")));
    EXPECT_TRUE(parser.messages.empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("missing.txt"), std::string::npos);
}

TEST_F(DescParserWFileTest, NamesAreMatchedWithoutCaseAndBackslashes) {
    folder.write("Fonts/Font.TXT", "found;");
    // The file was written as "Fonts/Font.TXT". The lookup has to ignore case and take the
    // backslash as a folder separator to find it.
    ASSERT_TRUE(parser.LoadDescriptor(folder.file("fonts") + "\\font.txt"));
    EXPECT_EQ(parser.commands.size(), 1u);
}

}  // namespace desc_parser_w_test
