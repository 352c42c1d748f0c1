/*
 * Gives the demo's tests one view of the built program folder: its file list, raw bytes, XML
 * documents and text table. The list, the documents and the table are each made on first use and
 * kept for the rest of the run, so files changed later go unnoticed there. Existence checks search
 * the sorted list, while single reads go to the disk. XML is examined twice, once as raw markup
 * and once through the game's own loader, and the findings travel with the document.
 */
#include "DemoTree.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/app/text/CGameTexts.h"
#include "game/app/xml/GameXmlFile.h"
#include "platform/system/XmlNesting.h"
#include "support/WorkingFolderScope.h"

namespace demo {

std::filesystem::path gameFolder() {
    return VELLMARSH_DEMO_GAME;
}

const std::vector<std::string>& gameFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        const std::filesystem::path root = gameFolder();
        if (!std::filesystem::is_directory(root)) {
            // Throwing leaves the static list unset, so the next call tries again instead of
            // finding an empty list.
            throw std::runtime_error("no program folder at " + root.string() + ": build the target demo_content");
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
            // The two names are compared with the whole relative path, so they are left out only
            // at the top of the folder.
            if (entry.is_regular_file() && relative != "vellmarsh" && relative != ".stamp") {
                out.push_back(relative);
            }
        }
        // A directory is walked in no set order. gameFileExists searches by halves and needs this
        // sorting; dataXml takes its order from it as well.
        std::sort(out.begin(), out.end());
        return out;
    }();
    return files;
}

bool gameFileExists(const std::string& relative) {
    return std::binary_search(gameFiles().begin(), gameFiles().end(), relative);
}

// Binary mode keeps the bytes as they are on disk, which the UTF-16 table needs. A file that
// cannot be opened gives an empty string, not an error.
std::string readGameFile(const std::string& relative) {
    std::ifstream file(gameFolder() / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

bool pictureExists(const std::string& name) {
    return gameFileExists(name + ".png") || gameFileExists(name + ".jpg") || gameFileExists(name + ".webp");
}

// Unlike a picture's name, a sound's may already carry its extension.
bool soundExists(const std::string& name) {
    return gameFileExists(name) || gameFileExists(name + ".ogg") || gameFileExists(name + ".wav");
}

// Null means the attribute is absent, which callers can tell from an empty value. The pointer
// leads into the node's tree and must not outlive it.
const std::string* attribute(const Lark::CXmlNode& node, const char* key) {
    const Lark::CXmlAttribute* const found = node.FindAttribute(key);
    return found != nullptr ? &found->value : nullptr;
}

std::vector<std::pair<std::string, std::string>> attributes(const Lark::CXmlNode& node) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int32_t i = 0; i < node.GetAttributeCount(); ++i) {
        out.emplace_back(node.GetAttribute(i)->name, node.GetAttribute(i)->value);
    }
    return out;
}

std::vector<const Lark::CXmlNode*> children(const Lark::CXmlNode& node) {
    std::vector<const Lark::CXmlNode*> out;
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        out.push_back(node.GetChild(i));
    }
    return out;
}

// Walks the bytes once, each branch moving on past the piece it recognised. The order of the
// branches matters: "<!--" also begins with "<!", and the last branch takes whatever remains as an
// opening tag.
std::vector<std::string> markupProblems(std::string_view bytes) {
    std::vector<std::string> problems;
    int32_t depth = 0;
    int32_t roots = 0;
    for (size_t at = 0; at < bytes.size();) {
        const bool first = at == 0;
        if (bytes[at] != '<') {
            const size_t next = std::min(bytes.find('<', at), bytes.size());
            const std::string_view text = bytes.substr(at, next - at);
            // Blank space between tags is allowed; any other text is reported, cut to 40
            // characters.
            if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
                problems.push_back("holds text \"" + std::string(text.substr(0, 40)) + "\"");
            }
            at = next;
        } else if (bytes.substr(at, 4) == "<!--") {
            problems.push_back("holds a comment");
            at = platform::xmlSkipPast(bytes, at, "-->");
        } else if (bytes.substr(at, 2) == "<?") {
            const size_t end = platform::xmlSkipPast(bytes, at, "?>");
            // Only an XML declaration on the very first byte is accepted. The blank after "<?xml"
            // keeps longer names such as "<?xml-stylesheet" from passing as one.
            if (!first || bytes.substr(at, 6) != "<?xml ") {
                problems.push_back("holds the instruction " + std::string(bytes.substr(at, end - at)));
            }
            at = end;
        } else if (bytes.substr(at, 2) == "<!") {
            const size_t end = platform::xmlSkipPast(bytes, at, ">");
            problems.push_back("holds the markup " + std::string(bytes.substr(at, std::min<size_t>(end - at, 40))));
            at = end;
        } else if (bytes.substr(at, 2) == "</") {
            --depth;
            at = platform::xmlSkipPast(bytes, at, ">");
        } else {
            bool selfClosing = false;
            const size_t end = platform::xmlTagEnd(bytes, at, selfClosing);
            // Roots are counted only at depth 0, and only the second is reported. In "<a/><b/>"
            // neither tag raises the depth, so the count reaches 2 at b.
            if (depth == 0 && ++roots == 2) {
                problems.push_back("has a second root " + std::string(bytes.substr(at, end - at)));
            }
            depth += selfClosing ? 0 : 1;
            at = end;
        }
    }
    return problems;
}

XmlDocument loadXml(const std::string& relative) {
    XmlDocument document;
    const std::string bytes = readGameFile(relative);
    // Where char is signed, a byte above 127 is negative, so without the cast this would find
    // nothing.
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        document.problems.push_back("holds bytes outside ASCII");
    }
    const std::vector<std::string> markup = markupProblems(bytes);
    document.problems.insert(document.problems.end(), markup.begin(), markup.end());
    // The load is tried whatever the checks found, so a document can have both a root and
    // problems.
    document.root = Lark::LoadXmlFile((gameFolder() / relative).string());
    if (document.root == nullptr) {
        document.problems.push_back("does not load as the game's tree");
    }
    return document;
}

const std::map<int32_t, std::u16string>& gameTexts() {
    static const Lark::CGameTexts table = [] {
        Lark::CGameTexts loaded;
        // Load takes no path, so the program folder is made the working folder around it.
        const WorkingFolderScope inProgramFolder(gameFolder());
        loaded.Load();
        return loaded;
    }();
    return table.GetAll();
}

const std::vector<std::pair<std::string, XmlDocument>>& dataXml() {
    static const std::vector<std::pair<std::string, XmlDocument>> documents = [] {
        std::vector<std::pair<std::string, XmlDocument>> out;
        for (const std::string& file : gameFiles()) {
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".xml") == 0) {
                // Documents that failed to load stay in the list with an empty root, so callers
                // must test the root before walking it.
                out.emplace_back(file, loadXml(file));
            }
        }
        return out;
    }();
    return documents;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    // The added blank ends the last word, which would otherwise be lost. Runs of blanks give no
    // empty words: "a  b" yields "a" and "b".
    for (const char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                out.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

std::string report(const std::vector<std::string>& offenders) {
    std::string out;
    for (const std::string& offender : offenders) {
        // Each entry starts with its own line break, so the list can directly follow a message; no
        // offenders give an empty string.
        out += "\n  " + offender;
    }
    return out;
}

}  // namespace demo
