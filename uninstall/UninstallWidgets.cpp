/*
 * Builds the text and close buttons the uninstaller windows share, and switches a button together
 * with its picture.
 */
#include "uninstall/UninstallWidgets.h"

#include "ui/paint/ZuColor.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuMakeItems.h"
#include "ui/widgets/ZuPushButton.h"

ZuPushButton* makeUninstallTextButton(ZuGraphicsItem* parent, const wchar_t* text,
                                      const wchar_t* accessibleName, const wchar_t* normal,
                                      const wchar_t* hover, const wchar_t* pressed) {
    // These borders and this size match kOkSkin in RefusalPrompt, so both prompts' buttons look
    // alike.
    return zuMakeTextButton(parent, accessibleName, text,
                            {{normal, hover, pressed}, {15, 0, 15, 0}, {90, 30}},
                            zuFont(ZuColor{255, 255, 255, 255}));
}

ZuPushButton* makeUninstallCloseButton(ZuGraphicsItem* parent) {
    return zuMakePictureButton(
        parent, L"closeButton",
        {L"uninstall:normal_close.png", L"uninstall:hover_close.png", L"uninstall:press_close.png"});
}

void setUninstallButtonEnabled(ZuPushButton* button, bool on) {
    if (!button)
        return;
    button->setEnabled(on);
    // The background's disabled flag is always set opposite to the button's enabled state.
    button->backgroundItem()->setDisabled(!on);
}
