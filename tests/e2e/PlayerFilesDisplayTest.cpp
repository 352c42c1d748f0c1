#include <filesystem>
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

// The lines of the text that hold every one of the parts.
std::vector<std::string> LinesWith(const std::string& text, const std::vector<std::string>& parts) {
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        bool holdsAll = true;
        for (const std::string& part : parts) {
            holdsAll = holdsAll && line.find(part) != std::string::npos;
        }
        if (holdsAll) {
            found.push_back(line);
        }
        start = end + 1;
    }
    return found;
}

// Starts the game, lets it show its first board and closes it as a player would.
std::string PlayAndQuit(const e2e::GameInstall& install, const std::vector<std::string>& arguments = {}) {
    e2e::GameProcess game(install, arguments);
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
    const char* const suffixes[] = {".damaged", ".damaged.1", ".damaged.2"};
    ASSERT_EQ(profileDamages.size(), std::size(suffixes));
    for (size_t i = 0; i < profileDamages.size(); ++i) {
        SCOPED_TRACE(profileDamages[i].what);
        const fs::path profiles = install.userFolder() / "profiles.xml";
        const fs::path settings = install.userFolder() / "settings.xml";
        fixtures::writeBytes(profiles.string(), profileDamages[i].bytes);
        fixtures::writeBytes(settings.string(), settingsDamages[i].bytes);

        const std::string output = PlayAndQuit(install);
        for (const auto& [file, damaged] :
             {std::pair{profiles, profileDamages[i].bytes}, std::pair{settings, settingsDamages[i].bytes}}) {
            const std::string aside = file.string() + suffixes[i];
            ASSERT_TRUE(fs::exists(aside)) << output;
            EXPECT_EQ(fixtures::readBytes(aside), damaged) << "the original bytes are kept";
            EXPECT_FALSE(fs::exists(file.string() + ".damaged." + std::to_string(i + 1)));
            EXPECT_EQ(LinesWith(output, {"\"" + file.string() + "\"", "\"" + aside + "\""}).size(), 1u) << output;
        }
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
        EXPECT_EQ(LinesWith(output, {"replay"}).size(), 1u) << output;
        EXPECT_EQ(LinesWith(output, {"replay", file, c.why}).size(), 1u) << output;
        EXPECT_TRUE(fs::exists(install.userFolder() / "profiles.xml")) << "the player's own profiles were saved";
        EXPECT_FALSE(fs::exists(install.userFolder() / (std::string("record_0") + c.number + "_replay")));
    }
    EXPECT_EQ(fixtures::readBytes((install.program() / "record_00_profiles.xml").string()), kProfiles);
}

}  // namespace
