/*
 * Tests the uninstaller's UI layer in two ways. WindowedUI gives the real posting code two
 * message-only windows, so each notification can be taken back from the queue of the window it
 * targets and checked for its code and parameters. RecordingUI overrides every notification to
 * append a tag to a string, so the control tests can check the exact order in which
 * QuorUninstallControl reaches its UI, from setControl at construction through progress, finish or
 * refusal. Text appended to the process log confirms steps that leave no other trace.
 */
#include "uninstall/QuorUninstallUI.h"

#include "base/LogFile.h"
#include "tests/uninstall/UninstallFixtures.h"
#include "ui/core/ZuPostedPayload.h"
#include "uninstall/QuorFileCleaner.h"
#include "uninstall/QuorUninstallControl.h"
#include "uninstall/QuorUninstallCore.h"
#include "uninstall/QuorUninstallMessages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Message-only windows stand in for the prompt and progress windows.
class WindowedUI : public QuorUninstallUI {
public:
    // Both windows are children of HWND_MESSAGE, so they are never shown and exist only to receive
    // posted messages, which the tests read back with takeMessage.
    WindowedUI() {
        prompt =
            CreateWindowExW(0, L"STATIC", L"prompt", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        main = CreateWindowExW(0, L"STATIC", L"main", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~WindowedUI() override {
        DestroyWindow(prompt);
        DestroyWindow(main);
    }
    // The handles are public so the tests can hand them to PeekMessageW; a null handle means
    // creation failed, which the first test asserts against.
    HWND prompt, main;

protected:
    HWND promptWindowHandle() const override { return prompt; }
    HWND mainWindowHandle() const override { return main; }
};

// Removes, without dispatching it, the first queued message for this one window in the range
// WM_USER to WM_USER + 0x7FFF, and returns false when none waits. Filtering by window is what
// proves a message went to the prompt and not the main window.
bool takeMessage(HWND window, MSG* msg) {
    return PeekMessageW(msg, window, WM_USER, WM_USER + 0x7FFF, PM_REMOVE);
}

TEST(UninstallUI, PostsEachMessageToItsWindow) {
    WindowedUI ui;
    ASSERT_TRUE(ui.prompt && ui.main);
    MSG msg;
    // The running notice, the close request and the relaunch failure must land on the prompt
    // window; finish and refusal must land on the main window.
    ui.onShowRunning();
    ASSERT_TRUE(takeMessage(ui.prompt, &msg));
    EXPECT_EQ(msg.message, 1224u);
    ui.onClosePrompt();
    ASSERT_TRUE(takeMessage(ui.prompt, &msg));
    EXPECT_EQ(msg.message, 1226u);
    ui.onRelaunchFailed();
    ASSERT_TRUE(takeMessage(ui.prompt, &msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(MSG_UNINSTALL_RELAUNCH_FAILED));
    ui.onCleanFinish();
    ASSERT_TRUE(takeMessage(ui.main, &msg));
    EXPECT_EQ(msg.message, 1227u);
    // The refusal reason travels in lParam, so the posted value must equal the enum cast to int.
    ui.onCleanRefused(static_cast<int>(CleanRefusal::InstallerRunning));
    ASSERT_TRUE(takeMessage(ui.main, &msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(MSG_CLEAN_REFUSED));
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(CleanRefusal::InstallerRunning));
    // Both queues must be empty at the end, so no notification posted a second message; the
    // streamed code names any stray one.
    EXPECT_FALSE(takeMessage(ui.prompt, &msg)) << msg.message;
    EXPECT_FALSE(takeMessage(ui.main, &msg)) << msg.message;
}

TEST(UninstallUI, ProgressCarriesTheFractionOnTheHeap) {
    WindowedUI ui;
    // The fraction is step / total with no clamping: 1/200 gives 0.005, 250/200 gives 1.25 and
    // 0/200 gives 0, so values above 1 reach the window unchanged.
    struct Case {
        unsigned int step, total;
        double fraction;
    } cases[] = {{1, 200, 0.005}, {200, 200, 1.0}, {250, 200, 1.25}, {0, 200, 0.0}};
    for (const Case& c : cases) {
        ui.onProgress(L"C:\\q\\a.txt", c.step, c.total);
        MSG msg;
        ASSERT_TRUE(takeMessage(ui.main, &msg));
        EXPECT_EQ(msg.message, static_cast<UINT>(MSG_UNINSTALL_PROGRESS));
        EXPECT_EQ(msg.wParam, 0u);
        // The fraction is not in lParam itself but in a heap value registered with the payload
        // registry; taking it by window, message and lParam hands back ownership, and null means
        // the post went around the registry.
        std::unique_ptr<double> value = zuTakePostedPayload<double>(ui.main, msg.message, msg.lParam);
        ASSERT_NE(value, nullptr) << "posted through the registry of payloads";
        EXPECT_DOUBLE_EQ(*value, c.fraction);
    }
}

TEST(UninstallUI, WithoutWindowsPostingIsANoOpWithALogLine) {
    // A plain QuorUninstallUI has no windows, so each call only logs, with its method name, the
    // message code it could not post.
    QuorUninstallUI ui;
    ui.onShowRunning();
    ui.onProgress(L"x", 1, 200);
    ui.onCleanFinish();
    std::wstring log = logText(quor::processLog().path());
    EXPECT_NE(log.find(L"QuorUninstallUI::onShowRunning, no window, message 1224 not posted."),
              std::wstring::npos);
    EXPECT_NE(log.find(L"QuorUninstallUI::onProgress, no window, message 1225 not posted."),
              std::wstring::npos);
    EXPECT_NE(log.find(L"QuorUninstallUI::onCleanFinish, no window, message 1227 not posted."),
              std::wstring::npos);
}

// Records the order of the calls that reach it.
class RecordingUI : public QuorUninstallUI {
public:
    void showPromptWindow() override { calls += L"prompt;"; }
    void showMainWindow() override { calls += L"main;"; }
    void onShowRunning() override { calls += L"running;"; }
    void onClosePrompt() override { calls += L"close;"; }
    void onProgress(const std::wstring& name, unsigned int step, unsigned int total) override {
        calls += L"progress " + name + L" " + std::to_wstring(step) + L"/" + std::to_wstring(total) + L";";
    }
    void onCleanFinish() override { calls += L"finish;"; }
    void onCleanRefused(int reason) override { calls += L"refused " + std::to_wstring(reason) + L";"; }
    void onRelaunchFailed() override { calls += L"relaunch failed;"; }
    // Calls the base first so control() still returns the pointer, then records the call; the
    // QuorUninstallControl constructor makes this the first entry.
    void setControl(QuorUninstallControlInterface* c) override {
        QuorUninstallUI::setControl(c);
        calls += L"control;";
    }
    std::wstring calls;
};

TEST(UninstallControl, RoutesTheWorkersReports) {
    RecordingUI* ui = new RecordingUI;
    QuorUninstallControl control(ui);
    // Construction alone wires the UI back to the control, which is why every expected call list
    // starts with "control;".
    EXPECT_EQ(ui->control(), static_cast<QuorUninstallControlInterface*>(&control));
    // Each worker report becomes one UI call with its arguments unchanged, in the order the
    // reports arrive.
    control.onQuorRunning();
    control.onCleanProgress(L"C:\\q\\a.txt", 3, 200);
    control.onCleanFinish();
    EXPECT_EQ(ui->calls, L"control;running;progress C:\\q\\a.txt 3/200;finish;");
}

TEST(UninstallControl, CleanFinishRemovesRegistryThenShortcutsThenTellsTheWindow) {
    RecordingUI* ui = new RecordingUI;
    QuorUninstallControl control(ui);
    std::wstring logPath = quor::processLog().path();
    // Only the log written after this offset is searched, so entries left by earlier tests cannot
    // satisfy the order check.
    size_t before = logText(logPath).size();
    control.onCleanFinish();
    std::wstring log = logText(logPath).substr(before);
    size_t registry = log.find(L"QuorUninstallCore::removeRegistry.");
    size_t shortcuts = log.find(L"QuorUninstallCore::removeShortcuts.");
    ASSERT_NE(registry, std::wstring::npos);
    ASSERT_NE(shortcuts, std::wstring::npos);
    // Registry removal must be logged before shortcut removal, and the UI sees only the finish,
    // not the cleanup steps.
    EXPECT_LT(registry, shortcuts);
    EXPECT_EQ(ui->calls, L"control;finish;");
}

TEST(UninstallControl, DeleteModeRunsTheCleanerAndItsFinish) {
    TempDir install;
    // These two files make the temporary folder pass as a product installation, so the cleaner is
    // allowed to run.
    ASSERT_TRUE(writeFileBytes(install.path() + L"Quor.exe", "MZ"));
    ASSERT_TRUE(writeFileBytes(install.path() + L"Launcher.xml", "<LauncherInfo/>"));
    RecordingUI* ui = new RecordingUI;
    {
        QuorUninstallControl control(ui);
        // TempDir paths end in a backslash. The command line gets the folder without it, and
        // core().path() must give it back with one.
        std::wstring dir = install.path().substr(0, install.path().size() - 1);
        std::wstring commandLine = L"Uninstall.exe -delete -path \"" + dir + L"\"";
        // Delete mode returns 2 once the cleaner has started; the deleting goes on in a worker.
        EXPECT_EQ(control.uninstall(commandLine.c_str()), 2);
        EXPECT_EQ(control.core().path(), install.path());
        // Joining the worker makes its reports final before ui->calls is read.
        control.core().cleaner().stop(); // waits for the worker
        EXPECT_NE(ui->calls.find(L"finish;"), std::wstring::npos) << ui->calls;
        // The progress reports name files under the installation, UnInstall.exe among them,
        // although the test never wrote that file.
        EXPECT_NE(ui->calls.find(L"progress " + install.path() + L"UnInstall.exe"), std::wstring::npos);
    }
    // Checked after the control's scope has closed, by which time the worker has deleted the whole
    // folder.
    EXPECT_FALSE(directoryExists(install.path()));
}

TEST(UninstallControl, ARefusedDeleteRunReportsWhyAndNoFinish) {
    TempDir folder;
    // A folder holding only a user's file is not a product installation, so the run must be
    // refused.
    ASSERT_TRUE(writeFileBytes(folder.path() + L"notes.txt", "mine"));
    RecordingUI* ui = new RecordingUI;
    {
        QuorUninstallControl control(ui);
        std::wstring dir = folder.path().substr(0, folder.path().size() - 1);
        std::wstring commandLine = L"Uninstall.exe -delete -path \"" + dir + L"\"";
        EXPECT_EQ(control.uninstall(commandLine.c_str()), 2);
        control.core().cleaner().stop();
        // The main window is shown, then refusal reason 2 is reported, and no progress or finish
        // follows.
        EXPECT_EQ(ui->calls, L"control;main;refused 2;") << "not a product installation";
    }
    // A refused run leaves every file in place.
    EXPECT_TRUE(fileExists(folder.path() + L"notes.txt"));
}

} // namespace
