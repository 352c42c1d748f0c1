#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/app/rules/CActionButtonSettings.h"
#include "game/app/rules/CCursorKind.h"

// The rules of one building type. Each building takes a private copy of its type's record and may
// change it. Times are seconds; shifts are scene pixels relative to the building's position.
struct CBuildingSettings {
    // The text id of the default name of the build command.
    static constexpr int32_t kBuildActionTextId = 100;

    // Defaults throughout, with an empty name for the build command.
    CBuildingSettings() = default;
    // Defaults, with the build command's name: the rules reader hands in text 100 of the table.
    explicit CBuildingSettings(std::u16string buildAction) : buildActionString(std::move(buildAction)) {}

    int32_t goldBuildCost = 0;
    int32_t foodBuildCost = 0;
    int32_t woodBuildCost = 0;
    int32_t coalBuildCost = 0;
    int32_t goldUpgradeCost = 0;
    int32_t foodUpgradeCost = 0;
    int32_t woodUpgradeCost = 0;
    int32_t coalUpgradeCost = 0;
    int32_t goldRepairCost = 0;
    int32_t foodRepairCost = 0;
    int32_t woodRepairCost = 0;
    int32_t coalRepairCost = 0;
    // A built building accepts work orders.
    bool interactipable = true;
    // Set by the building for the camp: persons arriving go inside and are counted.
    bool isResidence = false;
    bool workerPlacedInside = false;
    // The unbuilt building blocks a way point of the walking graph.
    bool obstacle = false;
    std::u16string drawName;
    std::u16string brokenDrawName;
    // Set by the building for a research point.
    bool isResearchPoint = false;
    std::u16string buildActionString;
    int32_t workersToBuildCount = 1;
    // 0 or less: the length of the layout's animation.
    float upgradeTime = -1.0f;
    float buildTime = -1.0f;
    float repairTime = -1.0f;
    std::string selectionSound;
    std::string startWorkSound;
    std::string emptySound = "sounds/building_empty";
    float spawnShiftX = 0;
    float spawnShiftY = 0;
    int32_t buildCountToBuild = 1;
    // Set per type by the building: products appear this long before a cycle ends.
    float spawnLead = 0;
    float produceTime = 25.0f;
    std::string resourceName;
    int32_t resourceCount = 25;
    std::string resourceName2;
    int32_t resourceCount2 = 0;
    int32_t spawnResourceBatchCount = 1;
    bool canBeSelectedWhenBuilded = true;
    std::string buildInteractionName = "build_building";
    std::string interactionName = "build_building";
    std::string spawnWhenBuiltName;
    int32_t spawnWhenBuiltCount = 0;
    // -1: no limit.
    int32_t spawnResourceCountBeforeEmpty = -1;
    bool drawResCountWhenProduce = true;
    // -1, -1: the default place.
    float produceProgressDrawShiftX = -1.0f;
    float produceProgressDrawShiftY = -1.0f;
    float buildProgressDrawShiftX = -1.0f;
    float buildProgressDrawShiftY = -1.0f;
    std::vector<CActionButtonSettings> actionButtons;
    bool drawProduceInfo = true;
    int32_t resourceConcentrateCount = 0;
    // Set: a concentrate building, paid with its inputs and working without a worker.
    std::string resourceConcentrateName;
    bool applayBuildTimeToBuildAnim = true;
    bool drawBuildedBoardOverMouse = true;
    bool longTimeBuildingProcces = false;
    float longTimeBuildingAliquotVal = 5.0f;
    bool canBeRobberTarget = false;
    CCursorKind cursorType = CursorPointer;
    CCursorKind notBuildedCursorType = CursorHammer2;
    bool applayForceInteractionDirOnBuildInteraction = false;
};
