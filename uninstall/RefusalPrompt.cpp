/*
 * Turns a CleanRefusal into the user's text and shows it in a message box skinned like the
 * uninstaller's prompts. refusalText picks the text by indexing a table with the reason.
 * showRefusalPrompt skins the panel, title and close button, hides Cancel, centres and skins OK,
 * then sets the text and shows the box.
 */
#include "uninstall/RefusalPrompt.h"

#include "ui/layout/ZuAnchors.h"
#include "ui/paint/ZuColor.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuMakeItems.h"
#include "ui/widgets/ZuMessageBox.h"
#include "ui/widgets/ZuPushButton.h"
#include "uninstall/QuorFileCleaner.h"

#include <iterator>
#include <string>

namespace {

constexpr ZuColor kTextColour{66, 147, 210, 255};
constexpr ZuColor kWhite{255, 255, 255, 255};

const ZuTextButtonSkin kOkSkin{
    {L"uninstall:button_normal.png", L"uninstall:button_hover.png", L"uninstall:button_click.png"},
    {15, 0, 15, 0},
    {90, 30}};

} // namespace

// Example: reason 2 picks kTexts[2]. Reason 0, any negative reason or any reason of 4 or more
// falls back to kTexts[0].
const wchar_t* refusalText(int reason) {
    // By CleanRefusal; None and unknown reasons get the general text.
    static const wchar_t* const kTexts[] = {
        L"卸载未能进行，未卸载任何文件。",
        L"未找到Quor的安装目录，\n未卸载任何文件。",
        L"该目录不是Quor的安装目录，\n未卸载任何文件。",
        L"Quor安装程序正在运行，卸载无法继续！\n（未卸载任何文件，请在安装结束后\n重新卸载）",
    };
    // The table length is tied to InstallerRunning's value, so a text added or removed without a
    // matching change to the enum fails to compile.
    static_assert(std::size(kTexts) == int(CleanRefusal::InstallerRunning) + 1, "a text for each reason");
    return reason > 0 && reason < int(std::size(kTexts)) ? kTexts[reason] : kTexts[0];
}

ZuMessageBox* showRefusalPrompt(ZuGraphicsItem* window, int reason) {
    auto* box = new ZuMessageBox(window);
    if (!box)
        return nullptr;
    box->panelBackground()->setPicture(std::wstring(L"uninstall:prompt_bk.png"));
    box->titleItem()->setColor(kTextColour);
    zuSetStatePictures(
        box->button(ZuMessageBox::CloseButton),
        {L"uninstall:normal_close.png", L"uninstall:hover_close.png", L"uninstall:press_close.png"});
    if (ZuPushButton* cancel = box->button(ZuMessageBox::CancelButton))
        cancel->setVisible(false); // there is nothing to choose: OK only
    if (ZuPushButton* ok = box->button(ZuMessageBox::OkButton)) {
        // The only button: centred in the button row.
        if (ZuGraphicsItem* row = ok->parentItem()) {
            // The right anchor is dropped so that the horizontal centre alone places the button.
            ZuAnchors::of(ok)->resetLine(ZuAnchors::Right);
            ZuAnchors::of(ok)->setHorizontalCenter(row);
        }
        zuSkinTextButton(ok, kOkSkin, zuFont(kWhite));
    }
    box->setButtonText(ZuMessageBox::OkButton, L"确定");
    if (ZuGraphicsSimpleTextItem* text = box->textItem())
        text->setFont(zuFont(kTextColour, 14));
    // The font is set before the text, so the text uses the size-14 coloured font.
    box->setText(refusalText(reason));
    box->show();
    return box;
}
