/*
 * Builds and drives the progress window of the relaunched uninstaller. The constructor lays out a
 * fixed-size frame of pictures anchored to a full-window background, a progress bar, a disabled
 * close button and a hidden, disabled OK button. It also starts a timer that nudges the bar
 * forward on its own. Window messages then either raise the bar, never lowering it, or end the
 * run. A finish shows the done picture with both buttons usable; a refusal hides the bar and shows
 * a prompt whose answer closes the window. Either button only closes the window, and any resize
 * other than a minimise snaps back to the fixed size.
 */
#include "uninstall/QuorMainWindow.h"

#include "base/LogFile.h"
#include "ui/core/ZuDefaultFont.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuPostedPayload.h"
#include "ui/core/ZuTimer.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuMakeItems.h"
#include "ui/widgets/ZuMessageBox.h"
#include "ui/widgets/ZuMessageBoxEvent.h"
#include "ui/widgets/ZuProgressBar.h"
#include "ui/widgets/ZuPushButton.h"
#include "uninstall/QuorUninstallMessages.h"
#include "uninstall/RefusalPrompt.h"
#include "uninstall/UninstallResources.h"
#include "uninstall/UninstallWidgets.h"

#include <algorithm>
#include <memory>

ZU_DEFINE_CLASS(QuorMainWindow, ZuFrameWindow, ZU_TAG('Q', 'C', 'W', 'W'))

QuorMainWindow::QuorMainWindow() {
    ZuDefaultFont::setDefaultFontSize(12);
    useUninstallResources();

    setWindowTitle(std::wstring(L"Quor8 ") + L"卸载");
    setAccessibleName(L"UninstMainWindow");
    // The size is enforced twice: the window is made non-resizable here, and onResized restores
    // kWidth × kHeight after any other change.
    setWindowGeometry(0, 0, kWidth, kHeight);
    setWindowDragMode(DragsWindow);
    setAttribute(Resizable, false);

    m_background = zuMakePicture(this, L"uninstall:background.png");
    // The background fills the window, and most items below are its children and anchor to it, so
    // they move with it.
    ZuAnchors::of(m_background)->setFill(this);

    ZuGraphicsPixmapItem* title = zuMakePicture(this, L"uninstall:title.png");
    ZuAnchors::of(title)->setLeft(this);
    ZuAnchors::of(title)->setTop(this);
    ZuAnchors::of(title)->setLeftMargin(10);
    ZuAnchors::of(title)->setTopMargin(10);

    ZuGraphicsPixmapItem* recycle = zuMakePicture(m_background, L"uninstall:recycle.png");
    ZuAnchors::of(recycle)->setRight(m_background);
    ZuAnchors::of(recycle)->setBottom(m_background);
    ZuAnchors::of(recycle)->setBottomMargin(60);

    m_close = makeUninstallCloseButton(m_background);
    // The close button stays disabled until showFinish or showRefusal enables it, so it cannot
    // close the window while files are still being deleted.
    setUninstallButtonEnabled(m_close, false);
    ZuAnchors::of(m_close)->setTop(m_background);
    ZuAnchors::of(m_close)->setRight(m_background);
    m_close->signals()->connect(this, &QuorMainWindow::onButton);

    m_picture = zuMakePicture(m_background, L"uninstall:uninstalling.png");
    ZuAnchors::of(m_picture)->setLeft(m_background);
    ZuAnchors::of(m_picture)->setTop(m_background);
    ZuAnchors::of(m_picture)->setLeftMargin(185);
    ZuAnchors::of(m_picture)->setTopMargin(42);

    m_progress = new ZuProgressBar(m_background);
    m_progress->setAccessibleName(L"progressBar");
    m_progress->setHeight(2);
    m_progress->setInnerMargins(2, 0, 2, 0);
    m_progress->backgroundItem()->setStatePicture(ZuGraphicsFrameItem::StateNormal,
                                                  std::wstring(L"uninstall:progressbar_bk.png"));
    m_progress->setBarPicture(L"uninstall:progressbar.png");
    ZuAnchors* bar = ZuAnchors::of(m_progress);
    bar->setLeft(m_background);
    bar->setRight(m_background);
    bar->setBottom(m_background);
    bar->setLeftMargin(76);
    bar->setRightMargin(76);
    bar->setBottomMargin(36);
    // The bar takes no hover, focus or mouse buttons and drags the window, so pressing on it moves
    // the window instead of acting on the bar.
    m_progress->setItemFlag(AcceptsHover, false);
    m_progress->setFocusPolicy(NoFocus);
    m_progress->setAcceptedMouseButtons(LeftButton | RightButton | MiddleButton, false);
    m_progress->setWindowDragMode(DragsWindow);

    m_ok = makeUninstallTextButton(m_background, L"确定", L"sureButton", L"uninstall:button_normal.png",
                                   L"uninstall:button_hover.png", L"uninstall:button_click.png");
    m_ok->setStatePicture(ZuGraphicsFrameItem::StateFocus, std::wstring(L"uninstall:button_hover.png"));
    m_ok->setStatePicture(ZuGraphicsFrameItem::StateDisabled, std::wstring(L"uninstall:button_disable.png"));
    ZuAnchors::of(m_ok)->setBottom(m_background);
    ZuAnchors::of(m_ok)->setLeft(m_background);
    ZuAnchors::of(m_ok)->setBottomMargin(44);
    ZuAnchors::of(m_ok)->setLeftMargin(210);
    // OK stays disabled and hidden until showFinish; a refusal never shows it.
    setUninstallButtonEnabled(m_ok, false);
    m_ok->setVisible(false);
    m_ok->signals()->connect(this, &QuorMainWindow::onButton);

    signals()->connect(this, &QuorMainWindow::onMessage);
    signals()->connect(this, &QuorMainWindow::onResized);
    // The creep timer adds kCreepStep every kCreepIntervalMs, so the bar moves between real
    // reports. For example, 30 s with no report gives 100 ticks × 0.01 = 1.0 of bar value.
    m_creep = new ZuTimer();
    if (m_creep) {
        m_creep->connectTimeout(this, &QuorMainWindow::onCreep);
        m_creep->start(kCreepIntervalMs);
    }
}

QuorMainWindow::~QuorMainWindow() {
    // The window owns the timer and deletes it here.
    delete m_creep;
}

void QuorMainWindow::onCreep() {
    // This advance ignores real progress. The std::max in onMessage keeps a later, lower reported
    // fraction from pulling the bar back.
    m_progress->setValue(m_progress->value() + kCreepStep);
}

void QuorMainWindow::onButton(ZuGraphicsItem*, ZuMouseClickedEvent*) {
    // Both the close button and OK end up here; neither can be pressed before the run's end
    // enables it.
    close();
}

void QuorMainWindow::showFinish() {
    quor::logMessage(L"Clean finish, stop timer.");
    // The timer stops first, so no tick changes the bar after it is set to its maximum.
    if (m_creep)
        m_creep->stop();
    m_progress->setValue(m_progress->maximum());
    setUninstallButtonEnabled(m_close, true);
    m_progress->setVisible(false);
    setUninstallButtonEnabled(m_ok, true);
    m_ok->setVisible(true);
    m_picture->setPicture(std::wstring(L"uninstall:uninstall_done.png"));
}

void QuorMainWindow::showRefusal(int reason) {
    quor::logMessage(L"QuorMainWindow::showRefusal, nothing was uninstalled, reason %d.", reason);
    if (m_creep)
        m_creep->stop();
    // Neither a full bar nor the done picture: the product is still installed.
    m_progress->setVisible(false);
    setUninstallButtonEnabled(m_close, true);
    // Only a returned prompt gets the answer handler. Without one the window stays open until the
    // now-enabled close button is pressed.
    if (ZuMessageBox* box = showRefusalPrompt(this, reason))
        box->signals()->connect<ZuMessageBoxEvent>(this, &QuorMainWindow::onRefusalAnswered);
}

void QuorMainWindow::onRefusalAnswered(ZuWidgetItem*, ZuMessageBoxEvent*) {
    close();
}

void QuorMainWindow::onMessage(ZuGraphicsItem*, ZuWindowEvent* event) {
    // The payload is looked up by this window's handle, the message and lParam; the unique_ptr
    // owns the value taken.
    if (event->message == MSG_UNINSTALL_PROGRESS) {
        // Only a value this process posted is taken; any other, which any
        // process may post, is never looked at.
        std::unique_ptr<double> fraction =
            zuTakePostedPayload<double>(nativeHandle(), MSG_UNINSTALL_PROGRESS, event->lParam);
        if (fraction)
            m_progress->setValue(std::max(m_progress->value(), *fraction));
        else
            quor::logMessage(
                L"QuorMainWindow::onMessage, MSG_UNINSTALL_PROGRESS with a value this process did "
                L"not post (%p), ignored.",
                reinterpret_cast<void*>(event->lParam));
    } else if (event->message == MSG_CLEAN_FINISH) {
        showFinish();
    } else if (event->message == MSG_CLEAN_REFUSED) {
        // lParam carries the CleanRefusal value, which is passed on to the prompt.
        showRefusal(static_cast<int>(event->lParam));
    }
}

void QuorMainWindow::onResized(ZuGraphicsItem*, ZuResizeEvent* event) {
    // A minimise changes the size legitimately; restoring it here would undo the minimise.
    if (event->sizeType == SIZE_MINIMIZED)
        return;
    if (windowWidth() != kWidth || windowHeight() != kHeight)
        resizeWindow(kWidth, kHeight);
}
