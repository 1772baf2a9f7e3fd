#include "uninstall/RefusalPrompt.h"

#include "ui/layout/ZuAnchors.h"
#include "ui/paint/ZuColor.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuMessageBox.h"
#include "ui/widgets/ZuPushButton.h"
#include "uninstall/QuorFileCleaner.h"

#include <string>

namespace {

constexpr ZuColor kTextColour{66, 147, 210, 255};
constexpr ZuColor kWhite{255, 255, 255, 255};

void setPictures(ZuPushButton* button, const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed) {
    button->setBackgroundPicture(std::wstring(normal));
    button->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(hover));
    button->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(pressed));
}

} // namespace

const wchar_t* refusalText(int reason) {
    switch (static_cast<CleanRefusal>(reason)) {
    case CleanRefusal::InstallerRunning:
        return L"Quor安装程序正在运行，卸载无法继续！\n（未卸载任何文件，请在安装结束后\n重新卸载）";
    case CleanRefusal::NotAnInstallation:
        return L"该目录不是Quor的安装目录，\n未卸载任何文件。";
    case CleanRefusal::NoPath:
        return L"未找到Quor的安装目录，\n未卸载任何文件。";
    case CleanRefusal::None:
        break;
    }
    return L"卸载未能进行，未卸载任何文件。";
}

ZuMessageBox* showRefusalPrompt(ZuGraphicsItem* window, int reason) {
    auto* box = new ZuMessageBox(window);
    if (!box)
        return nullptr;
    box->panelBackground()->setPicture(std::wstring(L"uninstall:prompt_bk.png"));
    box->titleItem()->setColor(kTextColour);
    if (ZuPushButton* close = box->button(ZuMessageBox::CloseButton))
        setPictures(close, L"uninstall:normal_close.png", L"uninstall:hover_close.png",
                    L"uninstall:press_close.png");
    if (ZuPushButton* cancel = box->button(ZuMessageBox::CancelButton))
        cancel->setVisible(false); // there is nothing to choose: OK only
    if (ZuPushButton* ok = box->button(ZuMessageBox::OkButton)) {
        // The only button: centred in the button row.
        if (ZuGraphicsItem* row = ok->parentItem()) {
            ZuAnchors::of(ok)->resetLine(ZuAnchors::Right);
            ZuAnchors::of(ok)->setHorizontalCenter(row);
        }
        setPictures(ok, L"uninstall:button_normal.png", L"uninstall:button_hover.png",
                    L"uninstall:button_click.png");
        ok->backgroundItem()->setMargins(15, 0, 15, 0);
        ok->resize(90, 30);
        if (ZuGraphicsSimpleTextItem* text = ok->textItem())
            text->setColor(kWhite);
    }
    box->setButtonText(ZuMessageBox::OkButton, L"确定");
    if (ZuGraphicsSimpleTextItem* text = box->textItem()) {
        text->setFontSize(14);
        text->setColor(kTextColour);
    }
    box->setText(refusalText(reason));
    box->show();
    return box;
}
