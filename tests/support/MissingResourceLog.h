#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/app/xml/MissingResources.h"
#include "support/ProbedByDesign.h"

// Keeps, while it lives, every resource the game asks for and does not find, as "<kind> <name>";
// the hook before it is back afterwards.
class MissingResourceLog {
public:
    MissingResourceLog();
    ~MissingResourceLog();
    MissingResourceLog(const MissingResourceLog&) = delete;
    MissingResourceLog& operator=(const MissingResourceLog&) = delete;

    const std::vector<std::string>& entries() const { return found; }
    // The entries but those asked for by design without being shipped (IsProbedByDesign).
    std::vector<std::string> unexpected() const;
    void clear() { found.clear(); }

private:
    std::vector<std::string> found;
    Lark::MissingResourceHook previous;
};
