/*
 * Takes rules from XML text through a file in the temporary folder and a parsed tree into the
 * process-wide rules, with Text as the source of their texts.
 */
#include "RulesFixture.h"

#include "framework/core/LarkFormat.h"
#include "game/app/rules/GameRules.h"
#include "game/app/xml/GameXmlFile.h"

RulesFixture::RulesFixture() {
    Lark::ResetGameRules();
}

RulesFixture::~RulesFixture() {
    Lark::ResetGameRules();
}

std::unique_ptr<Lark::CXmlNode> RulesFixture::Parse(const std::string& xml) {
    std::unique_ptr<Lark::CXmlNode> root = Lark::LoadXmlFile(folder.write("rules.xml", xml));
    // Not an ASSERT, which cannot be used in a function that returns a value; callers must handle
    // a null tree.
    EXPECT_NE(root, nullptr) << xml;
    return root;
}

void RulesFixture::ReadRules(const std::string& xml) {
    if (const std::unique_ptr<Lark::CXmlNode> root = Parse(xml)) {
        Lark::ReadGameRules(*root, texts);
    }
}

std::u16string RulesFixture::Text(int32_t id) {
    if (id == 100) {
        return u"Build";
    }
    // So 400 gives T400, while 500 and other unknown ids give an empty text.
    return id >= 400 && id < 500 ? Lark::Format(u"T%i", id) : std::u16string();
}
