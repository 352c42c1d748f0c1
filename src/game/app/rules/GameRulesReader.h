#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/app/xml/CXmlNode.h"

// Reading the game rules from the tree of data/game_settings.xml into the rule globals.
namespace Lark {

// The text of a text id; empty for an id the table lacks.
using GameTextSource = std::function<std::u16string(int32_t id)>;

// Reads the root's attributes and list elements, in the file format's order. Single values are
// read over the current ones: what the tree does not give keeps its value. Lists and maps are
// replaced by what the tree lists, so reading the rules again gives what reading them once gave.
// Keys are exact and case-sensitive.
void ReadGameRules(const CXmlNode& root, const GameTextSource& texts);

// The per-type elements, read by ReadGameRules in their place: "interaction_actions",
// "person_settings", "resource_producers_settings" and "buildings_settings".
void ReadInteractionActions(const CXmlNode& element);
void ReadPersonSettings(const CXmlNode& element, const GameTextSource& texts);
void ReadProducerSettings(const CXmlNode& element, const GameTextSource& texts);
void ReadBuildingSettings(const CXmlNode& element, const GameTextSource& texts);

}  // namespace Lark
