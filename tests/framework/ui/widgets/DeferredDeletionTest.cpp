#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProbeWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/RecordingApp.h"

namespace {

using Names = std::vector<std::string>;

// The application with its pass depth open to the test.
class PassApp : public RecordingApp {
public:
    void SetUpdateDepth(int32_t depth) { updateDepth = depth; }
};

}  // namespace

TEST(DeferredDeletion, QueuedWidgetsGoAtTheEndOfThePassInQueueOrder) {
    Names log;
    PassApp app;
    Lark::WidgetManager manager(&app);
    auto* const first = new ProbeWidget("first", log);
    auto* const second = new ProbeWidget("second", log);
    auto* const late = new ProbeWidget("late", log);
    manager.AddWidget(first);
    manager.AddWidget(second);
    // A widget removed during an update is queued, and deletion waits while the pass runs.
    first->onUpdate = [&] {
        manager.RemoveWidget(first);
        app.QueueWidgetDeletion(first);
        app.DeleteQueuedWidgets();
    };
    app.SetUpdateDepth(1);
    manager.UpdateWidgets();
    app.QueueWidgetDeletion(second);
    app.QueueWidgetDeletion(first);
    // Deleting the second queues another, deleted in the same call.
    second->onDeleted = [&] {
        app.QueueWidgetDeletion(late);
    };
    EXPECT_EQ(callsNamed(log, {"~"}), Names{});
    app.SetUpdateDepth(0);
    app.DeleteQueuedWidgets();
    EXPECT_EQ(callsNamed(log, {"~"}), (Names{"first.~", "second.~", "late.~"}));
    EXPECT_TRUE(app.queued().empty());
    EXPECT_TRUE(manager.GetChildren().empty());
}
