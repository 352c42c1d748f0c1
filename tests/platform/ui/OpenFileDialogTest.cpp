/*
 * Checks who answers chooseFileToOpen and which answers it accepts. An installed handler comes
 * first, then the environment variable named in the request, then a zenity program found on PATH
 * if there is a desktop. Tests set up one source and make the others absent or give them a
 * different answer, so the result shows which was used. The handler, the environment and the
 * working folder belong to the whole process and must be put back after each test.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/OpenFileDialog.h"
#include "support/EnvironmentScope.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

namespace {

namespace fs = std::filesystem;

// A name of the tests' own, so a variable set for real use cannot answer here.
constexpr const char* kVariable = "OPEN_FILE_DIALOG_TEST_ANSWER";

// The filter is the same in every request; tests vary only the folder and the variable.
platform::OpenFileRequest Request(const fs::path& folder, const char* variable = kVariable) {
    return platform::OpenFileRequest{folder.string(), "xml", "*.xml", variable};
}

// A file that cannot be opened gives an empty list, so a comparison with expected lines fails
// without a separate check.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(OpenFileDialog, TheAnswerVariableNamesAnExistingFileOrCancels) {
    TempFolder program;
    const std::string board = program.write("data/town.xml", "<b/>");
    fs::create_directories(program.path() / "data/empty");
    // Relative answers are resolved from the working folder, so "data/town.xml" must come back as
    // the full path in board.
    const WorkingFolderScope working(program.path());
    // Without a desktop, a refused answer ends as a cancel and cannot go on to open a dialog.
    const EnvironmentScope noDesktop("SDL_VIDEODRIVER", "dummy");
    struct Case {
        std::string value;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
            {board, board},
            {"data/town.xml", board},
            {"./data/../data/town.xml", board},
            {"data/missing.xml", std::nullopt},
            {"data/empty", std::nullopt},
            {"", std::nullopt},
    };
    // Only an existing regular file is accepted: a missing name, a folder and an empty value all
    // count as cancelled. Accepted names come back normalised, with "./data/../" folded away.
    for (const Case& row : cases) {
        const EnvironmentScope answer(kVariable, row.value.c_str());
        EXPECT_EQ(platform::chooseFileToOpen(Request(program.path() / "data")), row.chosen) << row.value;
    }
    // The variable holds a good answer here, so only the missing name in the request can explain
    // the empty result.
    const EnvironmentScope answer(kVariable, board.c_str());
    EXPECT_EQ(platform::chooseFileToOpen(Request(program.path(), "")), std::nullopt)
            << "a request that names no variable reads none";
}

TEST(OpenFileDialog, AnInstalledHandlerAnswersUntilItIsRemoved) {
    TempFolder program;
    const std::string board = program.write("town.xml", "<b/>");
    // Set before the handler goes in: the handler must win over it, and it must answer again once
    // the handler is gone.
    const EnvironmentScope answer(kVariable, board.c_str());
    const EnvironmentScope noDesktop("SDL_VIDEODRIVER", "dummy");
    std::vector<platform::OpenFileRequest> asked;
    const platform::OpenFileHandler previous = platform::setOpenFileHandler(
            [&asked](const platform::OpenFileRequest& request) -> std::optional<std::string> {
                asked.push_back(request);
                // No such file exists, which shows that a handler's answer is returned without the
                // check applied to the variable's.
                return "/elsewhere/level.xml";
            });
    // Holds only if no earlier test in this process left a handler installed.
    EXPECT_FALSE(previous);
    EXPECT_EQ(platform::chooseFileToOpen(Request(program.path())), "/elsewhere/level.xml");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initialFolder, program.path().string());
    EXPECT_EQ(asked[0].filterPattern, "*.xml");
    // The handler refers to the local list above, so it must be removed before this test returns.
    platform::setOpenFileHandler(nullptr);
    EXPECT_EQ(platform::chooseFileToOpen(Request(program.path())), board);
}

// A zenity of our own on the search path: it writes its arguments, one a line, beside itself,
// prints what it is told to and ends with the status it is told to.
class OpenFileDialogZenity : public ::testing::Test {
protected:
    // The printed text goes between single quotes in the script, so it must not contain one. It is
    // printed without an added newline, which leaves each case to choose its own ending.
    void Install(const std::string& printed, int status) {
        const std::string script =
                "#!/bin/sh\n"
                "for word in \"$@\"; do printf '%s\\n' \"$word\"; done > '" +
                arguments() + "'\nprintf '%s' '" + printed + "'\nexit " + std::to_string(status) + "\n";
        const fs::path path = tools.write("zenity", script);
        // The file needs its execute bit before it can be started through PATH.
        fs::permissions(path, fs::perms::owner_all);
        // Removes the record of the previous run, so an arguments file found later proves that
        // this script was started.
        fs::remove(arguments());
    }
    std::string arguments() const { return tools.file("arguments"); }

    // The folders are declared before the scopes because members are built in order and the PATH
    // scope reads tools.path().
    TempFolder tools;
    TempFolder program;
    // PATH holds only this folder, which keeps an installed zenity out. The script manages with
    // the shell's own commands.
    const EnvironmentScope path{"PATH", tools.path().c_str()};
    // The display need not exist: the script never connects to it, and the value only makes a
    // desktop seem present.
    const EnvironmentScope display{"DISPLAY", ":97"};
    const EnvironmentScope driver{"SDL_VIDEODRIVER", nullptr};
    const EnvironmentScope answer{kVariable, nullptr};
};

TEST_F(OpenFileDialogZenity, OnADesktopZenityChoosesInTheInitialFolderWithTheFilter) {
    const std::string board = program.write("data/level.xml", "<b/>");
    struct Case {
        std::string printed;
        int status;
        std::optional<std::string> chosen;
    };
    // The answer needs status 0 and an existing file, with or without the final newline. The 20000
    // letters cover output far longer than a usual path.
    const Case cases[] = {
            {board + "\n", 0, board},
            {board, 0, board},
            {board + "\n", 1, std::nullopt},  // cancelled
            {"", 0, std::nullopt},
            {program.file("data/missing.xml") + "\n", 0, std::nullopt},
            {program.file("data") + "\n", 0, std::nullopt},
            {std::string(20000, 'a'), 0, std::nullopt},
    };
    for (const Case& row : cases) {
        Install(row.printed, row.status);
        EXPECT_EQ(platform::chooseFileToOpen(Request(program.path() / "data")), row.chosen)
                << row.printed.substr(0, 80) << " " << row.status;
        // Checked for refused answers as well. The slash after the folder makes zenity open inside
        // it rather than select it in its parent.
        EXPECT_EQ(Lines(arguments()),
                  (std::vector<std::string>{"--file-selection", "--filename=" + program.file("data") + "/",
                                            "--file-filter=xml | *.xml"}));
    }
}

TEST_F(OpenFileDialogZenity, WithoutADesktopOrWithoutZenityTheDialogIsCancelled) {
    const std::string board = program.write("data/level.xml", "<b/>");
    // This script would give a valid answer if started, so an empty result means that it was not
    // used.
    Install(board, 0);
    {
        const EnvironmentScope noDisplay("DISPLAY", nullptr);
        EXPECT_EQ(platform::chooseFileToOpen(Request(program.path())), std::nullopt);
        EXPECT_FALSE(fs::exists(arguments())) << "zenity was not asked";
    }
    {
        const EnvironmentScope dummy("SDL_VIDEODRIVER", "dummy");
        EXPECT_EQ(platform::chooseFileToOpen(Request(program.path())), std::nullopt);
        EXPECT_FALSE(fs::exists(arguments())) << "zenity was not asked";
    }
    // This folder exists but holds no zenity, while the display set by the fixture is in force
    // again.
    const EnvironmentScope noZenity("PATH", program.path().c_str());
    EXPECT_EQ(platform::chooseFileToOpen(Request(program.path())), std::nullopt);
}

TEST_F(OpenFileDialogZenity, TheAnswerVariableComesBeforeZenity) {
    const std::string board = program.write("data/level.xml", "<b/>");
    // Prints a different path from the variable's, so the two sources cannot be confused.
    Install(program.file("other.xml"), 0);
    const EnvironmentScope set(kVariable, board.c_str());
    EXPECT_EQ(platform::chooseFileToOpen(Request(program.path())), board);
    EXPECT_FALSE(fs::exists(arguments()));
}

}  // namespace
