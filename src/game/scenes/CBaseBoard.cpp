#include "game/scenes/CBaseBoard.h"

#include <algorithm>

#include "game/app/CGameApp.h"
#include "game/app/CXmlNode.h"
#include "game/app/GameTextUtils.h"
#include "game/app/GameXmlAttributes.h"
#include "game/app/GameXmlFile.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

CFloatPoint gScreenShake;
CFloatPoint gSceneScale{1, 1};

CBaseBoard::CBaseBoard(const std::string& boardPath, bool load) : boardPath(boardPath) {
    if (!load) {
        return;
    }
    gScreenShake = {};
    gSceneScale = {1, 1};
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(boardPath);
    if (root == nullptr) {
        return;
    }
    SplitWords(GetStringAttribute(*root, "music"), musicPlaylist);
    soundsPath = GetStringAttribute(*root, "sounds");
}

CBaseBoard::~CBaseBoard() {
    for (CDrawableObject* object : objects) {
        delete object;
    }
    objects.clear();
    hoveredObject = nullptr;
    weatherObjects.clear();
    ReleaseEmitters();
}

void CBaseBoard::DrawDialogShade(Graphics* /*g*/) {
}

void CBaseBoard::GoToNextBoard() {
    RequestBoard(nextBoardPath, 0);
}

void CBaseBoard::RequestBoard(const std::string& path, float delay) {
    if (!pendingBoardPath.empty()) {
        return;
    }
    if (delay > 0) {
        delayedRequestPath = path;
        requestDelay = delay;
        return;
    }
    pendingBoardPath = path;
}

void CBaseBoard::AddObject(CDrawableObject* object) {
    if (forceRectHits) {
        object->collideByRect = true;
    }
    objects.push_back(object);
    hoveredObject = FindObjectAt(gMouseX, gMouseY);
    if (!object->pathObject) {
        highestLayer = std::max(highestLayer, object->renderQueue);
        lowestLayer = std::min(lowestLayer, object->renderQueue);
    }
}

void CBaseBoard::RemoveObject(CDrawableObject* object, bool keep) {
    const auto found = std::find(objects.begin(), objects.end(), object);
    if (found == objects.end()) {
        return;
    }
    objects.erase(found);
    ForgetEmitterAndWeatherObject(object);
    if (hoveredObject == object) {
        hoveredObject = nullptr;
    }
    if (!keep) {
        delete object;
    }
}

CDrawableObject* CBaseBoard::FindObjectAt(int32_t x, int32_t y) {
    CDrawableObject* best = nullptr;
    int32_t bestLayer = lowestLayer - 1;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if ((*it)->renderQueue > bestLayer && (*it)->HitTest(x, y)) {
            best = *it;
            bestLayer = (*it)->renderQueue;
        }
    }
    return best;
}

CDrawableObject* CBaseBoard::FindObjectByName(const std::string& name) {
    for (CDrawableObject* object : objects) {
        if (object->GetName() == name) {
            return object;
        }
    }
    return nullptr;
}

std::vector<CDrawableObject*> CBaseBoard::FindObjectsByName(const std::string& name) {
    std::vector<CDrawableObject*> found;
    for (CDrawableObject* object : objects) {
        if (object->GetName() == name) {
            found.push_back(object);
        }
    }
    return found;
}

void CBaseBoard::PlayScreenAnimation(const std::string& path, float delay) {
    if (delay > 0) {
        delayedScreenAnimationPath = path;
        screenAnimationDelay = delay;
        return;
    }
    screenAnimation = std::make_unique<CAnimation>(path, nullptr);
    screenAnimation->SetLooped(false);
}

}  // namespace Lark
