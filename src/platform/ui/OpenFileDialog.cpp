#include "platform/ui/OpenFileDialog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ui/MessageBox.h"

extern char** environ;

namespace platform {

namespace {

// A path longer than this is no answer of the dialog.
constexpr size_t kMaxAnswer = 16 * 1024;

OpenFileHandler& openFileHandler() {
    static OpenFileHandler installed;
    return installed;
}

// The dialog only confirms a file that exists; anything else counts as cancelled.
std::optional<std::string> existingFile(const std::string& answer, const std::string& source) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(answer, error).lexically_normal();
    if (error || !std::filesystem::is_regular_file(path, error)) {
        std::fprintf(stderr, "%s: no such file: %s\n", source.c_str(), answer.c_str());
        return std::nullopt;
    }
    return path.string();
}

// Reads the child's answer to its end; none when it is longer than an answer can be.
std::optional<std::string> readAnswer(int descriptor) {
    std::string answer;
    bool tooLong = false;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        // Read on to the end, so that the child is never left blocked on a full pipe.
        tooLong = tooLong || answer.size() + static_cast<size_t>(count) > kMaxAnswer;
        if (!tooLong) {
            answer.append(buffer, static_cast<size_t>(count));
        }
    }
    if (tooLong) {
        return std::nullopt;
    }
    return answer;
}

bool waitForSuccess(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// zenity prints the chosen path and a line feed and ends with 0; cancelling ends with 1.
std::optional<std::string> askZenity(const OpenFileRequest& request) {
    std::vector<std::string> words = {"zenity", "--file-selection", "--filename=" + request.initialFolder + "/"};
    if (!request.filterPattern.empty()) {
        words.push_back("--file-filter=" + request.filterName + " | " + request.filterPattern);
    }
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, "zenity", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;  // not installed
    }
    std::optional<std::string> answer = readAnswer(pipeEnds[0]);
    close(pipeEnds[0]);
    if (!waitForSuccess(child) || !answer) {
        return std::nullopt;
    }
    if (!answer->empty() && answer->back() == '\n') {
        answer->pop_back();
    }
    if (answer->empty()) {
        return std::nullopt;
    }
    return existingFile(*answer, "zenity");
}

}  // namespace

std::optional<std::string> chooseFileToOpen(const OpenFileRequest& request) {
    if (openFileHandler()) {
        return openFileHandler()(request);
    }
    if (!request.answerVariable.empty()) {
        const char* const answer = std::getenv(request.answerVariable.c_str());
        if (answer != nullptr && answer[0] != '\0') {
            return existingFile(answer, request.answerVariable);
        }
    }
    if (!hasDisplay()) {
        return std::nullopt;
    }
    return askZenity(request);
}

OpenFileHandler setOpenFileHandler(OpenFileHandler replacement) {
    OpenFileHandler previous = std::move(openFileHandler());
    openFileHandler() = std::move(replacement);
    return previous;
}

}  // namespace platform
