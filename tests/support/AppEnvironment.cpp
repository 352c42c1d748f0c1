/*
 * Redirects the global user data folder to a temporary one for the object's lifetime, then
 * restores it and sets gUseRenderTarget to 1.
 */
#include "support/AppEnvironment.h"

#include "framework/app/LarkAppBase.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/UserDataFolder.h"

AppEnvironment::AppEnvironment() : previousUserFolder(Lark::gUserDataFolder) {
    Lark::gUserDataFolder = Lark::WidenString(user.path().string() + "/");
}

AppEnvironment::~AppEnvironment() {
    Lark::gUseRenderTarget = 1;
    Lark::gUserDataFolder = previousUserFolder;
}
