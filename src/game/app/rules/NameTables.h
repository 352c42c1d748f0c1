#pragma once

#include <string>
#include <string_view>

#include "game/app/rules/CCursorKind.h"

// What a scene object of a level or the town becomes, decided by the image it shows. The tables
// are searched in order and the first equal path wins; out-arguments change only on a match.
namespace Lark {

// Equal once both are lower-cased and every '\' is turned into '/'.
bool PathsEqual(std::string_view first, std::string_view second);
// The lower-cased path with every '\' turned into '/': the key form of image and sound look-ups.
std::string NormalizePath(std::string_view path);

bool GetAnimalKindByImage(std::string_view image, std::string& kind);
bool GetPersonKindByImage(std::string_view image, std::string& kind);
// The town persons of the rules, by their stay image.
bool GetTownPersonByImage(std::string_view image, std::string& name);
// The folder name that follows "town_persons" in the path.
bool GetTownPersonNameFromPath(std::string_view path, std::string& name);
bool GetTownBuildingByImage(std::string_view image, std::string& name);
// The building type and its start state: "not_build", "stay" or "broken".
bool GetBuildingByImage(std::string_view image, std::string& type, std::string& state);
// The type whose rules and layouts a variant shares; the type itself when it is no variant.
std::string GetBuildingBaseType(std::string_view type);
// Exact names; any other name gives CursorPointer.
CCursorKind GetCursorKind(std::string_view name);

}  // namespace Lark
