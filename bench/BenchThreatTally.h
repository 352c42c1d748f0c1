#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "BenchStressLevel.h"
#include "game/app/maths/CWayPoint.h"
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

// A hero chasing the robber that no route reaches (BenchStressLevel.h): the level's first sheriff,
// put on its trail as a chase that lost its route leaves a hero, its own target his job and he
// standing in his walk. Each of his steps searches for a route to the robber, finds none and ends
// there, so he stands; counted are the updates he began standing on the trail, and whether he ever
// left it (stepped on, or gave up the chase).
class BenchUnreachableChase {
public:
    // False when the level has no sheriff or no robber at the cut-off hideout.
    bool Start(Lark::CGameBoard& board) {
        for (const std::unique_ptr<CPerson>& person : board.persons) {
            if (person->isSheriff != 0 && sheriff == nullptr) {
                sheriff = person.get();
            } else if (person->isRobber != 0 && !person->wayPoints.empty() &&
                       (person->wayPoints.front()->id == bench::kHideoutFirstId ||
                        person->wayPoints.front()->id == bench::kHideoutSecondId)) {
                robber = person.get();
            }
        }
        if (sheriff == nullptr || robber == nullptr || robber->ownTarget == nullptr) {
            return false;
        }
        x = sheriff->x;
        y = sheriff->y;
        sheriff->WalkRouteToJob(std::vector<CWayPoint*>{}, robber->ownTarget.get(), x, y);
        return true;
    }

    void Observe() {
        if (sheriff == nullptr) {
            return;
        }
        const bool onTrail = sheriff->state == CPerson::WalkToJob && sheriff->job == robber->ownTarget.get() &&
                             sheriff->x == x && sheriff->y == y;
        if (onTrail) {
            ++standingUpdates;
        } else {
            leftTrail = true;
        }
    }

    int64_t standingUpdates = 0;
    bool leftTrail = false;

private:
    CPerson* sheriff = nullptr;
    CPerson* robber = nullptr;
    float x = 0;
    float y = 0;
};
