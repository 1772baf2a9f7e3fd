/*
 * Tests the setup UI, which creates a check window and a main window through overridable factory
 * methods and posts each report to one of them as a window message. The test subclasses return
 * message-only windows whose queued messages can be read back, or no windows at all, in which case
 * every report is dropped. Deleting the UI deletes both windows. The process-wide instance is
 * created on first use, and a new one can be installed only after destroyInstance.
 */
#include "setup/app/QuorSetupUI.h"

#include "setup/windows/QuorSetupWindow.h"
#include "setup/windows/SetupMessages.h"
#include "ui/core/ZuPostedPayload.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A message-only window whose posted messages the test reads back.
class TestWindow : public QuorSetupWindow {
public:
    explicit TestWindow(bool* deleted) : m_deleted(deleted) {
        // HWND_MESSAGE makes a message-only window, which receives posted messages but is never
        // displayed, so the test needs no desktop.
        m_handle = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~TestWindow() override {
        DestroyWindow(m_handle);
        if (m_deleted)
            *m_deleted = true;
    }
    HWND nativeHandle() const override { return m_handle; }
    // Counts showWindow calls so the test can check that each window is shown exactly once.
    void showWindow() override { ++shown; }

    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Posted> take() {
        std::vector<Posted> posted;
        MSG msg;
        // Removes only this window's messages in the WM_USER to WM_USER + 200 range, so each take
        // returns just the posts made since the last one.
        while (PeekMessageW(&msg, m_handle, WM_USER, WM_USER + 200, PM_REMOVE))
            posted.push_back({msg.message, msg.wParam, msg.lParam});
        return posted;
    }
    int shown = 0;

private:
    HWND m_handle;
    bool* m_deleted;
};

class WindowedUI : public QuorSetupUI {
public:
    bool checkDeleted = false;
    bool mainDeleted = false;
    std::wstring mainPath;

protected:
    // Each factory returns a fresh TestWindow that sets the caller's flag when it is deleted. The
    // main factory also keeps the path, so the test can check it arrives unchanged.
    QuorSetupWindow* createCheckWindow() override { return new TestWindow(&checkDeleted); }
    QuorSetupWindow* createMainWindow(const std::wstring& path) override {
        mainPath = path;
        return new TestWindow(&mainDeleted);
    }
};

// The cast holds because the factories in this file return TestWindow or null.
TestWindow* asTest(QuorSetupWindow* window) {
    return static_cast<TestWindow*>(window);
}

} // namespace

TEST(QuorSetupUI, PostsEachReportToItsWindow) {
    WindowedUI ui;
    ui.showCheckUI();
    ui.showSetupMainUI(L"D:\\Quor");
    ASSERT_NE(ui.checkWindow(), nullptr);
    ASSERT_NE(ui.mainWindow(), nullptr);
    EXPECT_EQ(asTest(ui.checkWindow())->shown, 1);
    EXPECT_EQ(asTest(ui.mainWindow())->shown, 1);
    EXPECT_EQ(ui.mainPath, L"D:\\Quor");

    ui.onShowSetupExist();
    ui.onShowSetupInvalid();
    ui.onPrepareShowMainUI(L"E:\\Elsewhere");
    auto check = asTest(ui.checkWindow())->take();
    ASSERT_EQ(check.size(), 3u);
    // The check window receives the exist, invalid and show-main reports in the order they were
    // posted.
    EXPECT_EQ(check[0].message, 1126u);
    EXPECT_EQ(check[1].message, 1125u);
    EXPECT_EQ(check[2].message, 1128u);
    // The receiver takes the copy back by the pointer that came with the message.
    std::unique_ptr<std::wstring> path = zuTakePostedPayload<std::wstring>(ui.checkWindow()->nativeHandle(),
                                                                           MSG_SHOW_MAIN_UI, check[2].wParam);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(*path, L"E:\\Elsewhere");

    ui.onShowQuorRunning();
    ui.onShowRetryUI();
    ui.onDecompressBegin();
    ui.onDecompressProgress(0, 3);
    ui.onDecompressProgress(2, 3);
    ui.onDecompressFinish();
    ui.onQuitSetup();
    auto main = asTest(ui.mainWindow())->take();
    std::vector<UINT> ids;
    for (const auto& p : main)
        ids.push_back(p.message);
    // Each progress call posts its own message, so the two progress reports show up as two equal
    // ids.
    EXPECT_EQ(ids, (std::vector<UINT>{1129, 1130, 1134, 1131, 1131, 1132, 1133}));
    ASSERT_EQ(main.size(), 7u);
    // The index goes in wParam and the count in lParam, so progress 2 of 3 arrives as wParam 2 and
    // lParam 3.
    EXPECT_EQ(main[3].wParam, 0u);
    EXPECT_EQ(main[4].wParam, 2u);
    EXPECT_EQ(main[4].lParam, 3);
}

// Windows that could not be made: every report for them is dropped.
class WindowlessUI : public QuorSetupUI {
protected:
    QuorSetupWindow* createCheckWindow() override { return nullptr; }
    QuorSetupWindow* createMainWindow(const std::wstring&) override { return nullptr; }
};

TEST(QuorSetupUI, WithoutWindowsEveryReportIsDropped) {
    WindowlessUI ui;
    ui.showCheckUI();
    ui.showSetupMainUI(L"D:\\Quor");
    EXPECT_EQ(ui.checkWindow(), nullptr);
    EXPECT_EQ(ui.mainWindow(), nullptr);
    ui.onShowSetupExist();
    ui.onShowSetupInvalid();
    ui.onPrepareShowMainUI(L"D:\\Quor");
    ui.onShowQuorRunning();
    ui.onShowRetryUI();
    ui.onDecompressBegin();
    ui.onDecompressProgress(1, 2);
    ui.onDecompressFinish();
    ui.onQuitSetup();
    MSG msg;
    // A null window filter checks the whole thread queue, so no report was posted anywhere.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 200, PM_REMOVE))
        << "nothing reached any queue";
}

TEST(QuorSetupUI, DeletingItDeletesBothWindows) {
    bool checkDeleted = false, mainDeleted = false;
    {
        // The flags live outside the object, so they can be read after it is gone.
        class FlagUI : public QuorSetupUI {
        public:
            FlagUI(bool* check, bool* main) : m_check(check), m_main(main) {}

        protected:
            QuorSetupWindow* createCheckWindow() override { return new TestWindow(m_check); }
            QuorSetupWindow* createMainWindow(const std::wstring&) override { return new TestWindow(m_main); }

        private:
            bool* m_check;
            bool* m_main;
        };
        // Allocated with new so the destructor runs at a known point, before the flags are
        // checked.
        auto* ui = new FlagUI(&checkDeleted, &mainDeleted);
        ui->showCheckUI();
        ui->showSetupMainUI(L"D:\\Quor");
        EXPECT_FALSE(checkDeleted);
        delete ui;
    }
    EXPECT_TRUE(checkDeleted);
    EXPECT_TRUE(mainDeleted);
}

TEST(QuorSetupUI, ProcessWideInstanceIsCreatedOnceAndReplaceable) {
    QuorSetupUI* first = QuorSetupUI::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QuorSetupUI::instance(), first);
    QuorSetupUI other;
    // installInstance refuses while an instance exists, so the stack object other is not
    // installed.
    EXPECT_FALSE(QuorSetupUI::installInstance(&other)) << "an existing instance is kept";
    QuorSetupUI::destroyInstance();
    // After destroyInstance the slot is empty, so a heap instance can be installed; the final
    // destroyInstance removes it again.
    auto* mine = new QuorSetupUI;
    EXPECT_TRUE(QuorSetupUI::installInstance(mine));
    EXPECT_EQ(QuorSetupUI::instance(), mine);
    QuorSetupUI::destroyInstance();
}
