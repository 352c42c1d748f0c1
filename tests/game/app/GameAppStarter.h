#pragma once

#include <cstdint>
#include <string>

#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/xml/CXmlNode.h"
#include "profile/LevelResults.h"

// Starts the game's application in the test's environment under a title no other test process
// uses, so that the single-instance check passes.
inline bool StartGameApp(Lark::CGameApp& app) {
    static int32_t started = 0;
    app.SetTitle(Lark::WidenString(Lark::Format("CGameAppTest-%d-%d", getpid(), ++started)));
    return app.Init();
}

// Makes Ann, with results for levels 1 to level - 1, the active profile of a started application,
// so that level is her current one.
inline Lark::CUserProfile& MakeAnnAtLevel(Lark::CGameApp& app, int32_t level) {
    Lark::CProfileManager& profiles = *app.GetProfileManager();
    profiles.DeleteUser(u"Ann");
    profiles.CreateUser(u"Ann", false);
    Lark::CUserProfile& user = *profiles.GetActiveUser();
    ReadResultsBelow(user, level);
    return user;
}
