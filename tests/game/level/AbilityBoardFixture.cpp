#include "AbilityBoardFixture.h"

#include <algorithm>

#include "game/app/rules/GameRules.h"
#include "game/app/widgets/CMyButton.h"

AbilityBoardTest::AbilityBoardTest() : rulesAbilities(Lark::gAbilities) {
}

AbilityBoardTest::~AbilityBoardTest() {
    board.reset();
    Lark::gAbilities = rulesAbilities;
}

Lark::CAbilitySettings AbilityBoardTest::Record(const std::string& name, int32_t availableLevel, float chargeTime,
                                                float workTime, int32_t index) {
    Lark::CAbilitySettings record;
    record.name = name;
    record.availableLevel = availableLevel;
    record.chargeTime = chargeTime;
    record.workTime = workTime;
    record.index = index;
    return record;
}

void AbilityBoardTest::Open(int32_t level, const std::vector<Lark::CAbilitySettings>& records, bool hard) {
    Lark::gAbilities = records;
    board = std::make_unique<ScriptedBoard>(WriteLevel(level, ""));
    board->hardMode = hard;
    board->CreateAbilityButtons();
}

Lark::CMyButton* AbilityBoardTest::Button(const std::string& name) const {
    const auto found = std::find_if(board->abilityButtons.begin(), board->abilityButtons.end(),
                                    [this, &name](const std::unique_ptr<Lark::CMyButton>& button) {
                                        return board->abilities.at(button.get()).name == name;
                                    });
    return found != board->abilityButtons.end() ? found->get() : nullptr;
}

Lark::CAbilitySettings& AbilityBoardTest::State(const std::string& name) const {
    return board->abilities.at(Button(name));
}

void AbilityBoardTest::Updates(int32_t count) {
    for (int32_t update = 0; update < count; ++update) {
        board->UpdateAbilities();
    }
}
