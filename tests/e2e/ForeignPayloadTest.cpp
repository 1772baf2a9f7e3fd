// Another process posts the messages that carry a heap object between a
// program's own threads, with a value that is no object of that program: the
// program ignores the message, says so in its log, and goes on as before.
#include "base/InstallationLock.h"
#include "base/KnownFolders.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Waiting.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These numbers are posted to the other process, which the test expects to treat as the messages
// its log lines call MSG_SHOW_MAIN_UI and MSG_UNINSTALL_PROGRESS.
constexpr UINT kShowMainUi = WM_USER + 104;
constexpr UINT kUninstallProgress = WM_USER + 201;
// No object of the receiver: small numbers, a wild address, and one that is an
// object, but of this process.
std::vector<uintptr_t> bogusValues() {
    // The static gives a lasting address inside the test process. Three values are returned, which
    // is why the tests wait for before + 3 log lines.
    static int here = 0;
    return {uintptr_t(1), uintptr_t(0x12345678), reinterpret_cast<uintptr_t>(&here)};
}

std::wstring logPath(const wchar_t* name) {
    return quor::roamingAppDataFolder() + L"\\belvane\\quor\\setup\\" + name;
}

size_t countIn(const std::wstring& text, const std::wstring& what) {
    size_t count = 0;
    // The search resumes one past each hit, so overlapping occurrences are counted too.
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

struct ProcessWindows {
    DWORD processId;
    std::vector<HWND> visible;
};

// Returning TRUE keeps EnumWindows going over every top-level window. Only the visible ones owned
// by the given process are kept.
BOOL CALLBACK collectWindow(HWND window, LPARAM context) {
    auto* windows = reinterpret_cast<ProcessWindows*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == windows->processId && IsWindowVisible(window))
        windows->visible.push_back(window);
    return TRUE;
}

std::vector<HWND> visibleWindowsOf(DWORD processId) {
    ProcessWindows windows{processId, {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.visible;
}

// A started program that is ended, whatever happens, when the test ends.
class Started {
public:
    // startProcess fills pi. If the launch fails, started stays false and the destructor does
    // nothing.
    Started(const std::wstring& program, const std::wstring& arguments) {
        started = startProcess(program, commandLineOf(program, arguments), nullptr, pi);
    }
    // A process still running when the object goes out of scope, for example after a failed ASSERT
    // returns early, is terminated with code 99 so it does not outlive the test.
    ~Started() {
        if (!started)
            return;
        if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 99);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // A zero-length wait that times out means the process is still alive. A failed wait counts as
    // not running.
    bool running() const { return started && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
    bool started = false;
    PROCESS_INFORMATION pi = {};
};

// The log files persist across runs, so the tests count a line before and after starting the
// program to see only this run's lines.
std::wstring logText(const wchar_t* name) {
    return utf16Text(readFileBytes(logPath(name)));
}

TEST(ForeignPayload, TheUninstallersProgressWindowIgnoresAValueItDidNotPost) {
    // A folder that is no installation: the deletion run deletes nothing, but shows its window.
    TempDir temp;
    const std::wstring folder = temp.path() + L"not an installation";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring ignored = L"MSG_UNINSTALL_PROGRESS with a value this process did not post";
    const size_t before = countIn(logText(L"unistV2.log"), ignored);
    Started uninstaller(testBinDirectory() + L"Uninstall.exe", L"-delete -path \"" + folder + L"\"");
    ASSERT_TRUE(uninstaller.started);
    std::vector<HWND> windows;
    // Assigning inside the lambda leaves the last non-empty window list in windows once the wait
    // succeeds.
    ASSERT_TRUE(
        waitUntil([&] { return !(windows = visibleWindowsOf(uninstaller.pi.dwProcessId)).empty(); }, 30000))
        << "the progress window shows";
    for (uintptr_t value : bogusValues())
        ASSERT_TRUE(PostMessageW(windows[0], kUninstallProgress, 0, static_cast<LPARAM>(value)));
    EXPECT_TRUE(waitUntil([&] { return countIn(logText(L"unistV2.log"), ignored) >= before + 3; }, 20000))
        << "each is logged";
    EXPECT_TRUE(uninstaller.running()) << "the uninstaller goes on";
    // SC_CLOSE closes the window the way its system menu would, and exit code 0 is then expected.
    PostMessageW(windows[0], WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(WaitForSingleObject(uninstaller.pi.hProcess, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 1;
    GetExitCodeProcess(uninstaller.pi.hProcess, &code);
    EXPECT_EQ(code, 0u) << "closed as the user closes it, no crash";
}

TEST(ForeignPayload, TheInstallersCheckWindowIgnoresAPathItDidNotPost) {
    // While another installer holds the mutex the check window stays, saying so.
    HANDLE other = CreateMutexW(nullptr, FALSE, quor::kInstallationMutexName);
    ASSERT_NE(other, nullptr);
    const std::wstring ignored = L"MSG_SHOW_MAIN_UI with a path this process did not post";
    const size_t before = countIn(logText(L"setupV2.log"), ignored);
    const size_t checks = countIn(logText(L"setupV2.log"), L"Check result is CR_SetupExist");
    const size_t wizards = countIn(logText(L"setupV2.log"), L"QuorSetupUI::showSetupMainUI");
    Started installer(testBinDirectory() + L"QuorSetup.exe", L"");
    ASSERT_TRUE(installer.started);
    std::vector<HWND> windows;
    ASSERT_TRUE(waitUntil(
        [&] {
            windows = visibleWindowsOf(installer.pi.dwProcessId);
            // Waiting for a new CR_SetupExist line as well as a visible window ensures that the
            // window found is the check window.
            return !windows.empty() &&
                   countIn(logText(L"setupV2.log"), L"Check result is CR_SetupExist") > checks;
        },
        30000))
        << "the check window shows that another installer runs";
    ASSERT_EQ(windows.size(), 1u);
    for (uintptr_t value : bogusValues())
        ASSERT_TRUE(PostMessageW(windows[0], kShowMainUi, static_cast<WPARAM>(value), 0));
    EXPECT_TRUE(waitUntil([&] { return countIn(logText(L"setupV2.log"), ignored) >= before + 3; }, 20000))
        << "each is logged";
    EXPECT_TRUE(installer.running()) << "the installer goes on";
    // An unchanged window list means no wizard window appeared after the posts.
    EXPECT_EQ(visibleWindowsOf(installer.pi.dwProcessId), windows) << "no wizard, the check window stays";
    EXPECT_EQ(countIn(logText(L"setupV2.log"), L"QuorSetupUI::showSetupMainUI"), wizards)
        << "the wizard was never asked for";
    PostMessageW(windows[0], WM_SYSCOMMAND, SC_CLOSE, 0);
    // The exit code is not checked here. The mutex is released only after the installer has ended
    // or the wait ran out.
    WaitForSingleObject(installer.pi.hProcess, 30000);
    CloseHandle(other);
}

} // namespace
