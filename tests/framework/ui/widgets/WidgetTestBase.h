#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProbeWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/RecordingApp.h"

// A 1024 x 768 widget manager of a recording application, and probe widgets made on request that
// all write into one log. Probes are destroyed before the manager.
class WidgetTestBase : public ::testing::Test {
protected:
    WidgetTestBase() { manager.Resize(Lark::Rect{0, 0, 1024, 768}, Lark::Rect{0, 0, 1024, 768}); }
    ~WidgetTestBase() override {
        // Detach everything first so that no probe outlives what it points at.
        manager.RemoveAllWidgets(false, true);
        probes.clear();
    }

    // A detached probe, owned by the test.
    ProbeWidget& probe(const std::string& name, Lark::Rect rect = Lark::Rect{}) {
        probes.push_back(std::make_unique<ProbeWidget>(name, log, rect));
        return *probes.back();
    }
    // A probe added to the parent (the manager when null).
    ProbeWidget& child(const std::string& name, Lark::Rect rect, Lark::WidgetContainer* parent = nullptr) {
        ProbeWidget& made = probe(name, rect);
        (parent != nullptr ? *parent : static_cast<Lark::WidgetContainer&>(manager)).AddWidget(&made);
        return made;
    }
    // The names of the children, back to front, separated by blanks.
    static std::string order(const Lark::WidgetContainer& container) {
        std::string text;
        for (Lark::Widget* const widget : container.GetChildren()) {
            text += (text.empty() ? "" : " ") + static_cast<ProbeWidget*>(widget)->name();
        }
        return text;
    }
    // The probes whose dirty flag is set.
    std::set<std::string> dirtyProbes() const {
        std::set<std::string> names;
        for (const auto& made : probes) {
            if (made->IsDirty()) {
                names.insert(made->name());
            }
        }
        return names;
    }
    void cleanAll() {
        for (const auto& made : probes) {
            made->clean();
        }
    }
    // Releases a probe from the test's ownership, for a test that deletes it itself.
    ProbeWidget* release(ProbeWidget& made) {
        for (auto& owned : probes) {
            if (owned.get() == &made) {
                return owned.release();
            }
        }
        return nullptr;
    }

    std::vector<std::string> log;
    RecordingApp app;
    Lark::WidgetManager manager{&app};
    std::vector<std::unique_ptr<ProbeWidget>> probes;
};
