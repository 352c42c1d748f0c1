/*
 * Collects missing resources through a hook and puts the earlier hook back at the end.
 */
#include "support/MissingResourceLog.h"

#include <algorithm>
#include <iterator>

// The hook writes to found through this, so found must stay declared before previous, whose
// initializer installs the hook.
MissingResourceLog::MissingResourceLog()
    : previous(Lark::SetMissingResourceHook([this](std::string_view kind, std::string_view name) {
          found.push_back(std::string(kind) + " " + std::string(name));
      })) {
}

MissingResourceLog::~MissingResourceLog() {
    Lark::SetMissingResourceHook(std::move(previous));
}

std::vector<std::string> MissingResourceLog::unexpected() const {
    std::vector<std::string> left;
    std::copy_if(found.begin(), found.end(), std::back_inserter(left),
                 [](const std::string& entry) { return !IsProbedByDesign(entry); });
    return left;
}
