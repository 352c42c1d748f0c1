// The level's animals: made from the level objects that show one, stepped in the update order,
// drawn in the depth-sorted pass and startled by a press.

#include <memory>
#include <string>
#include <vector>

#include "game/app/rules/NameTables.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CAnimal.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

// A level object whose image is an animal's first stay frame becomes that animal where it stands.
void CGameBoard::CreateAnimals() {
    const std::vector<CDrawableObject*> scene(objects.begin(), objects.end());
    for (CDrawableObject* const object : scene) {
        std::string kind;
        if (!GetAnimalKindByImage(object->GetImagePath(), kind)) {
            continue;
        }
        const CFloatPoint position = object->GetPosition();
        animals.push_back(std::make_unique<CAnimal>(this, kind, position.x, position.y));
        DeleteSceneObject(object);
    }
}

void CGameBoard::UpdateAnimals() {
    for (const std::unique_ptr<CAnimal>& animal : animals) {
        animal->Update();
    }
}

// Of the animals near the press only the first in the list runs.
void CGameBoard::StartleAnimalUnderMouse() {
    for (const std::unique_ptr<CAnimal>& animal : animals) {
        if (animal->StartleIfUnderMouse()) {
            return;
        }
    }
}

void CGameBoard::GatherAnimals(std::vector<CDrawableDummy*>& world) {
    for (const std::unique_ptr<CAnimal>& animal : animals) {
        world.push_back(animal.get());
    }
}

}  // namespace Lark
