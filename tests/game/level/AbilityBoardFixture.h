#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LevelBoardFixture.h"
#include "ScriptedBoard.h"
#include "game/app/rules/CAbilitySettings.h"

namespace Lark {
class CMyButton;
}

// A level board of the test's own whose abilities come from records the test writes in place of
// the rules' (the rules' own come back afterwards). The board is not in the widget tree: its
// abilities' updates and presses are called directly.
class AbilityBoardTest : public LevelBoardTest {
public:
    // A record of the rules at the given position of their list.
    static Lark::CAbilitySettings Record(const std::string& name, int32_t availableLevel, float chargeTime,
                                         float workTime, int32_t index);

protected:
    AbilityBoardTest();
    ~AbilityBoardTest() override;
    // The board of the level number, with these records as the rules' abilities and their buttons
    // made; hard mode as given.
    void Open(int32_t level, const std::vector<Lark::CAbilitySettings>& records, bool hard = false);
    // The ability button of that name; null for none.
    Lark::CMyButton* Button(const std::string& name) const;
    Lark::CAbilitySettings& State(const std::string& name) const;
    // The abilities' updates, as the level runs them while it is played.
    void Updates(int32_t count);

    std::unique_ptr<ScriptedBoard> board;

private:
    std::vector<Lark::CAbilitySettings> rulesAbilities;
};
