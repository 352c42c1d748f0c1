/*
 * Switches the process-wide working folder and restores the earlier one on destruction.
 */
#include "support/WorkingFolderScope.h"

WorkingFolderScope::WorkingFolderScope(const std::filesystem::path& folder)
    : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolderScope::~WorkingFolderScope() {
    std::error_code ignored;
    // This overload does not throw; an exception leaving a destructor would end the program.
    std::filesystem::current_path(previous, ignored);
}
