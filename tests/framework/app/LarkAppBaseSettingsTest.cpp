/*
 * Runs the test application against temporary settings files, a fake window and a recorded sound
 * engine, and checks how volumes, mutes, window modes and stored settings change and survive a
 * restart. A test writes its XML files first where the values must be there at start, then starts
 * the application and drives its setters. Results are read back from three places: the getters,
 * the calls recorded by the fakes, and the settings file on disk. Because starting reads the
 * files, a file written later has no effect until the settings are read explicitly.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "framework/core/LarkProperties.h"
#include "framework/core/MusicSoundBase.h"
#include "support/FakeWindow.h"

namespace {

class LarkAppBaseSettings : public AppTestBase {
protected:
    // Gives the text of the latest recorded volume call, so a test sees what the engine was told
    // last rather than what the application remembers. It is empty when no such call is on record,
    // which includes the time right after the recorded calls are cleared.
    std::string engineVolumes() const {
        const RecordedCall* const last = sound.calls.last("setGlobalVolumes");
        return last != nullptr ? last->text() : "";
    }
};

}  // namespace

TEST_F(LarkAppBaseSettings, MutesKeepTheVolumesAndCountAutomaticOnesApart) {
    TestApp& started = startApp();
    // The argument tells the two kinds of mute apart: false is the player's own, which is saved,
    // and true is an automatic one, which is not. Muting sends zeros to the engine while the
    // getter still reports 70, which is how unmuting can restore it.
    started.Mute(false);
    EXPECT_EQ(engineVolumes(), "setGlobalVolumes(0, 0)");
    EXPECT_EQ(started.GetMusicVolume(), 70);
    EXPECT_TRUE(started.IsMuted());
    started.Unmute(false);
    EXPECT_EQ(engineVolumes(), "setGlobalVolumes(70, 70)");

    // A volume set while muted is kept and reaches the engine on unmuting.
    started.Mute(true);
    started.SetSfxVolume(30);
    EXPECT_EQ(engineVolumes(), "setGlobalVolumes(0, 0)");
    started.WriteSettings();
    EXPECT_EQ(storedSetting("Muted", "Boolean"), "false") << "automatic mutes are not saved";
    started.Unmute(true);
    EXPECT_EQ(engineVolumes(), "setGlobalVolumes(70, 30)");

    // Unmuting with nothing muted changes no count and applies the volumes again.
    sound.calls.clear();
    // The calls were cleared just before, so the two counted below both come from this single
    // unmute.
    started.Unmute(false);
    EXPECT_EQ(started.muteCount, 0);
    EXPECT_EQ(sound.calls.count("setGlobalVolumes"), 2);

    // An automatic unmute never takes the player's own mute for an automatic one.
    started.Mute(false);
    // Two mutes of different kinds are followed by two automatic unmutes. The second finds no
    // automatic mute left, yet both counts must end at 0 rather than the automatic one dropping to
    // -1. The next player mute is then saved as true, which shows that the counts were left in
    // step.
    started.Mute(true);
    started.Unmute(true);
    started.Unmute(true);
    EXPECT_EQ(started.muteCount, 0);
    EXPECT_EQ(started.autoMuteCount, 0);
    started.Mute(false);
    started.WriteSettings();
    EXPECT_EQ(storedSetting("Muted", "Boolean"), "true");
}

TEST_F(LarkAppBaseSettings, WindowModesSwitchOnlyWhenTheWindowDid) {
    TestApp& started = startApp();
    FakeWindow& window = started.fakeWindow();
    window.calls.clear();
    // The application starts in full screen, so this request changes nothing and must not reach
    // the window. SetWindowedMode(false) differs: it passes the request on even when the mode is
    // already the one asked for.
    started.SetWindowed(false);
    EXPECT_EQ(window.calls.count("toggleFullScreen"), 0) << "already full screen";
    started.SetWindowedMode(false);
    EXPECT_EQ(window.calls.texts().back(), "toggleFullScreen(true)") << "applies full screen again";

    // With the window refusing the switch, the application must keep reporting full screen; its
    // own flag follows the window's answer, not the request.
    window.toggleResult = false;
    started.SetWindowed(true);
    EXPECT_FALSE(started.IsWindowed());
    window.toggleResult = true;
    started.ToggleWindowed();
    EXPECT_TRUE(started.IsWindowed());
    window.calls.clear();
    // Already windowed, so both setters must stay silent; the repeated application seen above
    // holds for full screen but not for windowed mode.
    started.SetWindowed(true);
    started.SetWindowedMode(true);
    EXPECT_EQ(window.calls.count("toggleFullScreen"), 0);
    started.ToggleScreenMode();
    EXPECT_FALSE(started.IsWindowed());
    started.SwitchScreenMode(true, 0, 0);
    EXPECT_TRUE(started.IsWindowed());

    // Without a window nothing switches.
    started.window.reset();
    // The mode is windowed at this point, so a toggle that went through without a window would
    // show as full screen in the next check.
    started.ToggleWindowed();
    EXPECT_TRUE(started.IsWindowed());
}

TEST_F(LarkAppBaseSettings, SettingsAreWrittenAndReadBack) {
    // Both files must exist before the application starts. MusicVolume is 10 here and 500 in the
    // user file, so the result 100 shows the user's value winning and then being limited;
    // SfxVolume goes from 11 to 12 the same way.
    program.write("properties/settings.xml",
                  settingsXml({{"MusicVolume", "Integer", "10"}, {"SfxVolume", "Integer", "11"}}));
    user.write("settings.xml", settingsXml({{"SfxVolume", "Integer", "12"},
                                            {"WaitForVSync", "Boolean", "false"},
                                            {"Muted", "Boolean", "true"},
                                            {"MusicVolume", "Integer", "500"}}));
    TestApp& first = startApp();
    EXPECT_EQ(first.GetMusicVolume(), 100) << "a volume out of range is taken as the nearest end";
    EXPECT_EQ(first.GetSfxVolume(), 12) << "the per-user file overrides the program's";
    EXPECT_FALSE(first.IsVSyncEnabled());
    EXPECT_TRUE(first.IsMuted());
    EXPECT_EQ(engineVolumes(), "setGlobalVolumes(0, 0)");

    first.SetMusicVolume(45);
    // The mute came from the file as the player's own, so it takes a player unmute to lift it; the
    // value written below is then false.
    first.Unmute(false);
    first.SetVSync(true);
    first.ToggleWindowed();
    first.WriteSettings();
    // The first application must be gone before the second starts, and its reference is not used
    // after this. What the second one reports can then come only from the files, including the
    // SfxVolume of 12 that was not changed in between.
    app.reset();

    TestApp& second = startApp();
    EXPECT_EQ(second.GetMusicVolume(), 45);
    EXPECT_EQ(second.GetSfxVolume(), 12);
    EXPECT_FALSE(second.IsMuted());
    EXPECT_TRUE(second.IsVSyncEnabled());
    EXPECT_TRUE(second.IsWindowed());
}

TEST_F(LarkAppBaseSettings, SettingsByKey) {
    TestApp& started = makeApp();
    int32_t number = 5;
    EXPECT_FALSE(started.GetSettingInteger(u"Level", &number)) << "no store before the settings are read";
    EXPECT_FALSE(started.SetSettingInteger(u"Level", 3, false));

    user.write("settings.xml", settingsXml({{"Name", "String", "Ada"},
                                            {"Level", "Integer", "7"},
                                            {"Sound", "Boolean", "no"},
                                            {"Empty", "StringVector", ""},
                                            {"Pair", "StringVector", "<String>a</String><String>b</String>"}}));
    started.ReadSettings();
    std::u16string text;
    // Starts as the opposite of the stored "no", so the check below proves that the value was
    // really written.
    bool flag = true;
    EXPECT_TRUE(started.GetSettingString(u"Name", &text));
    EXPECT_EQ(text, u"Ada");
    EXPECT_FALSE(started.GetSettingInteger(u"Name", &number)) << "a string is no integer";
    EXPECT_FALSE(started.GetSettingInteger(u"Level", nullptr));
    EXPECT_TRUE(started.GetSettingInteger(u"Level", &number));
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(started.GetSettingBoolean(u"Sound", &flag));
    EXPECT_FALSE(flag);
    // Filled beforehand to show that a failed read of an empty vector leaves the caller's contents
    // alone.
    std::vector<std::u16string> strings{u"kept"};
    EXPECT_FALSE(started.GetSettingStringVector(u"Empty", &strings));
    EXPECT_EQ(strings, std::vector<std::u16string>{u"kept"});
    EXPECT_TRUE(started.GetSettingStringVector(u"Pair", &strings));
    EXPECT_EQ(strings, (std::vector<std::u16string>{u"a", u"b"}));

    // Written at once when asked; otherwise kept for the next write.
    std::filesystem::remove(user.file("settings.xml"));
    EXPECT_TRUE(started.SetSettingInteger(u"Level", 8, false));
    EXPECT_FALSE(std::filesystem::exists(user.file("settings.xml")));
    // Asking for an immediate write saves the whole store, so the Level of 8 held back by the
    // earlier call reaches the file together with Sound.
    EXPECT_TRUE(started.SetSettingBoolean(u"Sound", true, true));
    EXPECT_EQ(storedSetting("Level", "Integer"), "8");
    EXPECT_EQ(storedSetting("Sound", "Boolean"), "true");
    EXPECT_TRUE(started.SetSettingString(u"Name", u"Bo", true));
    EXPECT_EQ(storedSetting("Name", "String"), "Bo");
}

TEST_F(LarkAppBaseSettings, GamePropertiesComeFromTheProgramFolder) {
    TestApp& started = makeApp();
    // The properties are looked up relative to the working folder, so it is moved to the program
    // folder for the length of the test. The first load fails for lack of a file, and the second
    // succeeds on the same application, so a failure is not remembered.
    const WorkingFolderScope programFolder(program.path());
    EXPECT_FALSE(started.LoadGameProperties());
    program.write("properties/default.xml", settingsXml({{"Speed", "Integer", "3"}}));
    EXPECT_TRUE(started.LoadGameProperties());
    ASSERT_NE(started.GetGameProperties(), nullptr);
    EXPECT_EQ(started.GetGameProperties()->GetInteger(u"Speed"), 3);
}
