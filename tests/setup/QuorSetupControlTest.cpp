/*
 * Tests the setup controller, which parses the command line, runs the single-instance check and
 * turns check and extraction reports into UI calls or a quit request. A recording UI, installed as
 * the process-wide UI instance, collects the calls under a lock because reports may arrive from a
 * worker thread. Quit requests are read back as WM_QUIT messages on the test thread's queue, with
 * the exit code in wParam. Silent runs end by posting a quit whose code gives the outcome, while
 * interactive runs show windows instead. Further tests cover how finishing waits for the runtime
 * installation thread and how an interrupted extraction changes the end-of-run code.
 */
#include "setup/app/QuorSetupControl.h"

#include "setup/app/QuorSetupCore.h"
#include "setup/app/QuorSetupUI.h"
#include "setup/windows/SetupMessages.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// Records what the controller asks of the windows instead of posting.
class RecordingUI : public QuorSetupUI {
public:
    std::vector<std::wstring> calls;
    void showCheckUI() override { add(L"showCheckUI"); }
    void onShowRetryUI() override { add(L"onShowRetryUI"); }
    void onShowQuorRunning() override { add(L"onShowQuorRunning"); }
    void onShowSetupExist() override { add(L"onShowSetupExist"); }
    void onShowSetupInvalid() override { add(L"onShowSetupInvalid"); }
    void onDecompressBegin() override { add(L"onDecompressBegin"); }
    void onDecompressProgress(int index, int count) override {
        add(L"onDecompressProgress " + std::to_wstring(index) + L"/" + std::to_wstring(count));
    }
    void onPrepareShowMainUI(const std::wstring& path) override { add(L"onPrepareShowMainUI " + path); }
    void onDecompressFinish() override { add(L"onDecompressFinish"); }
    void onQuitSetup() override { add(L"onQuitSetup"); }
    // Hands over the calls recorded so far under the same lock that add takes, so a report from
    // the check thread cannot interleave with the move.
    std::vector<std::wstring> take() {
        std::lock_guard<std::mutex> lock(m_lock);
        return std::move(calls);
    }

private:
    void add(const std::wstring& call) {
        std::lock_guard<std::mutex> lock(m_lock);
        calls.push_back(call);
    }
    std::mutex m_lock;
};

// The code of a waiting quit request, or none.
bool takeQuit(int* code) {
    MSG msg;
    // With WM_QUIT as both filter bounds, only a quit request is removed. Calling it again shows
    // whether a second quit was posted.
    if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    *code = static_cast<int>(msg.wParam);
    return true;
}

// A runtime installation that runs on until it is released.
DWORD WINAPI hangs(LPVOID release) {
    // Waits up to a minute for the test's release event, so it outlives the controller's bounded
    // wait. Returning 7 lets the test see later that the thread ended normally and was not
    // terminated.
    WaitForSingleObject(static_cast<HANDLE>(release), 60000);
    return 7;
}

} // namespace

// One sequence, because the first check keeps the installer mutex for the process.
TEST(QuorSetupControl, SilentRunsQuitWithTheirExitCodes) {
    // The first control below must make the process's first check; with the mutex already held,
    // its expectations would not hold.
    HANDLE probe = OpenMutexW(SYNCHRONIZE, FALSE, kSetupMutexName);
    ASSERT_EQ(probe, nullptr) << "no installer may run during this test";
    int code = 99;
    {
        QuorSetupControl control;
        // The path follows -silence after a space. This path is expected to be refused with
        // kExitBadInstallPath, and the core gets no directory.
        control.startSetup(L"setup.exe -silence Q:\\nowhere");
        EXPECT_TRUE(control.isSilent());
        EXPECT_EQ(control.setupPath(), L"Q:\\nowhere");
        ASSERT_TRUE(takeQuit(&code));
        EXPECT_EQ(code, kExitBadInstallPath);
        EXPECT_FALSE(takeQuit(&code)) << "one quit request per run";
        EXPECT_TRUE(control.core()->installDirectory().empty()) << "nothing is handed on for a bad path";
    }
    {
        // This process holds the mutex now, like another installer would.
        QuorSetupControl control;
        // The -silence= form carries the path too. The mutex kept from the first run makes this
        // run quit with kExitSetupExist.
        control.startSetup(L"setup.exe -silence=C:\\Quor");
        ASSERT_TRUE(takeQuit(&code));
        EXPECT_EQ(code, kExitSetupExist);
    }
    {
        QuorSetupControl control;
        // An upper-case switch is not recognised, so this run is interactive.
        control.startSetup(L"setup.exe -SILENCE C:\\Quor");
        EXPECT_FALSE(control.isSilent()) << "the switch is case-sensitive";
        EXPECT_FALSE(takeQuit(&code)) << "an interactive start does not quit";
    }
}

TEST(QuorSetupControl, InteractiveReportsBecomeWindowMessages) {
    // destroyInstance at the end of the test removes this instance, so later tests can install
    // their own.
    auto* ui = new RecordingUI;
    ASSERT_TRUE(QuorSetupUI::installInstance(ui));
    {
        QuorSetupControl control;
        control.setSetupPath(L"D:\\Games");
        // The core stores the directory with a trailing backslash, while the CR_Success report
        // below passes the path to the UI exactly as it was set.
        EXPECT_EQ(control.core()->installDirectory(), L"D:\\Games\\");
        // Mapping under test: CR_Success prepares the main window, CR_SetupExist shows the exist
        // notice, and CR_SetupInvalid and any unknown result such as 7 both show the invalid
        // notice.
        control.onCheckResult(CR_Success);
        control.onCheckResult(CR_SetupExist);
        control.onCheckResult(CR_SetupInvalid);
        control.onCheckResult(7);
        control.onQuorRunning();
        control.onDecompressBegin();
        control.onDecompressProgress(0, 2);
        control.onDecompressProgress(1, 2);
        // A failed file asks for the retry window. A successful finish forwards
        // onDecompressFinish, and a failed finish quits setup.
        control.onDecompressFail(L"D:\\Games\\x.dll");
        control.onDecompressFinish(true);
        control.onDecompressFinish(false);
        EXPECT_EQ(ui->take(),
                  (std::vector<std::wstring>{L"onPrepareShowMainUI D:\\Games", L"onShowSetupExist",
                                             L"onShowSetupInvalid", L"onShowSetupInvalid",
                                             L"onShowQuorRunning", L"onDecompressBegin",
                                             L"onDecompressProgress 0/2", L"onDecompressProgress 1/2",
                                             L"onShowRetryUI", L"onDecompressFinish", L"onQuitSetup"}));
        int code;
        // Interactive reports go to the UI only and post no quit request.
        EXPECT_FALSE(takeQuit(&code));
    }
    EXPECT_NE(QuorSetupUI::instance(), nullptr);
    QuorSetupUI::destroyInstance();
}

TEST(QuorSetupControl, InteractiveStartShowsTheCheckWindowAndChecksOnAThread) {
    auto* ui = new RecordingUI;
    ASSERT_TRUE(QuorSetupUI::installInstance(ui));
    {
        QuorSetupControl control;
        control.startSetup(L"setup.exe");
        EXPECT_FALSE(control.isSilent());
        EXPECT_FALSE(control.setupPath().empty()) << "the default path is computed";
        // The calls are taken only after stopCheck, because the check's report arrives from its
        // thread.
        control.stopCheck();
        std::vector<std::wstring> calls = ui->take();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], L"showCheckUI");
        // Either the first check of this process or a later one.
        EXPECT_TRUE(calls[1] == L"onPrepareShowMainUI " + control.setupPath() ||
                    calls[1] == L"onShowSetupExist")
            << calls[1];
    }
}

TEST(QuorSetupControl, FinishSetupLeavesAHangingRuntimeThreadAliveAndQuitsZero) {
    QuorSetupControl control;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, hangs, release, 0, nullptr);
    HANDLE watch = nullptr;
    // The duplicate is a handle the test owns, so it can keep watching the thread whatever the
    // core does with the handle it was given.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &watch, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    // The core now tracks the hanging thread, and finishSetup's bounded wait of about two seconds
    // gives up on it.
    control.core()->setCrtThread(thread);
    DWORD before = GetTickCount();
    control.finishSetup();
    DWORD took = GetTickCount() - before;
    // The 1900 ms lower bound allows for GetTickCount's coarse resolution around a two-second
    // wait.
    EXPECT_GE(took, 1900u);
    EXPECT_LT(took, 4000u);
    int code = 99;
    ASSERT_TRUE(takeQuit(&code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(control.core()->crtRunning()) << "the entry ends the process without its teardown";
    control.finishSetup();
    EXPECT_FALSE(takeQuit(&code)) << "a second finish does not ask again";
    // Releasing the thread lets it return on its own before the event and the handles are closed.
    SetEvent(release);
    ASSERT_EQ(WaitForSingleObject(watch, 10000), WAIT_OBJECT_0);
    DWORD threadCode = 0;
    GetExitCodeThread(watch, &threadCode);
    EXPECT_EQ(threadCode, 7u) << "the thread ended on its own, it was not killed";
    CloseHandle(watch);
    CloseHandle(release);
}

TEST(QuorSetupControl, EndOfRunReportsAnInterruptedExtractionAsFailed) {
    struct Case {
        const char* what;
        bool begun;
        int finished; // -1 no report, 0 failure
        int loopCode;
        int expected;
    };
    // A run closed after extraction began, with no successful finish, ends as
    // kExitDecompressFailed whatever the loop returned. A run with no extraction keeps the loop's
    // code, such as kExitFinished or kExitQuorRunning.
    const Case cases[] = {
        {"closed before any extraction", false, -1, kExitFinished, kExitFinished},
        {"closed while extracting, stopped before a report", true, -1, kExitFinished, kExitDecompressFailed},
        {"closed while extracting, the stop reported", true, 0, kExitFinished, kExitDecompressFailed},
        {"the failure notice's own code", true, 0, kExitDecompressFailed, kExitDecompressFailed},
        {"another code of the loop", false, -1, kExitQuorRunning, kExitQuorRunning},
    };
    for (const Case& c : cases) {
        auto* ui = new RecordingUI;
        ASSERT_TRUE(QuorSetupUI::installInstance(ui));
        QuorSetupControl control;
        if (c.begun)
            control.onDecompressBegin();
        if (c.finished == 0)
            control.onDecompressFinish(false);
        EXPECT_EQ(control.endRun(c.loopCode), c.expected) << c.what;
        int code;
        // Drains any quit request endRun posted, so it cannot be read by the next case.
        takeQuit(&code);
    }
}
