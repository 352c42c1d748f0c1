/*
 * Checks who owns an object handed to the list. Objects log their own deletion and look themselves
 * up in the list while it happens, so one log shows both the order of deletion and whether the
 * entry was still there.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CSceneObjectList.h"

using Lark::CDrawableObject;
using Lark::CSceneObjectList;

namespace {

// An object without media that writes its name into the log when it is deleted; while it is
// deleted it also notes whether the list still names it.
class NamedObject : public CDrawableObject {
public:
    NamedObject(std::string name, std::vector<std::string>& log, const CSceneObjectList* list = nullptr)
        : CDrawableObject("", nullptr), name(std::move(name)), log(log), list(list) {}
    ~NamedObject() override {
        const bool listed = list != nullptr && std::find(list->begin(), list->end(), this) != list->end();
        log.push_back(name + (listed ? " (listed)" : ""));
    }

private:
    std::string name;
    std::vector<std::string>& log;
    const CSceneObjectList* list;
};

TEST(CSceneObjectList, ReleaseHandsAnObjectBackAndClearDeletesTheRestInListOrder) {
    std::vector<std::string> log;
    // Declared after the log, so that objects deleted with the list can still write to it.
    auto list = std::make_unique<CSceneObjectList>();
    auto* const a = new NamedObject("a", log, list.get());
    auto* const b = new NamedObject("b", log, list.get());
    auto* const c = new NamedObject("c", log, list.get());
    for (CDrawableObject* const object : std::vector<CDrawableObject*>{a, b, c}) {
        list->Add(std::unique_ptr<CDrawableObject>(object));
    }
    // A null object adds no entry, as the comparison below shows.
    list->Add(nullptr);
    EXPECT_EQ(*list, (std::vector<CDrawableObject*>{a, b, c}));

    std::unique_ptr<CDrawableObject> taken = list->Release(b);
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(list->Release(b), nullptr) << "no longer on the list";
    EXPECT_EQ(*list, (std::vector<CDrawableObject*>{a, c}));
    EXPECT_EQ((*list)[1], c);
    // The list must still exist here, because b's destructor searches it; b was released, so its
    // line has no suffix.
    taken.reset();
    EXPECT_EQ(log, std::vector<std::string>{"b"});

    // Each remaining object is deleted while its entry is still in the list, hence the suffix.
    list.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a (listed)", "c (listed)"}));
}

}  // namespace
