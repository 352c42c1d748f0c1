#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/ui/widgets/EditListener.h"
#include "game/app/CGameApp.h"
#include "game/dialogs/CFadingGameDialog.h"

namespace Lark {

class CMyButton;
class CMyEditWidget;
class LarkImage;

// Asks for a player's name: a prompt, a name box centred on the typed name, OK and cancel. OK
// creates the profile and makes it the active one, or in rename mode gives the technical profile
// (the one the game made by itself) the typed name; either way the profile manager then opens
// the difficulty choice. A name that is empty or already a profile's name cannot be confirmed:
// OK is disabled and, for a taken name, the prompt says so. Return in the name box acts as OK
// while OK is enabled. The player cannot cancel while there is no profile at all, nor in rename
// mode. The buttons act when pressed down; the name box keeps the keyboard focus.
class CCreateUserDialog : public CFadingGameDialog, public EditListener {
public:
    static constexpr int32_t kSlot = CGameApp::CreateUser;
    static constexpr int32_t kOkButtonId = 1;
    static constexpr int32_t kCancelButtonId = 2;
    static constexpr int32_t kNameBoxId = 1;
    static constexpr int32_t kMaxNameLength = 12;
    // The name box's top below the dialog's top, and its size.
    static constexpr int32_t kNameBoxTop = 102;
    static constexpr int32_t kNameBoxWidth = 270;
    static constexpr int32_t kNameBoxHeight = 25;
    // From the dialog's bottom to the top of each button.
    static constexpr int32_t kOkButtonRise = 151;
    static constexpr int32_t kCancelButtonRise = 96;
    // The prompt is centred vertically on this line of the dialog.
    static constexpr int32_t kPromptCentreY = 57;
    // The texts of the prompt: the plain one and the one for a taken name.
    static constexpr int32_t kPromptText = 151;
    static constexpr int32_t kNameTakenText = 152;

    // The picture is the dialog's box, not owned. A renameTechnicalUser other than 0 names the
    // technical profile instead of creating one.
    CCreateUserDialog(LarkImage* picture, int32_t renameTechnicalUser);
    ~CCreateUserDialog() override;
    CCreateUserDialog(const CCreateUserDialog&) = delete;
    CCreateUserDialog& operator=(const CCreateUserDialog&) = delete;

    // Characters no name may hold, whatever the allowed set says: the control characters below
    // U+0020 and from U+007F to U+009F.
    static bool IsControlCharacter(char16_t character);

    // The dialog's own, then both buttons and the name box join the manager; the name box takes
    // the focus.
    void AddedToManager(WidgetManager* newManager) override;
    // Only while the window is active: the name box gets the focus back while the dialog is
    // open, then one step of the fade; the buttons and the name box take its alpha.
    void Update() override;
    void Draw(Graphics* g) override;
    // Both buttons centred near the bottom; the name box placed so that the name is centred.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    // The dialog ignores keys itself (Tab moves no focus); the name box takes them.
    void KeyDown(int32_t key) override;

    // OK or cancel, with the click sound; ignored once the dialog is closing.
    void ButtonPress(int32_t id) override;
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;

    // The name box is re-centred; Return acts as OK while OK is enabled. Every key is allowed.
    bool AllowKey(int32_t id, int32_t key) override;
    // Control characters never; others when the allowed set (text -2) is empty or holds them.
    bool AllowChar(int32_t id, char16_t character) override;
    // The name box is re-centred, the name looked up and OK enabled or disabled. Every text is
    // allowed.
    bool AllowText(int32_t id, const std::u16string& text) override;

    bool IsRenameMode() const { return renameMode; }
    // The name in the box is already a profile's (technical profiles do not count in rename mode).
    bool IsNameTaken() const { return nameExists; }
    // The text id the prompt shows now.
    int32_t GetPromptTextId() const { return nameExists ? kNameTakenText : kPromptText; }
    // The prompt's height at the last draw; 0 before.
    int32_t GetPromptHeight() const { return promptHeight; }
    float GetAlpha() const { return alpha; }
    const std::u16string& GetAllowedCharacters() const { return allowedCharacters; }
    CMyButton* GetOkButton() const { return okButton.get(); }
    CMyButton* GetCancelButton() const { return cancelButton.get(); }
    CMyEditWidget* GetNameBox() const { return nameBox.get(); }

private:
    void FadeOutEnded() override;
    // Creates or names the profile and starts closing.
    void Confirm();
    void PlaceNameBox();
    void DrawPrompt(Graphics* g);

    LarkImage* picture;
    std::unique_ptr<CMyButton> okButton;
    std::unique_ptr<CMyButton> cancelButton;
    std::u16string allowedCharacters;
    bool renameMode;
    std::unique_ptr<CMyEditWidget> nameBox;
    bool nameExists = false;
    float alpha = 0;
    int32_t promptHeight = 0;
};

}  // namespace Lark
