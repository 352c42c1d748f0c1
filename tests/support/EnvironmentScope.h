#pragma once

#include <optional>
#include <string>

// Sets (or, with none, removes) an environment variable for the life of the scope.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};
