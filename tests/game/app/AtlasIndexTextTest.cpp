#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/AtlasIndexText.h"
#include "game/app/ResourceIndexes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/app/xml/ReadDiskFile.h"
#include "support/FileRegistryScope.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::AtlasIndexText;

namespace {

// The elements as text: "name{a=1,b=2}" one a line.
std::string Show(const std::vector<AtlasIndexText::Element>& elements) {
    std::string text;
    for (const AtlasIndexText::Element& element : elements) {
        text += "inf{";
        for (const AtlasIndexText::Attribute& attribute : element.attributes) {
            text += std::string(attribute.name) + "=" + std::string(attribute.value) + ",";
        }
        text += "}\n";
    }
    return text;
}

std::string Show(const Lark::CXmlNode& root) {
    std::string text;
    for (int32_t i = 0; i < root.GetChildCount(); ++i) {
        const Lark::CXmlNode& child = *root.GetChild(i);
        text += child.name + "{";
        for (int32_t a = 0; a < child.GetAttributeCount(); ++a) {
            text += child.GetAttribute(a)->name + "=" + child.GetAttribute(a)->value + ",";
        }
        text += "}\n";
    }
    return text;
}

class AtlasIndexTextFolder : public ::testing::Test {
protected:
    // The text as the XML reader reads it from a file: its root's children, or none.
    std::optional<std::string> ThroughTheXmlReader(const std::string& text) {
        folder.write("index.xml", text);
        const std::unique_ptr<Lark::CXmlNode> root = Lark::LoadXmlFile(std::string_view("index.xml"));
        if (root == nullptr || root->name != "root") {
            return std::nullopt;
        }
        return Show(*root);
    }

    // A text that is read straight gives what the XML reader gives.
    void ExpectTheXmlReadersElements(const std::string& text, const std::string& what) {
        const std::optional<std::vector<AtlasIndexText::Element>> read = AtlasIndexText::Read(text);
        if (!read.has_value()) {
            return;
        }
        const std::optional<std::string> reference = ThroughTheXmlReader(text);
        ASSERT_TRUE(reference.has_value()) << what << ": read straight, but not by the XML reader";
        EXPECT_EQ(Show(*read), *reference) << what;
    }

    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    WorkingFolderScope working{folder.path()};
};

// The index as its writer leaves it, a few entries long.
std::string WrittenIndex(const std::filesystem::path& folder) {
    Lark::ResourceIndexes indexes;
    indexes.ReadAtlasDescription("images/a/atlas_a.xml");
    EXPECT_TRUE(indexes.WriteAtlasIndex());
    std::string text;
    EXPECT_TRUE(Lark::ReadDiskFile((folder / Lark::ResourceIndexes::kAtlasIndexFile).string(), 1 << 20, text));
    return text;
}

}  // namespace

// The cache as WriteAtlasIndex writes it is read straight, attribute by attribute as the text
// gives them, with the values the XML reader gives.
TEST_F(AtlasIndexTextFolder, ReadsTheWritersTextStraight) {
    folder.write("images/a/atlas_a.xml",
                 R"(<root><inf n="images/hud/b" r="1 2 3 4" numb_cols="2" numb_rows="3" frame_delay="0.5"
                    m_x_shift="-1" m_y_shift="7"/><inf n="Images\hud\A" r="0 0 8 8"/></root>)");
    const std::string text = WrittenIndex(folder.path());
    const std::optional<std::vector<AtlasIndexText::Element>> read = AtlasIndexText::Read(text);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(Show(*read),
              "inf{n=Images\\hud\\A,fn=images/a/atlas_a,w=0,h=0,r=0 0 8 8,}\n"
              "inf{n=images/hud/b,fn=images/a/atlas_a,w=0,h=0,r=1 2 3 4,nr=3,nc=2,fd=0.500000,cx=-1,cy=7,}\n");
    EXPECT_EQ(ThroughTheXmlReader(text), Show(*read));
    EXPECT_EQ(Show(*AtlasIndexText::Read(std::string(Lark::kXmlDeclaration) + "<root />\n")), "");
}

// Anything the writer does not write is left to the XML reader: entities, other quotes, elements,
// text and comments, a name given twice, control characters, anything after the root.
TEST_F(AtlasIndexTextFolder, LeavesEveryOtherFormToTheXmlReader) {
    const std::string head(Lark::kXmlDeclaration);
    for (const std::string& body : std::vector<std::string>{
                 R"(<root><inf n="a&amp;b"/></root>)",
                 R"(<root><inf n='a'/></root>)",
                 R"(<root><other n="a"/></root>)",
                 R"(<root><inf n="a"></inf></root>)",
                 R"(<root><inf n="a" n="b"/></root>)",
                 R"(<root><inf n = "a"/></root>)",
                 R"(<root><inf n="a"b="c"/></root>)",
                 R"(<root><infn="a"/></root>)",
                 R"(<root><inf N="a"/></root>)",
                 R"(<root><!-- c --><inf n="a"/></root>)",
                 R"(<root>text<inf n="a"/></root>)",
                 "<root><inf n=\"a\tb\"/></root>",
                 std::string("<root><inf n=\"a\0b\"/></root>", 26),
                 R"(<root><inf n="a"/></root><root/>)",
                 R"(<root><inf n="a"/>)",
                 R"(<root x="1"><inf n="a"/></root>)",
                 R"(<other><inf n="a"/></other>)",
         }) {
        EXPECT_FALSE(AtlasIndexText::Read(head + body).has_value()) << body;
    }
    EXPECT_FALSE(AtlasIndexText::Read(R"(<root><inf n="a"/></root>)").has_value()) << "no declaration";
    EXPECT_FALSE(AtlasIndexText::Read("").has_value());
}

// Whatever a damaged cache holds, a text read straight gives the XML reader's elements: the
// writer's text cut at every byte, and with each of its bytes in turn replaced by a byte that
// means something to either reader.
TEST_F(AtlasIndexTextFolder, ADamagedTextReadStraightGivesTheXmlReadersElements) {
    folder.write("images/a/atlas_a.xml",
                 R"(<root><inf n="images/b" r="1 2 3 4" numb_cols="2"/><inf n="images/a" r="0 0 8 8"/></root>)");
    const std::string text = WrittenIndex(folder.path());
    ASSERT_TRUE(AtlasIndexText::Read(text).has_value());
    for (size_t length = 0; length <= text.size(); ++length) {
        ExpectTheXmlReadersElements(text.substr(0, length), "cut at " + std::to_string(length));
    }
    for (size_t at = Lark::kXmlDeclaration.size(); at < text.size(); ++at) {
        for (const char byte : {'&', '<', '>', '"', '\'', ' ', '\n', '\0', '=', '/', 'x', '\x80', '\x01'}) {
            std::string damaged = text;
            damaged[at] = byte;
            ExpectTheXmlReadersElements(damaged, "byte " + std::to_string(at) + " made " + std::to_string(byte));
        }
    }
}
