#include "setup/windows/QuorCheckWindow.h"

#include "base/LogFile.h"
#include "setup/windows/QuorSetupCommands.h"
#include "setup/windows/SetupMessages.h"
#include "setup/windows/SetupSkin.h"
#include "ui/core/ZuDefaultFont.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuPostedPayload.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuPushButton.h"

#include <memory>
#include <string>

ZU_DEFINE_CLASS(QuorCheckWindow, ZuFrameWindow, ZU_TAG('Q', 'C', 'W', 'W'))

namespace {
const ZuColor kLabelColour{66, 147, 210, 255};
const ZuColor kWhite{255, 255, 255, 255};
} // namespace

QuorCheckWindow::QuorCheckWindow() {
    registerSetupSkin();
    setWindowIcon(102);
    setWindowTitle(L"Quor8 \x5b89\x88c5");
    setAccessibleName(L"SetupCheckWindow");
    ZuDefaultFont::setDefaultFontSize(12);
    setWindowGeometry(0, 0, 356, 216);
    setWindowDragMode(DragsWindow);
    setAttribute(Resizable, false);

    auto* background = new ZuGraphicsPixmapItem(this);
    background->setPicture(std::wstring(L"setup:prompt_bk.png"));
    ZuAnchors::of(background)->setFill(this);

    auto* title = new ZuGraphicsPixmapItem(this);
    title->setPicture(std::wstring(L"setup:title.png"));
    ZuAnchors* titleAnchors = ZuAnchors::of(title);
    titleAnchors->setLeftMargin(10);
    titleAnchors->setTopMargin(10);
    titleAnchors->setLeft(this);
    titleAnchors->setTop(this);

    auto* close = new ZuPushButton(this);
    close->setBackgroundPicture(std::wstring(L"setup:normal_close.png"));
    close->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"setup:hover_close.png"));
    close->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(L"setup:press_close.png"));
    ZuAnchors* closeAnchors = ZuAnchors::of(close);
    closeAnchors->setTop(this);
    closeAnchors->setRight(this);
    close->signals()->connect<ZuMouseClickedEvent>(this, &QuorCheckWindow::onCloseClicked);
    close->setAccessibleName(L"closeButton");

    m_checkLabel = new ZuGraphicsSimpleTextItem(background);
    m_checkLabel->setFontSize(14);
    m_checkLabel->setColor(kLabelColour);
    m_checkLabel->setText(L"\x6b63\x5728\x68c0\x6d4b\x5b89\x88c5\x73af\x5883...");
    ZuAnchors* labelAnchors = ZuAnchors::of(m_checkLabel);
    labelAnchors->setLeftMargin(110);
    labelAnchors->setTopMargin(68);
    labelAnchors->setLeft(background);
    labelAnchors->setTop(background);
    m_checkLabel->setAccessibleName(L"checkLabel");

    m_cancelButton = new ZuPushButton(background);
    m_cancelButton->setText(L"\x53d6\x6d88");
    if (ZuGraphicsSimpleTextItem* text = m_cancelButton->textItem()) {
        text->setFontSize(14);
        text->setColor(kWhite);
    }
    m_cancelButton->setBackgroundPicture(std::wstring(L"setup:cancel_normal.png"));
    m_cancelButton->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"setup:cancel_hover.png"));
    m_cancelButton->setStatePicture(ZuGraphicsFrameItem::StatePressed,
                                    std::wstring(L"setup:cancel_down.png"));
    m_cancelButton->backgroundItem()->setMargins(15, 0, 15, 0);
    m_cancelButton->setTextOnly();
    ZuAnchors* cancelAnchors = ZuAnchors::of(m_cancelButton);
    cancelAnchors->setRightMargin(125);
    cancelAnchors->setBottomMargin(40);
    cancelAnchors->setRight(background);
    cancelAnchors->setBottom(background);
    m_cancelButton->resize(90, 30);
    m_cancelButton->signals()->connect<ZuMouseClickedEvent>(this, &QuorCheckWindow::onCloseClicked);
    m_cancelButton->setAccessibleName(L"cancelButton");

    signals()->connect<ZuWindowEvent>(this, &QuorCheckWindow::onWindowMessage);
}

void QuorCheckWindow::onCloseClicked(ZuWidgetItem*, ZuMouseClickedEvent* event) {
    event->accept();
    close();
}

void QuorCheckWindow::restyleAsOkButton() {
    m_cancelButton->setBackgroundPicture(std::wstring(L"setup:button_normal.png"));
    m_cancelButton->backgroundItem()->setMargins(15, 0, 15, 0);
    m_cancelButton->setStatePicture(ZuGraphicsFrameItem::StateFocus, std::wstring(L"setup:button_hover.png"));
    m_cancelButton->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"setup:button_hover.png"));
    m_cancelButton->setStatePicture(ZuGraphicsFrameItem::StatePressed,
                                    std::wstring(L"setup:button_click.png"));
    m_cancelButton->setStatePicture(ZuGraphicsFrameItem::StateDisabled,
                                    std::wstring(L"setup:button_disable.png"));
    m_cancelButton->resize(90, 30);
}

void QuorCheckWindow::onWindowMessage(ZuWidgetItem*, ZuWindowEvent* event) {
    switch (event->message) {
    case MSG_SETUP_INVALID:
        m_cancelButton->setText(L"\x786e\x5b9a");
        m_checkLabel->setText(L"\x4f60\x7684Quor\x5b89\x88c5\x7a0b\x5e8f\x5b58\x5728\x98ce\x9669\xff0c\n"
                              L"\x8bf7\x5230\x5b98\x7f51\x4e0b\x8f7d\x3002");
        break;
    case MSG_SETUP_EXIST:
        restyleAsOkButton();
        m_cancelButton->setText(L"\x786e\x5b9a");
        m_checkLabel->setText(L"Quor\x5b89\x88c5\x7a0b\x5e8f\x5df2\x7ecf\x5728\x8fd0\x884c\x3002");
        break;
    case MSG_SHOW_MAIN_UI: {
        // Only a path this process posted is taken; any other value, which any
        // process may post, is never looked at.
        std::unique_ptr<std::wstring> path =
            zuTakePostedPayload<std::wstring>(nativeHandle(), MSG_SHOW_MAIN_UI, event->wParam);
        if (!path) {
            quor::logMessage(
                L"QuorCheckWindow::onWindowMessage, MSG_SHOW_MAIN_UI with a path this process did "
                L"not post (%p), ignored.",
                reinterpret_cast<void*>(event->wParam));
            break;
        }
        if (m_ui)
            m_ui->showSetupMainUI(*path);
        else
            quor::logMessage(
                L"QuorCheckWindow::onWindowMessage, MSG_SHOW_MAIN_UI without a notification object.");
        close();
        break;
    }
    default:
        return;
    }
    event->accept();
}
