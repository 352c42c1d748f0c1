/*
 * Reads the board's XML file and loads the objects its background attribute names; an unreadable
 * file or a missing attribute adds nothing.
 */
#include <memory>

#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CBaseBoard.h"

namespace Lark {

void CBaseBoard::LoadBackgroundObjects() {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(boardPath);
    if (root == nullptr) {
        return;
    }
    if (const CXmlAttribute* const background = root->FindAttribute("background")) {
        LoadObjects(background->value);
    }
}

}  // namespace Lark
