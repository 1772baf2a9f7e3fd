/*
 * Tests the setup core's normalisation of the install directory and its bounded wait for the
 * runtime installation thread. The path cases are parameterised: each given string must come out
 * as the same directory in the core and in the decompressor the core holds. The wait tests hand
 * the core a thread and keep a duplicate handle, so they can watch the thread after the core has
 * given up on it or seen it end.
 */
#include "setup/app/QuorSetupCore.h"

#include "setup/extraction/QuorSetupDecompressor.h"

#include <gtest/gtest.h>

struct PathCase {
    const wchar_t* given;
    const wchar_t* directory;
};

class SetSetupPath : public testing::TestWithParam<PathCase> {};

TEST_P(SetSetupPath, EndsWithABackslashAndCompletesADriveRoot) {
    QuorSetupCore core(nullptr);
    core.setSetupPath(GetParam().given);
    EXPECT_EQ(core.installDirectory(), GetParam().directory);
    EXPECT_EQ(core.decompressor()->setupPath(), GetParam().directory) << "the worker gets the same string";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetSetupPath,
    testing::Values(PathCase{L"D:\\", L"D:\\belvane\\quor\\"}, PathCase{L"D:", L"D:\\belvane\\quor\\"},
                    PathCase{L"C:/", L"C:\\belvane\\quor\\"}, PathCase{L"C:\\\\", L"C:\\belvane\\quor\\"},
                    PathCase{L"D:\\Games", L"D:\\Games\\"}, PathCase{L"D:\\Games\\", L"D:\\Games\\"},
                    PathCase{L"D:\\Program Files\\belvane\\quor", L"D:\\Program Files\\belvane\\quor\\"},
                    // One form for the worker, the registry and the shortcuts alike.
                    PathCase{L"d:/games/quor", L"d:\\games\\quor\\"},
                    PathCase{L" C:\\qtest\\c", L"C:\\qtest\\c\\"},
                    PathCase{L"C:\\qtest\\d ", L"C:\\qtest\\d\\"},
                    PathCase{L"C:\\\\qtest//run/", L"C:\\qtest\\run\\"}));

TEST(QuorSetupCore, EmptyPathIsRefusedAndTheFormerDirectoryKept) {
    QuorSetupCore core(nullptr);
    core.setSetupPath(L"D:\\Games");
    // Both the empty string and a lone backslash are refused, and the previous directory stays in
    // the core and in the decompressor.
    core.setSetupPath(L"");
    core.setSetupPath(L"\\");
    EXPECT_EQ(core.installDirectory(), L"D:\\Games\\");
    EXPECT_EQ(core.decompressor()->setupPath(), L"D:\\Games\\");
}

namespace {

// A runtime installation that holds a lock (as the loader, sxs or the heap do)
// and does not end before it is told to.
struct LockHolder {
    // The critical section stands in for a lock such as the loader's or the heap's. Both events
    // are manual-reset, so a signal stays set for any later wait.
    CRITICAL_SECTION lock;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE holding = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    LockHolder() { InitializeCriticalSection(&lock); }
    ~LockHolder() {
        CloseHandle(release);
        CloseHandle(holding);
        DeleteCriticalSection(&lock);
    }
};

// Sets the holding event only after entering the lock, so the test knows the lock is taken before
// it starts the core's wait.
DWORD WINAPI holdsALock(LPVOID parameter) {
    auto* holder = static_cast<LockHolder*>(parameter);
    EnterCriticalSection(&holder->lock);
    SetEvent(holder->holding);
    // The one-minute bound keeps a failed test from leaving the thread blocked for good.
    WaitForSingleObject(holder->release, 60000);
    LeaveCriticalSection(&holder->lock);
    return 7;
}

DWORD WINAPI endsSoon(LPVOID) {
    Sleep(50);
    return 5;
}

} // namespace

TEST(QuorSetupCore, WaitCrtGivesUpAfterTwoSecondsWithoutKillingTheThread) {
    QuorSetupCore core(nullptr);
    LockHolder holder;
    HANDLE thread = CreateThread(nullptr, 0, holdsALock, &holder, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(holder.holding, 10000), WAIT_OBJECT_0);
    HANDLE watch = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &watch, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    core.setCrtThread(thread);
    DWORD before = GetTickCount();
    // waitCrt returns false once about two seconds pass with the thread still running, and it does
    // not terminate the thread. A terminated thread would leave its critical section held for
    // good.
    EXPECT_FALSE(core.waitCrt()) << "it did not end in time";
    DWORD took = GetTickCount() - before;
    EXPECT_GE(took, 1900u);
    EXPECT_LT(took, 4000u);
    EXPECT_TRUE(core.crtRunning()) << "so the process must end without its teardown";
    // A second wait has nothing to wait for.
    before = GetTickCount();
    // Having given up once, the core has nothing left to wait on, so the second call returns true
    // at once.
    EXPECT_TRUE(core.waitCrt());
    EXPECT_LT(GetTickCount() - before, 500u);
    // Still alive and holding its lock: told to go on, it leaves the lock and ends on its own.
    EXPECT_EQ(WaitForSingleObject(watch, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(holder.release);
    ASSERT_EQ(WaitForSingleObject(watch, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(watch, &code);
    EXPECT_EQ(code, 7u) << "the thread was not killed";
    // Entering succeeds only because the thread left the lock on its own before it returned.
    EXPECT_TRUE(TryEnterCriticalSection(&holder.lock)) << "its lock was released";
    LeaveCriticalSection(&holder.lock);
    // crtRunning follows the thread's real state, and it turns false once the thread has ended.
    EXPECT_FALSE(core.crtRunning());
    CloseHandle(watch);
}

TEST(QuorSetupCore, WaitCrtReturnsWhenTheThreadEnds) {
    QuorSetupCore core(nullptr);
    HANDLE thread = CreateThread(nullptr, 0, endsSoon, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    HANDLE watch = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &watch, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    core.setCrtThread(thread);
    DWORD before = GetTickCount();
    EXPECT_TRUE(core.waitCrt());
    // The elapsed time stays well under two seconds, so waitCrt returned because the thread ended
    // and not because the wait ran out.
    EXPECT_LT(GetTickCount() - before, 1500u);
    EXPECT_FALSE(core.crtRunning());
    DWORD code = 0;
    GetExitCodeThread(watch, &code);
    EXPECT_EQ(code, 5u) << "it ended on its own";
    CloseHandle(watch);
}
