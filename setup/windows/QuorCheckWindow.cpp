/*
 * Shows a small, fixed-size, draggable window that holds a status label and one button, and reacts
 * to window messages posted by the setup logic. The button and the title bar's close button both
 * close the window through onCloseClicked. MSG_SETUP_INVALID and MSG_SETUP_EXIST only change the
 * texts, and the second one also gives the button the OK skin, so the same click now dismisses a
 * notice. MSG_SHOW_MAIN_UI takes the path posted with the message, passes it to the host set by
 * setSetupUI, and then closes this window.
 */
#include "setup/windows/QuorCheckWindow.h"

#include "base/LogFile.h"
#include "setup/windows/QuorSetupCommands.h"
#include "setup/windows/SetupMessages.h"
#include "setup/windows/SetupSkin.h"
#include "setup/windows/SetupWidgets.h"
#include "ui/core/ZuDefaultFont.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuPostedPayload.h"
#include "ui/layout/ZuAnchoring.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuPushButton.h"

#include <memory>
#include <string>

ZU_DEFINE_CLASS(QuorCheckWindow, ZuFrameWindow, ZU_TAG('Q', 'C', 'W', 'W'))

namespace {

// The button's three state pictures, taken in the order normal, hover and pressed, plus its
// margins and its size.
const ZuTextButtonSkin kCancelSkin{
    {L"setup:cancel_normal.png", L"setup:cancel_hover.png", L"setup:cancel_down.png"},
    {15, 0, 15, 0},
    {90, 30}};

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

    ZuGraphicsPixmapItem* background = zuMakePicture(this, L"setup:prompt_bk.png");
    // The background fills the window, and the label and the button are its children, placed at
    // fixed offsets from its edges.
    ZuAnchors::of(background)->setFill(this);
    makeSetupTitle(this);
    makeSetupCloseButton(this)->signals()->connect<ZuMouseClickedEvent>(this,
                                                                        &QuorCheckWindow::onCloseClicked);

    m_checkLabel =
        zuMakeLabel(background, L"checkLabel", L"\x6b63\x5728\x68c0\x6d4b\x5b89\x88c5\x73af\x5883...",
                    zuFont(kSetupBlue, 14));
    zuAnchorEdges(m_checkLabel, background, ZuAnchors::Left | ZuAnchors::Top, {110, 68, 0, 0});

    m_cancelButton =
        zuMakeTextButton(background, L"cancelButton", L"\x53d6\x6d88", kCancelSkin, zuFont(kSetupWhite, 14));
    zuAnchorEdges(m_cancelButton, background, ZuAnchors::Right | ZuAnchors::Bottom, {0, 0, 125, 40});
    // The button shares the close button's handler: whatever it reads, clicking it closes the
    // window.
    m_cancelButton->signals()->connect<ZuMouseClickedEvent>(this, &QuorCheckWindow::onCloseClicked);

    signals()->connect<ZuWindowEvent>(this, &QuorCheckWindow::onWindowMessage);
}

void QuorCheckWindow::onCloseClicked(ZuWidgetItem*, ZuMouseClickedEvent* event) {
    event->accept();
    close();
}

void QuorCheckWindow::restyleAsOkButton() {
    zuSkinTextButton(m_cancelButton, kSetupOkSkin, zuFont(kSetupWhite, 14));
}

// Messages not listed here return without being accepted. Each listed case falls through to the
// accept at the end.
void QuorCheckWindow::onWindowMessage(ZuWidgetItem*, ZuWindowEvent* event) {
    switch (event->message) {
    case MSG_SETUP_INVALID:
        m_cancelButton->setText(L"\x786e\x5b9a");
        m_checkLabel->setText(L"\x4f60\x7684Quor\x5b89\x88c5\x7a0b\x5e8f\x5b58\x5728\x98ce\x9669\xff0c\n"
                              L"\x8bf7\x5230\x5b98\x7f51\x4e0b\x8f7d\x3002");
        break;
    case MSG_SETUP_EXIST:
        // This case alone changes the skin. MSG_SETUP_INVALID keeps the Cancel skin and changes
        // only the text.
        restyleAsOkButton();
        m_cancelButton->setText(L"\x786e\x5b9a");
        m_checkLabel->setText(L"Quor\x5b89\x88c5\x7a0b\x5e8f\x5df2\x7ecf\x5728\x8fd0\x884c\x3002");
        break;
    case MSG_SHOW_MAIN_UI: {
        // Only a path this process posted is taken; any other value, which any
        // process may post, is never looked at.
        std::unique_ptr<std::wstring> path =
            zuTakePostedPayload<std::wstring>(nativeHandle(), MSG_SHOW_MAIN_UI, event->wParam);
        // The payload is null when wParam is not a string this window's process posted for this
        // message.
        if (!path) {
            quor::logMessage(
                L"QuorCheckWindow::onWindowMessage, MSG_SHOW_MAIN_UI with a path this process did "
                L"not post (%p), ignored.",
                reinterpret_cast<void*>(event->wParam));
            break;
        }
        // Without a host the path is dropped, but the window still closes.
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
