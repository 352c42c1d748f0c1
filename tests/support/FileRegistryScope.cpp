/*
 * Both ends close the archives and create a folder archive again; the old data path is read before
 * the body replaces it, and put back last.
 */
#include "support/FileRegistryScope.h"

#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineSystem.h"

FileRegistryScope::FileRegistryScope(std::string dataPath) : previousDataPath(KEngineSystem::getDataPath()) {
    KEngineFiles::closeAllArchives();
    KEngineFiles::createFolderArchive();
    KEngineSystem::setDataPath(std::move(dataPath));
}

FileRegistryScope::~FileRegistryScope() {
    KEngineFiles::closeAllArchives();
    KEngineFiles::createFolderArchive();
    KEngineSystem::setDataPath(previousDataPath);
}
