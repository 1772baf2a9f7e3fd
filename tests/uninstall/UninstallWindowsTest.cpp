// The two windows as their messages leave them: what the workers post arrives
// through the native window's queue, the items are looked up by accessible name.
#include "base/LogFile.h"
#include "tests/uninstall/UninstallFixtures.h"
#include "ui/core/ZuApplication.h"
#include "ui/core/ZuPostedPayload.h"
#include "ui/widgets/ZuProgressBar.h"
#include "ui/widgets/ZuPushButton.h"
#include "uninstall/QuorMainWindow.h"
#include "uninstall/QuorPromptWindow.h"
#include "uninstall/QuorUninstallMessages.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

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

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void postFraction(HWND window, double value) {
    ASSERT_TRUE(zuPostPayload(window, MSG_UNINSTALL_PROGRESS, std::make_unique<double>(value), false));
    pump();
}

class UninstallWindows : public testing::Test {
protected:
    ZuApplication app;
};

TEST_F(UninstallWindows, ProgressKeepsTheLargestFractionAndStaysFullAboveOne) {
    QuorMainWindow window;
    ASSERT_TRUE(window.showWindow(SW_SHOWNOACTIVATE));
    pump();
    auto* bar = zu_cast<ZuProgressBar>(named(&window, L"progressBar"));
    ASSERT_NE(bar, nullptr);
    // The creep only ever adds, so these hold whenever its ticks come.
    postFraction(window.nativeHandle(), 0.5);
    EXPECT_GE(bar->value(), 0.5);
    postFraction(window.nativeHandle(), 0.25);
    EXPECT_GE(bar->value(), 0.5) << "a smaller fraction does not move the bar back";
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
    for (LPARAM bogus : {LPARAM(0), LPARAM(0x12345678), reinterpret_cast<LPARAM>(&onTheStack)})
        ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_UNINSTALL_PROGRESS, 0, bogus));
    pump();
    const std::wstring log = logText(logPath).substr(before);
    size_t lines = 0;
    const std::wstring line =
        L"QuorMainWindow::onMessage, MSG_UNINSTALL_PROGRESS with a value this process did not post";
    for (size_t at = log.find(line); at != std::wstring::npos; at = log.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << testing::PrintToString(log);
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
    EXPECT_FALSE(close->isEnabled());
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(ok->isEnabled());
    std::wstring logPath = quor::processLog().path();
    size_t before = logText(logPath).size();
    ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_CLEAN_FINISH, 0, 0));
    pump();
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->value(), 1.0);
    EXPECT_NE(logText(logPath).substr(before).find(L"Clean finish, stop timer."), std::wstring::npos);
}

TEST_F(UninstallWindows, PromptPagesAndTheRunningNotice) {
    QuorPromptWindow window;
    auto* ok = zu_cast<ZuPushButton>(named(&window, L"okButton"));
    ZuGraphicsItem* question = named(&window, L"uninstallLabel");
    ZuGraphicsItem* notice = named(&window, L"retryLabel");
    ASSERT_TRUE(ok && question && notice);
    EXPECT_TRUE(question->parentItem()->isVisible());
    EXPECT_FALSE(notice->parentItem()->isVisible());
    EXPECT_EQ(ok->text().toStdString(), L"确定");
    window.setPage(7); // not a page: nothing changes
    EXPECT_TRUE(question->parentItem()->isVisible());
    EXPECT_FALSE(notice->parentItem()->isVisible());

    // Hidden while the check runs, then shown again on the notice page.
    ASSERT_TRUE(window.showWindow(SW_SHOWNOACTIVATE));
    window.hide();
    pump();
    ASSERT_FALSE(IsWindowVisible(window.nativeHandle()));
    ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_UNINSTALL_RUNNING, 0, 0));
    pump();
    EXPECT_TRUE(IsWindowVisible(window.nativeHandle()));
    EXPECT_FALSE(question->parentItem()->isVisible());
    EXPECT_TRUE(notice->parentItem()->isVisible());
    EXPECT_EQ(ok->text().toStdString(), L"重试");
    RECT rect{};
    GetWindowRect(window.nativeHandle(), &rect);
    EXPECT_EQ(rect.right - rect.left, QuorPromptWindow::kWidth);
    EXPECT_EQ(rect.bottom - rect.top, QuorPromptWindow::kHeight);

    ASSERT_TRUE(PostMessageW(window.nativeHandle(), MSG_UNINSTALL_CLOSE_PROMPT, 0, 0));
    pump();
    EXPECT_EQ(window.nativeHandle(), nullptr) << "closed";
}

} // namespace
