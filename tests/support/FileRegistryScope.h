#pragma once

#include <string>

// Starts a test with an empty archive list, a fresh folder archive and the given data path, and
// leaves the registry and the data path as they were found (archives closed) at its end.
class FileRegistryScope {
public:
    explicit FileRegistryScope(std::string dataPath);
    ~FileRegistryScope();
    FileRegistryScope(const FileRegistryScope&) = delete;
    FileRegistryScope& operator=(const FileRegistryScope&) = delete;

private:
    std::string previousDataPath;
};
