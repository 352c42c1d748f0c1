/*
 * Checks that objects link themselves into their class's static list when constructed and unlink
 * when destroyed. Forward and backward walks confirm the order after removals from the middle and
 * both ends. The tests share Listed::list, so each has to leave it empty for the counts of the
 * next to hold.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KObjectListable.h"

namespace {

class Listed : public KObjectListable {
public:
    static KObjectList list;
    explicit Listed(int id) : KObjectListable(list), id(id) {}
    const int id;
};
KObjectList Listed::list;

class OtherListed : public KObjectListable {
public:
    static KObjectList list;
    OtherListed() : KObjectListable(list) {}
};
KObjectList OtherListed::list;

std::vector<int> ids() {
    std::vector<int> seen;
    KObjectListable::forEach<Listed>(Listed::list, [&](Listed& object) { seen.push_back(object.id); });
    return seen;
}

std::vector<int> idsBackwards() {
    std::vector<int> seen;
    // Follows the previous links, which a forward walk would not show to be broken. The cast
    // relies on nothing but Listed objects joining this list.
    for (KObjectListable* object = Listed::list.last; object != nullptr; object = object->getPrevious()) {
        seen.push_back(static_cast<Listed*>(object)->id);
    }
    return seen;
}

}  // namespace

TEST(KObjectListable, ObjectsJoinAtTheEndAndLeaveFromAnywhere) {
    auto a = std::make_unique<Listed>(1);
    auto b = std::make_unique<Listed>(2);
    auto c = std::make_unique<Listed>(3);
    auto d = std::make_unique<Listed>(4);
    OtherListed other;
    EXPECT_EQ(Listed::list.count, 4);
    EXPECT_EQ(OtherListed::list.count, 1) << "each class keeps its own list";
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4}));

    b.reset();
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(idsBackwards(), (std::vector<int>{4, 3, 1}));
    a.reset();
    d.reset();
    EXPECT_EQ(ids(), (std::vector<int>{3}));
    EXPECT_EQ(Listed::list.first, Listed::list.last);
    c.reset();
    EXPECT_EQ(Listed::list.count, 0);
    EXPECT_EQ(Listed::list.first, nullptr);
    EXPECT_EQ(Listed::list.last, nullptr);
}

TEST(KObjectListable, WalkMayDestroyTheObjectItVisits) {
    for (int i = 0; i < 5; ++i) {
        new Listed(i);
    }
    int visited = 0;
    // The callback frees the object being visited, so forEach has to fetch the next link before
    // calling it. No other pointer to these objects is kept.
    KObjectListable::forEach<Listed>(Listed::list, [&](Listed& object) {
        ++visited;
        delete &object;
    });
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(Listed::list.count, 0);
}
