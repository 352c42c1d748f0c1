/*
 * Opens, finds and closes dialogs by id. The id map, the widget tree and the modal stack are kept
 * in step: adding fills them in that order, and killing clears them in the same order before the
 * dialog is queued for deletion.
 */
#include <algorithm>

#include "framework/app/LarkAppBase.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

void WidgetManager::AddDialog(int32_t id, Dialog* dialog) {
    if (dialog == nullptr) {
        return;
    }
    // The dialog already open under the id is kept, not handed to deletion while it stays in the
    // tree.
    if (GetDialog(id) != dialog) {
        KillDialog(id, true, true);
    }
    if (dialog->GetWidth() == 0) {
        // In an 800 by 600 manager the dialog becomes 400 wide at x 200, y 120.
        const int32_t dialogWidth = width / 2;
        const int32_t dialogHeight = dialog->GetPreferredHeight(dialogWidth);
        dialog->Resize((width - dialogWidth) / 2, height / 5, dialogWidth, dialogHeight);
    }
    dialogs[id] = dialog;
    AddWidget(dialog);
    // A second entry for the same dialog would outlive the single pop made when it is killed.
    const bool onStack = std::any_of(modalStack.begin(), modalStack.end(),
                                     [dialog](const ModalState& state) { return state.widget == dialog; });
    if (dialog->IsModal() && !onStack) {
        PushModalRoot(dialog, kDefaultBelowModal);
    }
}

Dialog* WidgetManager::GetDialog(int32_t id) {
    const auto found = dialogs.find(id);
    return found != dialogs.end() ? found->second : nullptr;
}

bool WidgetManager::KillDialog(int32_t id, bool removeWidget, bool deleteWidget) {
    const auto found = dialogs.find(id);
    if (found == dialogs.end()) {
        return false;
    }
    Dialog* const dialog = found->second;
    if (dialog->GetResult() == -1) {
        dialog->SetResult(0);
    }
    // Erased before the calls below, so a nested kill of this id finds nothing.
    dialogs.erase(found);
    if (removeWidget || deleteWidget) {
        // Removal comes before the pop: the dialog gives up the focus, which lets PopModalRoot
        // hand it back to the earlier widget.
        RemoveWidget(dialog);
    }
    if (dialog->IsModal()) {
        PopModalRoot(dialog);
    }
    if (deleteWidget && application != nullptr) {
        application->QueueWidgetDeletion(dialog);
    }
    return true;
}

bool WidgetManager::KillDialogById(int32_t id) {
    return KillDialog(id, true, true);
}

bool WidgetManager::KillDialogInstance(Dialog* dialog) {
    return dialog != nullptr && KillDialog(dialog->GetId(), true, true);
}

void WidgetManager::ForgetDialog(Dialog* dialog) {
    // Compares pointers only, so the dialog itself is not accessed.
    std::erase_if(dialogs, [dialog](const auto& entry) { return entry.second == dialog; });
}

}  // namespace Lark
