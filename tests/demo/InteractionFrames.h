#pragma once

#include <string>
#include <vector>

class CPerson;

// What the person lacks to show the interaction: the set itself, or frames in one of its
// directions (an empty looped set hangs the person). Each problem starts with `what`.
std::vector<std::string> InteractionFrameProblems(const CPerson& person, const std::string& kind,
                                                  const std::string& name, const std::string& what);
