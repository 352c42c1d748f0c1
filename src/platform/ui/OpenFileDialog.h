#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// What a program asks the open-file dialog for. Paths are the file system's bytes.
struct OpenFileRequest {
    // The folder the dialog opens in.
    std::string initialFolder;
    // The one filter offered, by name and pattern ("xml", "*.xml").
    std::string filterName;
    std::string filterPattern;
    // An environment variable that, set and not empty, answers the dialog without showing one
    // (for tests and scripted runs); empty: none is read.
    std::string answerVariable;
};

// Asks for an existing file, as a modal dialog does: the chosen file's absolute path, or none
// when the dialog is cancelled. In this order: the handler a test installed; the request's answer
// variable (a relative path is taken from the working folder; a path that names no regular file
// cancels, with a line on standard error); on a desktop, zenity's file selection when zenity is
// installed; otherwise cancelled.
std::optional<std::string> chooseFileToOpen(const OpenFileRequest& request);

// Replaces what chooseFileToOpen does (tests answer the dialog); returns the handler it replaces.
// An empty handler restores the real dialog.
using OpenFileHandler = std::function<std::optional<std::string>(const OpenFileRequest& request)>;
OpenFileHandler setOpenFileHandler(OpenFileHandler handler);

}  // namespace platform
