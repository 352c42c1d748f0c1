#pragma once

#include <filesystem>

// Makes a folder the working folder for the life of the scope, as the application makes its
// program folder the working folder, so that relative data paths resolve inside it.
class WorkingFolderScope {
public:
    explicit WorkingFolderScope(const std::filesystem::path& folder);
    ~WorkingFolderScope();
    WorkingFolderScope(const WorkingFolderScope&) = delete;
    WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

private:
    std::filesystem::path previous;
};
