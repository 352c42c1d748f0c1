#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/app/rules/GameRulesReader.h"
#include "game/app/xml/CXmlNode.h"
#include "support/TempFolder.h"

// Rules read from XML text, with every rule put back to its default around each test (the rules
// are process-wide). The text table knows ids 100 (u"Build") and 400 to 499 (u"T<id>").
class RulesFixture : public ::testing::Test {
protected:
    RulesFixture();
    ~RulesFixture() override;

    // The tree of the text; fails the test when it does not parse.
    std::unique_ptr<Lark::CXmlNode> Parse(const std::string& xml);
    // Parses the text and reads it as the rules file.
    void ReadRules(const std::string& xml);

    static std::u16string Text(int32_t id);
    const Lark::GameTextSource texts = &RulesFixture::Text;

private:
    TempFolder folder;
};
