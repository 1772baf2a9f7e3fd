/*
 * Builds the uninstaller's first window, whose three pages share one content area with a single OK
 * and cancel pair below them. Page 0 asks the question, page 1 says the product is running and
 * asks for a retry, and page 2 says the copy could not be started. OK hides the window and asks
 * the control interface to start the check. Posted messages then bring the window back on the
 * running or relaunch-failed page, or close it. Close and cancel both close the window, and
 * resizes other than a minimise are undone.
 */
#include "uninstall/QuorPromptWindow.h"

#include "ui/core/ZuDefaultFont.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuMakeItems.h"
#include "ui/widgets/ZuPushButton.h"
#include "uninstall/QuorUninstallControlInterface.h"
#include "uninstall/QuorUninstallMessages.h"
#include "uninstall/UninstallResources.h"
#include "uninstall/UninstallWidgets.h"

ZU_DEFINE_CLASS(QuorPromptWindow, ZuFrameWindow, ZU_TAG('Q', 'C', 'W', 'W'))

namespace {

// The colour of every page label, as red, green, blue, alpha.
constexpr ZuColor kTextColour{66, 147, 210, 255};

// Gives the three page labels the same styling: one colour and a 14-point font.
ZuGraphicsSimpleTextItem* makeText(ZuGraphicsItem* parent, const wchar_t* text, const wchar_t* name) {
    auto* item = new ZuGraphicsSimpleTextItem(parent);
    if (!item)
        return nullptr;
    item->setAccessibleName(name);
    item->setColor(kTextColour);
    item->setFontSize(14);
    item->setText(text);
    return item;
}

} // namespace

QuorPromptWindow::QuorPromptWindow() {
    ZuDefaultFont::setDefaultFontSize(12);
    useUninstallResources();

    setWindowIcon(101);
    setWindowTitle(std::wstring(L"Quor8 ") + L"卸载");
    setAccessibleName(L"UninstPromptWindow");
    setWindowGeometry(0, 0, kWidth, kHeight);
    setWindowDragMode(DragsWindow);
    setAttribute(Resizable, false);

    ZuGraphicsPixmapItem* background = zuMakePicture(this, L"uninstall:prompt_bk.png");
    background->setAccessibleName(L"background");
    ZuAnchors::of(background)->setFill(this);

    ZuGraphicsPixmapItem* title = zuMakePicture(this, L"uninstall:title.png");
    ZuAnchors::of(title)->setLeft(this);
    ZuAnchors::of(title)->setTop(this);
    ZuAnchors::of(title)->setLeftMargin(10);
    ZuAnchors::of(title)->setTopMargin(10);

    // Unlike in the progress window, this close button works from the start.
    ZuPushButton* close = makeUninstallCloseButton(this);
    ZuAnchors::of(close)->setTop(this);
    ZuAnchors::of(close)->setRight(this);
    close->signals()->connect(this, &QuorPromptWindow::onClose);

    auto* minimise = new ZuPushButton(this);
    minimise->setAccessibleName(L"minimumButton");
    minimise->setBackgroundPicture(std::wstring(L"uninstall:min_normal.png"));
    minimise->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(L"uninstall:min_press.png"));
    minimise->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"uninstall:min_hover.png"));
    // Its right edge sits on the close button's left edge, so the two stay side by side in the
    // top-right corner.
    ZuAnchors::of(minimise)->setRight(close, ZuAnchors::Left);
    ZuAnchors::of(minimise)->setTop(this);
    minimise->signals()->connect(this, &QuorPromptWindow::onMinimise);

    // The content area leaves a 24-unit strip at the top for the title and the corner buttons.
    m_content = new ZuGraphicsItem(this);
    ZuAnchors::of(m_content)->setFill(this);
    ZuAnchors::of(m_content)->setTopMargin(24);
    // Each page fills the whole content area, so the pages overlap; setPage shows only one of
    // them.
    for (ZuGraphicsItem*& page : m_pages) {
        page = new ZuGraphicsPixmapItem(m_content);
        ZuAnchors::of(page)->setFill(m_content);
    }

    ZuGraphicsSimpleTextItem* question = makeText(m_pages[0], L"确定卸载Quor吗？", L"uninstallLabel");
    ZuAnchors::of(question)->setLeft(m_pages[0]);
    ZuAnchors::of(question)->setTop(m_pages[0]);
    ZuAnchors::of(question)->setLeftMargin(116);
    ZuAnchors::of(question)->setTopMargin(60);

    ZuGraphicsSimpleTextItem* notice = makeText(
        m_pages[1],
        L"检测到Quor正在运行，卸载无法继续！\n（请关闭Quor，并单击【重试】或者\n单击【取消】退出卸载）",
        L"retryLabel");
    ZuAnchors::of(notice)->setTop(m_pages[1]);
    ZuAnchors::of(notice)->setLeft(m_pages[1]);
    ZuAnchors::of(notice)->setTopMargin(30);
    ZuAnchors::of(notice)->setLeftMargin(53);

    ZuGraphicsSimpleTextItem* failure = makeText(
        m_pages[2], L"无法启动卸载程序，卸载无法继续！\n（未卸载任何文件，请单击【关闭】\n退出卸载）",
        L"relaunchFailedLabel");
    ZuAnchors::of(failure)->setTop(m_pages[2]);
    ZuAnchors::of(failure)->setLeft(m_pages[2]);
    ZuAnchors::of(failure)->setTopMargin(30);
    ZuAnchors::of(failure)->setLeftMargin(53);

    // The cancel button is kept in m_cancel so setPage can relabel it; the local alias serves the
    // anchoring.
    ZuPushButton* cancel = m_cancel =
        makeUninstallTextButton(this, L"取消", L"cancelButton", L"uninstall:cancel_normal.png",
                                L"uninstall:cancel_hover.png", L"uninstall:cancel_down.png");
    ZuAnchors::of(cancel)->setRight(this);
    ZuAnchors::of(cancel)->setBottom(this);
    ZuAnchors::of(cancel)->setRightMargin(70);
    ZuAnchors::of(cancel)->setBottomMargin(40);
    cancel->signals()->connect(this, &QuorPromptWindow::onClose);

    m_ok = makeUninstallTextButton(this, L"确定", L"okButton", L"uninstall:button_normal.png",
                                   L"uninstall:button_hover.png", L"uninstall:button_click.png");
    // OK sits 20 units left of cancel and is centred on it vertically, so it follows cancel's
    // position.
    ZuAnchors::of(m_ok)->setRight(cancel, ZuAnchors::Left);
    ZuAnchors::of(m_ok)->setRightMargin(20);
    ZuAnchors::of(m_ok)->setVerticalCenter(cancel);
    m_ok->signals()->connect(this, &QuorPromptWindow::onOk);

    // The window opens on the question page.
    setPage(0);

    signals()->connect(this, &QuorPromptWindow::onMessage);
    signals()->connect(this, &QuorPromptWindow::onResized);
}

void QuorPromptWindow::setPage(int kind) {
    // Out-of-range kinds change nothing, not even page visibility.
    if (kind < 0 || kind > 2)
        return;
    // Button changes are never undone: after page 1, OK keeps the retry label, and after page 2 it
    // stays hidden even if another page is set.
    if (kind == 1)
        m_ok->setText(L"重试");
    if (kind == 2) {
        m_ok->setVisible(false);
        m_cancel->setText(L"关闭");
    }
    for (int page = 0; page < 3; ++page)
        m_pages[page]->setVisible(page == kind);
}

void QuorPromptWindow::onOk(ZuGraphicsItem*, ZuMouseClickedEvent*) {
    // Hidden first: a second press cannot reach the button while the check runs.
    hide();
    if (m_control)
        m_control->startCheck();
}

void QuorPromptWindow::onClose(ZuGraphicsItem*, ZuMouseClickedEvent*) {
    close();
}

void QuorPromptWindow::onMinimise(ZuGraphicsItem*, ZuMouseClickedEvent*) {
    showWindow(SW_MINIMIZE);
}

void QuorPromptWindow::onMessage(ZuGraphicsItem*, ZuWindowEvent* event) {
    // The window is hidden by onOk at this point, so it switches to the retry page and is shown
    // again.
    if (event->message == MSG_UNINSTALL_RUNNING) {
        setPage(1);
        showWindow(SW_SHOWNORMAL);
    } else if (event->message == MSG_UNINSTALL_CLOSE_PROMPT) {
        close();
    } else if (event->message == MSG_UNINSTALL_RELAUNCH_FAILED) {
        setPage(2);
        showWindow(SW_SHOWNORMAL);
    }
}

void QuorPromptWindow::onResized(ZuGraphicsItem*, ZuResizeEvent* event) {
    if (event->sizeType == SIZE_MINIMIZED)
        return;
    if (windowWidth() != kWidth || windowHeight() != kHeight)
        resizeWindow(kWidth, kHeight);
}
