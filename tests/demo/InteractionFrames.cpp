/*
 * Looks up one interaction set of a person by name and returns a line of text for each thing it
 * lacks, or an empty list when it is complete.
 */
#include "InteractionFrames.h"

#include <utility>

#include "game/persons/CPerson.h"

std::vector<std::string> InteractionFrameProblems(const CPerson& person, const std::string& kind,
                                                  const std::string& name, const std::string& what) {
    const auto found = person.interactionSets.find(name);
    if (found == person.interactionSets.end()) {
        // Without the set there are no directions to look at, so this is the only problem
        // reported.
        return {what + ": a " + kind + " loads no set " + name};
    }
    std::vector<std::string> problems;
    const CPersonInteractionSet& set = found->second;
    for (const auto& [direction, sequence] :
         {std::pair<const char*, const CFrameSequence*>{"down", &set.down}, {"up", &set.up}, {"right", &set.right}}) {
        if (sequence->IsEmpty()) {
            problems.push_back(what + ": the " + kind + "'s " + name + " has no frames " + direction);
        }
    }
    return problems;
}
