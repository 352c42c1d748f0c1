#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    // The path of a name inside the folder, as a string.
    std::string file(const std::string& name) const;
    // Writes bytes to a file inside the folder, making its folders; returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path root;
};
