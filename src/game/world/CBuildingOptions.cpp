// The options a level gives one building in its scene object's "command_2" text.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/app/text/GameTextUtils.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"

namespace {

// Where a new attention icon stands, from the building's position.
constexpr float kAttentionIconShiftX = -12;
constexpr float kAttentionIconShiftY = -80;
constexpr float kAttentionIconHighlightLimit = 70;

}  // namespace

// Reads the text from left to right as option names, each followed by its fixed number of values.
// A word that is no known name is skipped by itself. An option given twice is applied twice, so
// the later values stand.
void CBuilding::ParseCommandString() {
    std::vector<std::string> words;
    Lark::SplitWords(sceneObject->secondCommand, words);
    // The text is used up here, so parsing the same object again finds no options.
    sceneObject->secondCommand.clear();
    // Each option with the words it takes after its name.
    using Apply = void (*)(CBuilding&, const std::string* values);
    struct Option {
        const char* name;
        size_t words;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // building as an argument. Each may read only as many values as its entry's word count
        // promises.
        Apply apply;
    };
    static const Option kOptions[] = {
            {"spawn_resource_count_before_empty", 1,
             [](CBuilding& b, const std::string* v) {
                 b.settings.spawnResourceCountBeforeEmpty = Lark::ReadDecimalInt(v[0]);
             }},
            {"dialog_by_click", 1,
             [](CBuilding& b, const std::string* v) {
                 b.clickDialog = v[0];
                 b.UseAttentionIcon();
             }},
            {"workers_inside_icon_shift", 2,
             [](CBuilding& b, const std::string* v) {
                 b.workersIconShiftX = Lark::ReadDecimalFloat(v[0]);
                 b.workersIconShiftY = Lark::ReadDecimalFloat(v[1]);
             }},
            {"spawn_resource_unical_shift", 2,
             [](CBuilding& b, const std::string* v) {
                 b.spawnShiftX = Lark::ReadDecimalFloat(v[0]);
                 b.spawnShiftY = Lark::ReadDecimalFloat(v[1]);
             }},
            {"build_cost", 3,
             [](CBuilding& b, const std::string* v) {
                 b.settings.goldBuildCost = Lark::ReadDecimalInt(v[0]);
                 b.settings.foodBuildCost = Lark::ReadDecimalInt(v[1]);
                 b.settings.woodBuildCost = Lark::ReadDecimalInt(v[2]);
                 // The amounts still owed come from the costs, so they are set again once the
                 // costs change. This option gives gold, food and wood, in that order, and leaves
                 // coal as it was.
                 if (b.settings.longTimeBuildingProcces) {
                     b.ResetLongTimeAccounts();
                 }
             }},
            {"repair_cost", 3,
             [](CBuilding& b, const std::string* v) {
                 b.settings.goldRepairCost = Lark::ReadDecimalInt(v[0]);
                 b.settings.foodRepairCost = Lark::ReadDecimalInt(v[1]);
                 b.settings.woodRepairCost = Lark::ReadDecimalInt(v[2]);
             }},
            {"force_interaction_direction", 1,
             [](CBuilding& b, const std::string* v) {
                 b.forcedDirection = v[0];
             }},
    };
    size_t index = 0;
    while (index < words.size()) {
        const std::string& word = words[index++];
        for (const Option& option : kOptions) {
            // With "build_cost 5 0" only 2 words remain where 3 are needed, so the option is not
            // applied and the loop goes on to try "5" as a name. The subtraction cannot go below
            // zero, as index is at most the number of words.
            if (word == option.name && words.size() - index >= option.words) {
                // Every option takes at least one word, so the check above also ensures that
                // words[index] exists.
                option.apply(*this, &words[index]);
                index += option.words;
                break;
            }
        }
    }
}

// The level's attention icon, or a new one over the building; drawn by the building, which still
// lets the mouse find it.
void CBuilding::UseAttentionIcon() {
    Lark::CBaseBoard* const level = board->GetSceneBoard();
    if (level == nullptr) {
        return;
    }
    attentionIcon = level->FindObjectByName("attention_icon");
    if (attentionIcon == nullptr) {
        auto icon = std::make_unique<Lark::CDrawableObject>("images/town_hud/attention_icon", level);
        icon->SetPosition(posX + kAttentionIconShiftX, posY + kAttentionIconShiftY);
        // The pointer is taken before release() empties the unique_ptr. The level receives the
        // object, and the building keeps only this plain pointer to it.
        attentionIcon = icon.get();
        level->AddObject(icon.release());
    }
    attentionIcon->SetDrawnByOwner(true);
    attentionIcon->ownerDrawnNotHit = false;
    attentionIcon->SetHighlightLimit(kAttentionIconHighlightLimit);
}
