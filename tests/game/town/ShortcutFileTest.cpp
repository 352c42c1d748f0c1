/*
 * Checks how a web address is taken from an Internet shortcut, from the characters an address may
 * hold up to a lookup on disk. IsWebAddress is tried alone, then ReadShortcutAddress on text in
 * memory, and last FindShortcutAddress on files that Python writes to a temporary folder. The
 * tests share no state and can run in any order; the last one needs python3 on the command path.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/town/CreditsShortcut.h"
#include "game/town/ShortcutFile.h"
#include "support/TempFolder.h"

namespace {

using Lark::IsWebAddress;
using Lark::ReadShortcutAddress;

// The scheme counts in either case and something must follow it. After it only visible ASCII
// passes: blanks, control characters and non-ASCII bytes fail, while an escape such as %20 is
// fine. The last two rows sit on either side of the cap: the scheme takes 8 characters, so adding
// the cap less 8 gives exactly the cap, and adding the cap less 7 gives one too many.
TEST(ShortcutFile, OnlyPrintableHttpAndHttpsAddressesAreWebAddresses) {
    struct Case {
        // One row has a NUL inside, which a plain C string would end at; its length of 22 covers
        // 20 characters up to the slash, the NUL and the x.
        std::string address;
        bool web;
    };
    const Case cases[] = {
            {"http://example.org", true},
            {"https://example.org/path?a=1&b=%20#top", true},
            {"HTTPS://EXAMPLE.ORG/", true},
            {"https://", false},
            {"http:/example.org", false},
            {"ftp://example.org/", false},
            {"file:///etc/passwd", false},
            {"javascript:alert(1)", false},
            {"example.org", false},
            {"", false},
            {" https://example.org/", false},
            {"https://example.org/a b", false},
            {"https://example.org/a\tb", false},
            {"https://example.org/\x7f", false},
            {"https://example.org/\n--help", false},
            {std::string("https://example.org/\0x", 22), false},
            {"https://example.org/\xc3\xa9", false},
            {"https://" + std::string(Lark::kMaxWebAddressLength - 8, 'a'), true},
            {"https://" + std::string(Lark::kMaxWebAddressLength - 7, 'a'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
    }
}

// The key is chosen before its address is checked: the first URL key of the first such section is
// taken, and when its address is refused no other is tried. Names match whole, without regard to
// case or to blanks around them, so URLS is not URL.
TEST(ShortcutFile, TheAddressIsTheUrlKeyOfTheInternetShortcutSection) {
    struct Case {
        const char* what;
        std::string text;
        // Empty when no address may come back, whether the key was not found or its address was
        // refused.
        std::optional<std::string> address;
    };
    const Case cases[] = {
            {"as Windows writes it", "[InternetShortcut]\r\nURL=https://example.org/\r\n", "https://example.org/"},
            {"line feeds only", "[InternetShortcut]\nURL=http://example.org/x\n", "http://example.org/x"},
            {"no line end", "[InternetShortcut]\nURL=http://example.org/x", "http://example.org/x"},
            {"blanks and case", "\xEF\xBB\xBF [internetshortcut] \r\n  url = https://example.org/  \r\n",
             "https://example.org/"},
            {"other keys and sections around",
             "[{000214A0-0000-0000-C000-000000000046}]\r\nURL=https://elsewhere.example/\r\n"
             "[InternetShortcut]\r\nIDList=\r\nURL=https://example.org/\r\nIconIndex=0\r\n[Other]\r\nURL=x\r\n",
             "https://example.org/"},
            {"the first key counts", "[InternetShortcut]\nURL=https://one.example/\nURL=https://two.example/\n",
             "https://one.example/"},
            {"no section", "URL=https://example.org/\n", std::nullopt},
            {"another section only", "[Shortcut]\nURL=https://example.org/\n", std::nullopt},
            {"no key", "[InternetShortcut]\nIconIndex=0\n", std::nullopt},
            {"key without equals", "[InternetShortcut]\nURL https://example.org/\n", std::nullopt},
            {"a longer key", "[InternetShortcut]\nURLS=https://example.org/\n", std::nullopt},
            {"empty", "", std::nullopt},
            {"file scheme", "[InternetShortcut]\nURL=file:///etc/passwd\n", std::nullopt},
            {"script scheme", "[InternetShortcut]\nURL=javascript:alert(1)\n", std::nullopt},
            {"a blank inside", "[InternetShortcut]\nURL=https://example.org/a b\n", std::nullopt},
            {"a control character", "[InternetShortcut]\nURL=https://example.org/\x1b[0m\n", std::nullopt},
            {"a carriage return inside", "[InternetShortcut]\nURL=https://exa\rmple.org/\n", std::nullopt},
            {"a bad first key hides a later good one", "[InternetShortcut]\nURL=file:///x\nURL=https://example.org/\n",
             std::nullopt},
            {"a second such section does not count",
             "[InternetShortcut]\nIconIndex=0\n[InternetShortcut]\nURL=https://example.org/\n", std::nullopt},
            {"unclosed section", "[InternetShortcut\nURL=https://example.org/\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadShortcutAddress(c.text), c.address) << c.what;
    }
}

TEST(ShortcutFile, TextLongerThanTheCapIsRefusedWhole) {
    const std::string head = "[InternetShortcut]\r\nURL=https://example.org/\r\n";
    // The head is 46 characters long, so the semicolons bring the text to exactly the cap. They
    // form one last line without a key.
    const std::string fits = head + std::string(Lark::kMaxShortcutFileSize - head.size(), ';');
    EXPECT_EQ(ReadShortcutAddress(fits), "https://example.org/");
    // One character more loses the address, although it still stands at the front: the text is not
    // cut to fit.
    EXPECT_EQ(ReadShortcutAddress(fits + ";"), std::nullopt);
}

// Python's INI writer, with CRLF line ends as Windows writes them; with the key as given and
// without blanks around '=' (as Windows does), and with its own defaults (lower-case key, blanks).
TEST(ShortcutFile, AShortcutWrittenByPythonsIniWriterGivesItsAddress) {
    const TempFolder folder;
    // ConfigParser lowers the case of keys unless optionxform is replaced, here by str. The
    // address must hold no bare percent sign, which its default interpolation would refuse.
    const std::string script =
            "import configparser, sys\n"
            "for name, keep_case in (('windows', True), ('python', False)):\n"
            "    c = configparser.ConfigParser()\n"
            "    if keep_case:\n"
            "        c.optionxform = str\n"
            "    c['InternetShortcut'] = {'URL': 'https://example.org/demo?x=1', 'IconIndex': '0'}\n"
            "    c['{000214A0-0000-0000-C000-000000000046}'] = {'Prop3': '19,11'}\n"
            "    with open(sys.argv[1] + '/' + name + '.url', 'w', newline='\\r\\n') as f:\n"
            "        c.write(f, space_around_delimiters=not keep_case)\n";
    const std::string scriptPath = folder.write("write_shortcuts.py", script);
    // The quotes keep a folder path with blanks in one piece. A failed script ends the test here,
    // as the files read below would be missing.
    ASSERT_EQ(std::system(("python3 '" + scriptPath + "' '" + folder.path().string() + "'").c_str()), 0);

    // Binary mode keeps the carriage returns that the search below looks for.
    std::ifstream windows(folder.file("windows.url"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(windows)), std::istreambuf_iterator<char>());
    ASSERT_NE(written.find("[InternetShortcut]\r\nURL=https://example.org/demo?x=1\r\n"), std::string::npos) << written;
    for (const char* name : {"windows", "python"}) {
        EXPECT_EQ(Lark::FindShortcutAddress(folder.path().string(), name), "https://example.org/demo?x=1") << name;
    }
}

}  // namespace
