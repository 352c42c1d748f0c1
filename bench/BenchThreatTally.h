#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"

// What the threats of a level did, counted from the persons' states between updates: the crew's
// flights, the robberies begun and the encounters with a hero (a wolf scared, a bear fed, a
// robber arrested or driven off).
class BenchThreatTally {
public:
    void Observe(const Lark::CGameBoard& board) {
        for (const std::unique_ptr<CPerson>& person : board.persons) {
            const CPerson::State now = person->state;
            const auto known = states.find(person.get());
            const bool entered = known == states.end() || known->second != now;
            states[person.get()] = now;
            if (entered && now == CPerson::Fright && person->isWolf == 0 && person->isRobber == 0) {
                ++frights;
            } else if (entered && now == CPerson::Rob) {
                ++robberies;
            } else if (entered && now == CPerson::BeingHandled) {
                ++encounters;
            }
        }
    }

    int64_t frights = 0;
    int64_t robberies = 0;
    int64_t encounters = 0;

private:
    std::map<const CPerson*, CPerson::State> states;
};
