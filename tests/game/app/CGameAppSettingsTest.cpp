/*
 * Checks how the application's settings pass from one run to the next through settings.xml in the
 * test's user folder. A test either writes the file itself or lets WriteSettings do it, then has a
 * fresh application call ReadSettings and compares what its getters return. Saving and loading are
 * not mirror images: a broken VSync, an automatic mute, a missing attribute and a damaged file
 * each follow a rule of their own.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "support/AppEnvironment.h"
#include "support/DamagedFiles.h"

using Lark::CGameApp;

namespace {

// The application with the state the settings file carries within reach.
class SettingsApp : public CGameApp {
public:
    // Raises the flag by hand, so a test can see what WriteSettings stores in that state without a
    // display on which VSync fails.
    void BreakVSync() { vsyncBroken = true; }
    int32_t MuteCount() const { return muteCount; }
};

class CGameAppSettings : public ::testing::Test, protected AppEnvironment {
protected:
    std::filesystem::path SettingsFile() const { return user.path() / "settings.xml"; }
    void WriteSettingsFile(const std::string& xml) const { user.write("settings.xml", xml); }
    // Binary mode leaves line ends as they are on disk, so the text can be damaged and compared
    // byte for byte.
    std::string ReadSettingsFile() const {
        std::ifstream in(SettingsFile(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(CGameAppSettings, FirstStartTakesTheDefaults) {
    SettingsApp app;
    app.ReadSettings();
    EXPECT_EQ(app.GetMusicVolume(), 20);
    EXPECT_EQ(app.GetSfxVolume(), 70);
    EXPECT_FALSE(app.IsWindowed());
    EXPECT_FALSE(app.IsMuted());
    EXPECT_TRUE(app.IsVSyncEnabled());
    EXPECT_TRUE(app.AreCustomCursorsEnabled());
}

TEST_F(CGameAppSettings, WritesTheSixValuesInOrderAndReadsThemBack) {
    {
        SettingsApp app;
        app.ReadSettings();
        app.SetMusicVolume(35);
        app.SetSfxVolume(90);
        // The argument is not an on/off state: with false the mute reaches the file as Muted="1",
        // while Mute(true) in the next test leaves 0 there.
        app.Mute(false);
        app.EnableCustomCursors(false);
        app.WriteSettings();
    }
    const std::string written = ReadSettingsFile();
    // Searching for the element lets other text stand around it, but fixes the names, order and
    // spacing of the six attributes.
    EXPECT_NE(written.find(R"(<root IsWindowed="0" MusicVolume="35" SfxVolume="90" Muted="1" WaitForVSync="1" )"
                           R"(EnableCustomCursors="0" />)"),
              std::string::npos)
            << written;

    SettingsApp again;
    again.ReadSettings();
    EXPECT_EQ(again.GetMusicVolume(), 35);
    EXPECT_EQ(again.GetSfxVolume(), 90);
    EXPECT_TRUE(again.IsMuted());
    EXPECT_FALSE(again.AreCustomCursorsEnabled());
    EXPECT_TRUE(again.IsVSyncEnabled());
}

TEST_F(CGameAppSettings, BrokenVSyncAndAutomaticMuteAreNotCarriedAsTheirSettings) {
    {
        SettingsApp app;
        app.ReadSettings();
        // The run began with VSync on, yet 0 is written, so the next start comes up without it.
        app.BreakVSync();
        app.Mute(true);
        app.WriteSettings();
    }
    const std::unique_ptr<Lark::CXmlNode> root = Lark::LoadXmlFile(SettingsFile().string());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Lark::GetIntAttribute(*root, "WaitForVSync"), 0);
    EXPECT_EQ(Lark::GetIntAttribute(*root, "Muted"), 0);

    SettingsApp next;
    next.ReadSettings();
    EXPECT_FALSE(next.IsVSyncEnabled());
    EXPECT_FALSE(next.IsMuted());
}

TEST_F(CGameAppSettings, FileValuesAndTheirGaps) {
    struct Case {
        const char* xml;
        int32_t music;
        int32_t sfx;
        bool windowed;
        bool cursors;
    };
    // Absent, unreadable and out of range differ: no MusicVolume gives the default 20, "abc" or an
    // empty value gives 0, and 250 and -5 are brought to the ends of the range, 100 and 0.
    const Case cases[] = {
            // Without the attribute custom cursors are off, unlike a start without a file.
            {R"(<root/>)", 20, 70, false, false},
            {R"(<root IsWindowed="1" MusicVolume="abc" SfxVolume="" EnableCustomCursors="1"/>)", 0, 0, true, true},
            {R"(<root MusicVolume="250" SfxVolume="-5"/>)", 100, 0, false, false},
            {R"(<root MusicVolume="100" SfxVolume="0" IsWindowed="0"/>)", 100, 0, false, false},
            // A broken file is as no file.
            {R"(<root MusicVolume="5")", 20, 70, false, true},
    };
    for (const Case& c : cases) {
        WriteSettingsFile(c.xml);
        SettingsApp app;
        app.ReadSettings();
        EXPECT_EQ(app.GetMusicVolume(), c.music) << c.xml;
        EXPECT_EQ(app.GetSfxVolume(), c.sfx) << c.xml;
        EXPECT_EQ(app.IsWindowed(), c.windowed) << c.xml;
        EXPECT_EQ(app.AreCustomCursorsEnabled(), c.cursors) << c.xml;
        // None of these files has a Muted attribute, and that must leave no mute counted.
        EXPECT_EQ(app.MuteCount(), 0) << c.xml;
    }
}

// A damaged file still gives the defaults, but the first write moves it aside before it writes a
// new one, each damaged file to a name of its own.
TEST_F(CGameAppSettings, ADamagedFileIsMovedAsideBeforeTheFirstWriteOverIt) {
    // These values differ from the defaults, music 35 against 20, so anything taken from a damaged
    // copy would show.
    WriteSettingsFile(R"(<root IsWindowed="1" MusicVolume="35" SfxVolume="90" Muted="0" WaitForVSync="1" )"
                      R"(EnableCustomCursors="0" />)");
    const std::string file = SettingsFile().string();
    const std::vector<DamagedFile> damages = DamagedVersionsOf(ReadSettingsFile());
    // The rounds share one folder and the files set aside stay in it, so round i expects the name
    // with number i.
    for (size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(damages[i].what);
        WriteSettingsFile(damages[i].bytes);
        engineLog.clear();
        SettingsApp app;
        app.ReadSettings();
        EXPECT_EQ(app.GetMusicVolume(), 20);
        EXPECT_FALSE(std::filesystem::exists(SetAsideName(file, i))) << "nothing moves before a write";
        app.WriteSettings();
        // The second write meets the good file of the first and must not move it aside, hence one
        // log line for two writes.
        app.WriteSettings();
        ExpectKeptAside(file, i, damages[i].bytes, engineLog.lines());
        EXPECT_EQ(engineLog.lines().size(), 1u);
        EXPECT_NE(Lark::LoadXmlFile(file), nullptr) << "a fresh file is written";
    }
}

}  // namespace
