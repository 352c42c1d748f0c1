#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "support/ArchiveFixtures.h"
#include "support/DamagedFiles.h"
#include "support/EnvironmentScope.h"

namespace {

namespace fs = std::filesystem;

// A player with a level won with three stars, and settings of their own.
constexpr const char* kProfiles =
        "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone='no'?>\n"
        "<root active_user=\"65 110 110 \">\n"
        "    <user name=\"65 110 110 \">\n"
        "        <flags>\n"
        "            <flag name=\"stars_count\" val=\"3\" />\n"
        "        </flags>\n"
        "        <level_results>\n"
        "            <level_result level_id=\"1\" result=\"3\" />\n"
        "        </level_results>\n"
        "    </user>\n"
        "</root>\n";
constexpr const char* kSettings =
        "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone='no'?>\n"
        "<root IsWindowed=\"0\" MusicVolume=\"35\" SfxVolume=\"90\" Muted=\"0\" WaitForVSync=\"1\" "
        "EnableCustomCursors=\"1\" />\n";

bool NotBlank(const e2e::Screenshot& shot) {
    return shot.CountColours() > 1;
}

// The lines of the text.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// How many of the lines hold every one of the parts.
size_t CountLinesWith(const std::string& text, const std::vector<std::string>& parts) {
    const std::vector<std::string> lines = LinesOf(text);
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&parts](const std::string& line) {
        return std::all_of(parts.begin(), parts.end(),
                           [&line](const std::string& part) { return line.find(part) != std::string::npos; });
    }));
}

// Starts the game, lets it show its first board and closes it as a player would. The log is the one
// the test's environment asks for, none when it asks for none.
std::string PlayAndQuit(const e2e::GameInstall& install, const std::vector<std::string>& arguments = {}) {
    e2e::GameOptions options;
    options.timedLog = false;
    e2e::GameProcess game(install, arguments, options);
    EXPECT_TRUE(game.WaitForWindow()) << game.Output();
    EXPECT_TRUE(game.WaitForScreen(NotBlank).has_value()) << game.Output();
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    return game.Output();
}

// The profiles and the settings, damaged in each way in turn, are read as none (a new player with
// the default settings starts), and the game's first write over each moves it aside, under a name
// of its own each time, with one log line naming both files.
TEST(PlayerFilesDisplay, DamagedProfilesAndSettingsAreKeptAsideBeforeTheGameWritesOverThem) {
    e2e::GameInstall install;
    const EnvironmentScope log("VELLMARSH_LOG", "stderr");
    fs::create_directories(install.userFolder());
    const std::vector<DamagedFile> profileDamages = DamagedVersionsOf(kProfiles);
    const std::vector<DamagedFile> settingsDamages = DamagedVersionsOf(kSettings);
    for (size_t i = 0; i < profileDamages.size(); ++i) {
        SCOPED_TRACE(profileDamages[i].what);
        const fs::path profiles = install.userFolder() / "profiles.xml";
        const fs::path settings = install.userFolder() / "settings.xml";
        fixtures::writeBytes(profiles.string(), profileDamages[i].bytes);
        fixtures::writeBytes(settings.string(), settingsDamages[i].bytes);

        const std::vector<std::string> output = LinesOf(PlayAndQuit(install));
        ExpectKeptAside(profiles.string(), i, profileDamages[i].bytes, output);
        ExpectKeptAside(settings.string(), i, settingsDamages[i].bytes, output);
        const std::string written = fixtures::readBytes(profiles.string());
        EXPECT_NE(written.find("<flag name=\"tech_user\" val=\"yes\""), std::string::npos)
                << "the game started as a new player: " << written;
        EXPECT_NE(fixtures::readBytes(settings.string()).find("MusicVolume=\"20\""), std::string::npos);
    }
}

// Whatever the log setting, a replay that cannot run says so on standard error, naming the file
// and why, and the game runs as a normal one on the player's own profiles.
TEST(PlayerFilesDisplay, AReplayWhoseRecordingCannotBeReadSaysSoAndTheGameRunsNormally) {
    e2e::GameInstall install;
    const std::string recording =
            "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone='no'?>\n"
            "<root>\n    <mouse_down cnt=\"40\" x=\"300\" y=\"200\" click=\"1\" />\n"
            "    <mouse_up cnt=\"41\" x=\"300\" y=\"200\" click=\"1\" />\n</root>\n";
    fixtures::writeBytes((install.program() / "record_00.xml").string(), recording.substr(0, recording.size() / 2));
    fixtures::writeBytes((install.program() / "record_00_profiles.xml").string(), kProfiles);
    struct Case {
        const char* logSetting;
        const char* number;
        std::string file;
        std::string why;
    };
    const Case cases[] = {
            {nullptr, "0", "record_00.xml", "not well-formed XML"},
            {"stderr", "7", "record_07.xml", "there is no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const EnvironmentScope log("VELLMARSH_LOG", c.logSetting);
        const std::string output = PlayAndQuit(install, {"play", c.number});
        const std::string file = "\"" + (install.program() / c.file).string() + "\"";
        EXPECT_EQ(CountLinesWith(output, {"replay"}), 1u) << output;
        EXPECT_EQ(CountLinesWith(output, {"replay", file, c.why}), 1u) << output;
        EXPECT_TRUE(fs::exists(install.userFolder() / "profiles.xml")) << "the player's own profiles were saved";
        EXPECT_FALSE(fs::exists(install.userFolder() / (std::string("record_0") + c.number + "_replay")));
    }
    EXPECT_EQ(fixtures::readBytes((install.program() / "record_00_profiles.xml").string()), kProfiles);
}

}  // namespace
