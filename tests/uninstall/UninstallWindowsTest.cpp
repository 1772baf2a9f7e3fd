// The two windows as their messages leave them: what the workers post arrives
// through the native window's queue, the items are looked up by accessible name.
#include "base/LogFile.h"
#include "tests/uninstall/UninstallFixtures.h"
#include "ui/core/ZuApplication.h"
#include "ui/core/ZuPostedPayload.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuMessageBox.h"
#include "ui/widgets/ZuProgressBar.h"
#include "ui/widgets/ZuPushButton.h"
#include "uninstall/QuorFileCleaner.h"
#include "uninstall/QuorMainWindow.h"
#include "uninstall/QuorPromptWindow.h"
#include "uninstall/QuorUninstallMessages.h"
#include "uninstall/RefusalPrompt.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Depth-first search, in child order, for the first descendant whose accessible name equals name.
// The root itself is never compared, and a null root or no match gives nullptr, which the callers
// turn into failed assertions.
ZuGraphicsItem* named(ZuGraphicsItem* root, const wchar_t* name) {
    if (!root)
        return nullptr;
    for (ZuGraphicsItem* child : root->childItems()) {
        if (child->accessibleName().toStdString() == name)
            return child;
        if (ZuGraphicsItem* found = named(child, name))
            return found;
    }
    return nullptr;
}

// Dispatches every message queued for this thread until none is left. WM_QUIT, which a window
// posts when it ends, is dropped, so the loop keeps draining and later pumps still work.
void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Posts a heap fraction the way the workers do, through the payload registry, then pumps so the
// bar is already updated when this returns.
void postFraction(HWND window, double value) {
    ASSERT_TRUE(zuPostPayload(window, MSG_UNINSTALL_PROGRESS, std::make_unique<double>(value), false));
    pump();
}

// The progress window after a refused run: the prompt and no end of an uninstallation.
void refusedWindow(CleanRefusal reason) {
    // Each call builds a fresh window, so nothing from an earlier reason carries over; an ASSERT
    // failure returns from this helper only.
    QuorMainWindow window;
    ASSERT_TRUE(window.showWindow(SW_SHOWNOACTIVATE));
    pump();
    auto* bar = zu_cast<ZuProgressBar>(named(&window, L"progressBar"));
    auto* ok = zu_cast<ZuPushButton>(named(&window, L"sureButton"));
    ASSERT_TRUE(bar && ok);
    // The reason goes in lParam, exactly as the UI layer posts it.
    ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_CLEAN_REFUSED, 0, static_cast<LPARAM>(reason)));
    pump();
    // A refused run must not look finished: the end page's OK button stays hidden and the bar
    // stays hidden below full.
    EXPECT_FALSE(ok->isVisible()) << "no OK of a finished uninstallation";
    EXPECT_FALSE(bar->isVisible());
    EXPECT_LT(bar->value(), 1.0) << "no full bar";
    auto* text = zu_cast<ZuGraphicsSimpleTextItem>(named(&window, L"msgBoxText"));
    ASSERT_NE(text, nullptr) << "the prompt is there";
    // The message box must show exactly the text refusalText gives for this reason, and that text
    // must contain the phrase checked on the next line.
    EXPECT_EQ(text->text().toStdString(), refusalText(static_cast<int>(reason)));
    EXPECT_NE(text->text().toStdString().find(L"未卸载任何文件"), std::wstring::npos);
    auto* boxOk = zu_cast<ZuPushButton>(named(&window, L"msgBoxOkBtn"));
    auto* boxCancel = zu_cast<ZuPushButton>(named(&window, L"msgBoxCancelBtn"));
    ASSERT_TRUE(boxOk && boxCancel);
    EXPECT_TRUE(boxOk->isVisible());
    // The box offers only its OK button; the cancel button stays hidden.
    EXPECT_FALSE(boxCancel->isVisible()) << "nothing to choose";
    EXPECT_EQ(boxOk->text().toStdString(), L"确定");

    // A click on OK, as the window receives it, closes the window.
    const ZuRectF r = boxOk->sceneBoundingRect();
    // The click point is the centre of the button's scene rectangle, packed with x in the low word
    // and y in the high word; a rectangle at 100,200 sized 80 by 30 gives 140,215.
    const LPARAM at = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
    HWND hwnd = window.nativeHandle();
    // Move, press and release are posted rather than sent, so they reach the window through its
    // queue in order, like real input, when the pump dispatches them.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    pump();
    // Closing destroys the native window, after which nativeHandle() returns null.
    EXPECT_EQ(window.nativeHandle(), nullptr) << "closed";
}

// Each test gets its own ZuApplication, created before the test's windows and destroyed after
// them.
class UninstallWindows : public testing::Test {
protected:
    ZuApplication app;
};

TEST_F(UninstallWindows, ProgressKeepsTheLargestFractionAndStaysFullAboveOne) {
    QuorMainWindow window;
    // SW_SHOWNOACTIVATE shows the window without taking focus; the pump lets it process its first
    // messages before items are looked up.
    ASSERT_TRUE(window.showWindow(SW_SHOWNOACTIVATE));
    pump();
    auto* bar = zu_cast<ZuProgressBar>(named(&window, L"progressBar"));
    ASSERT_NE(bar, nullptr);
    // The creep only ever adds, so these hold whenever its ticks come.
    postFraction(window.nativeHandle(), 0.5);
    // The bar can run ahead of the posted value on its own, so only a lower bound holds.
    EXPECT_GE(bar->value(), 0.5);
    // A smaller fraction after a larger one is ignored: the bar keeps the largest value it has
    // seen.
    postFraction(window.nativeHandle(), 0.25);
    EXPECT_GE(bar->value(), 0.5) << "a smaller fraction does not move the bar back";
    // 1.25 is clamped to exactly 1.0, and a fraction alone never hides the bar.
    postFraction(window.nativeHandle(), 1.25);
    EXPECT_EQ(bar->value(), 1.0) << "more files than the total: the bar stays full";
    EXPECT_TRUE(bar->isVisible());
}

// Values that this process did not post with the message (any process may post
// it): never read, never freed, each logged.
TEST_F(UninstallWindows, ProgressWithAValueThisProcessDidNotPostIsIgnored) {
    QuorMainWindow window;
    ASSERT_TRUE(window.showWindow(SW_SHOWNOACTIVATE));
    pump();
    const std::wstring logPath = quor::processLog().path();
    const size_t before = logText(logPath).size();
    double onTheStack = 0.75;
    // Three values never registered with the payload registry: zero, an arbitrary integer and the
    // address of a live stack double. Each must be rejected without being read or deleted.
    for (LPARAM bogus : {LPARAM(0), LPARAM(0x12345678), reinterpret_cast<LPARAM>(&onTheStack)})
        ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_UNINSTALL_PROGRESS, 0, bogus));
    pump();
    const std::wstring log = logText(logPath).substr(before);
    size_t lines = 0;
    const std::wstring line =
        L"QuorMainWindow::onMessage, MSG_UNINSTALL_PROGRESS with a value this process did not post";
    // Counts the rejection line in the log written since before; each search starts one past the
    // last hit, so each of the three posts must log it exactly once.
    for (size_t at = log.find(line); at != std::wstring::npos; at = log.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << testing::PrintToString(log);
    // The stack value is unchanged, so nothing was written through the posted address.
    EXPECT_EQ(onTheStack, 0.75);
    // A value posted the proper way still moves the bar.
    postFraction(window.nativeHandle(), 0.5);
    auto* bar = zu_cast<ZuProgressBar>(named(&window, L"progressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->value(), 0.5);
}

TEST_F(UninstallWindows, FinishShowsTheEndAndLetsTheUserClose) {
    QuorMainWindow window;
    ASSERT_TRUE(window.showWindow(SW_SHOWNOACTIVATE));
    pump();
    auto* bar = zu_cast<ZuProgressBar>(named(&window, L"progressBar"));
    auto* close = zu_cast<ZuPushButton>(named(&window, L"closeButton"));
    auto* ok = zu_cast<ZuPushButton>(named(&window, L"sureButton"));
    ASSERT_TRUE(bar && close && ok);
    // Before the finish, closing is disabled and the end page's OK button is both hidden and
    // disabled.
    EXPECT_FALSE(close->isEnabled());
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(ok->isEnabled());
    std::wstring logPath = quor::processLog().path();
    size_t before = logText(logPath).size();
    // The finish message carries no parameters. On it the window stops its timer, fills and hides
    // the bar and enables both ways out.
    ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_CLEAN_FINISH, 0, 0));
    pump();
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->value(), 1.0);
    EXPECT_NE(logText(logPath).substr(before).find(L"Clean finish, stop timer."), std::wstring::npos);
}

TEST_F(UninstallWindows, ARefusedRunSaysWhyAndItsOkClosesTheWindow) {
    const CleanRefusal reasons[] = {CleanRefusal::NoPath, CleanRefusal::NotAnInstallation,
                                    CleanRefusal::InstallerRunning};
    for (CleanRefusal reason : reasons) {
        // Tags any failure inside refusedWindow with the numeric code of the reason being tested.
        SCOPED_TRACE(static_cast<int>(reason));
        refusedWindow(reason);
        // Drains the WM_QUIT the closed window posted, which pump drops.
        pump(); // the quit the window's end posted
    }
    // Reasons 2 and 3 must produce different text.
    EXPECT_NE(std::wstring(refusalText(2)), refusalText(3)) << "each reason has its own words";
}

TEST_F(UninstallWindows, PromptPagesAndTheRunningNotice) {
    QuorPromptWindow window;
    // The items exist from construction, so they can be found before the window is ever shown.
    auto* ok = zu_cast<ZuPushButton>(named(&window, L"okButton"));
    ZuGraphicsItem* question = named(&window, L"uninstallLabel");
    ZuGraphicsItem* notice = named(&window, L"retryLabel");
    ASSERT_TRUE(ok && question && notice);
    // Pages are told apart by the visibility of each label's parent: the question page starts
    // visible and the notice page hidden.
    EXPECT_TRUE(question->parentItem()->isVisible());
    EXPECT_FALSE(notice->parentItem()->isVisible());
    EXPECT_EQ(ok->text().toStdString(), L"确定");
    // 7 is not a page, so setPage leaves both pages as they were.
    window.setPage(7); // not a page: nothing changes
    EXPECT_TRUE(question->parentItem()->isVisible());
    EXPECT_FALSE(notice->parentItem()->isVisible());

    // Hidden while the check runs, then shown again on the notice page.
    ASSERT_TRUE(window.showWindow(SW_SHOWNOACTIVATE));
    window.hide();
    // The pump makes the hide take effect before the running notice arrives.
    pump();
    ASSERT_FALSE(IsWindowVisible(window.nativeHandle()));
    // The running notice shows the window again, switches to the notice page and changes the OK
    // button's text.
    ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_UNINSTALL_RUNNING, 0, 0));
    pump();
    EXPECT_TRUE(IsWindowVisible(window.nativeHandle()));
    EXPECT_FALSE(question->parentItem()->isVisible());
    EXPECT_TRUE(notice->parentItem()->isVisible());
    EXPECT_EQ(ok->text().toStdString(), L"重试");
    RECT rect{};
    GetWindowRect(window.nativeHandle(), &rect);
    // On the notice page the native window has exactly the declared kWidth by kHeight size.
    EXPECT_EQ(rect.right - rect.left, QuorPromptWindow::kWidth);
    EXPECT_EQ(rect.bottom - rect.top, QuorPromptWindow::kHeight);

    // The close request ends the window and clears its native handle.
    ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_UNINSTALL_CLOSE_PROMPT, 0, 0));
    pump();
    EXPECT_EQ(window.nativeHandle(), nullptr) << "closed";
}

TEST_F(UninstallWindows, AFailedRelaunchIsSaidAndTheWindowStays) {
    QuorPromptWindow window;
    auto* ok = zu_cast<ZuPushButton>(named(&window, L"okButton"));
    auto* cancel = zu_cast<ZuPushButton>(named(&window, L"cancelButton"));
    ZuGraphicsItem* failure = named(&window, L"relaunchFailedLabel");
    ZuGraphicsItem* question = named(&window, L"uninstallLabel");
    ASSERT_TRUE(ok && cancel && failure && question);
    // The relaunch failure has its own page, which starts hidden.
    EXPECT_FALSE(failure->parentItem()->isVisible());
    ASSERT_TRUE(window.showWindow(SW_SHOWNOACTIVATE));
    window.hide(); // as the OK button leaves it while the check runs
    pump();
    // On a failed relaunch the window reappears on that page with OK hidden and cancel still
    // offered, under new text.
    ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_UNINSTALL_RELAUNCH_FAILED, 0, 0));
    pump();
    EXPECT_TRUE(IsWindowVisible(window.nativeHandle()));
    EXPECT_TRUE(failure->parentItem()->isVisible());
    EXPECT_FALSE(question->parentItem()->isVisible());
    EXPECT_FALSE(ok->isVisible()) << "nothing to confirm any more";
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->text().toStdString(), L"关闭");
    // close ends the window; the pump drops the quit it posts.
    window.close();
    pump(); // the quit the window's end posted
}

} // namespace
