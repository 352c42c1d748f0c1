/*
 * Checks the file that records missing resources, from the environment variable that names it to
 * the lines it holds. The writer hooks into the reports while it lives and gives the hook back
 * when destroyed, so the tests rely on nested scopes to order these steps.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/app/xml/MissingResourceFile.h"
#include "support/EnvironmentScope.h"
#include "support/MissingResourceLog.h"
#include "support/TempFolder.h"

namespace {

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(MissingResourceFile, TheVariableNamesTheFileThatGetsOneLineForEachMissingResource) {
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / "missing.txt";
    // The temporary stream closes at the end of this statement. Later comparisons lack this line,
    // so opening the file for a new run empties it.
    std::ofstream(file) << "a line of an earlier run\n";
    const EnvironmentScope variable("VELLMARSH_MISSING_RESOURCES", file.c_str());
    // Hooked in before the writer, to show who hears a report at each point.
    MissingResourceLog outer;
    {
        const std::unique_ptr<Lark::MissingResourceFile> written = Lark::MissingResourceFile::FromEnvironment();
        ASSERT_NE(written, nullptr);
        Lark::ReportMissingResource("image", "images/gone");
        {
            // While a probe lives, reports are dropped; the autumn name reaches neither the file
            // nor the outer log.
            const Lark::MissingResourceProbe probe;
            Lark::ReportMissingResource("image", "images/tried_autumn");
        }
        Lark::ReportMissingResource("sound", "sounds/a b.ogg");
        // Written out at once: a killed game keeps what it wrote.
        EXPECT_EQ(Contents(file), "image images/gone\nsound sounds/a b.ogg\n");
    }
    // The hook before it is back; the file keeps its lines.
    Lark::ReportMissingResource("text", "7");
    // Only the last report is here: the two written to the file were not passed on to the outer
    // log.
    EXPECT_EQ(outer.entries(), std::vector<std::string>{"text 7"});
    EXPECT_EQ(Contents(file), "image images/gone\nsound sounds/a b.ogg\n");
}

TEST(MissingResourceFile, NoVariableOrAnUnwritableFileWritesNothing) {
    {
        const EnvironmentScope unset("VELLMARSH_MISSING_RESOURCES", nullptr);
        EXPECT_EQ(Lark::MissingResourceFile::FromEnvironment(), nullptr);
    }
    {
        // A variable set to an empty string counts as unset.
        const EnvironmentScope empty("VELLMARSH_MISSING_RESOURCES", "");
        EXPECT_EQ(Lark::MissingResourceFile::FromEnvironment(), nullptr);
    }
    const TempFolder folder;
    // Missing folders are not created, so opening fails with null.
    EXPECT_EQ(Lark::MissingResourceFile::Open((folder.path() / "no/such/folder/missing.txt").string()), nullptr);
}
