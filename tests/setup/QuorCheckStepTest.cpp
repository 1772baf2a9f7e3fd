/*
 * Tests the installer's single-instance check. The first check in the process takes the named
 * setup mutex and reports CR_Success, and later checks find the mutex and report CR_SetupExist. A
 * recording listener keeps the last result, the id of the reporting thread and a report count, all
 * atomic because a threaded check writes them from another thread. The test runs two synchronous
 * checks and then one on its own thread, and reads the listener only after calling stop().
 */
#include "setup/app/QuorCheckStep.h"

#include "setup/extraction/QuorSetupListener.h"
#include "setup/windows/SetupMessages.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Only check results are recorded here; the extraction callbacks are empty overrides.
class RecordingListener : public QuorSetupListener {
public:
    void onCheckResult(int result) override {
        lastResult = result;
        // The thread id lets the test tell a synchronous report, made on the caller's thread, from
        // a threaded one.
        thread = GetCurrentThreadId();
        ++reports;
    }
    void onQuorRunning() override {}
    void onDecompressBegin() override {}
    void onDecompressProgress(int, int) override {}
    void onDecompressFail(const std::wstring&) override {}
    void onDecompressFinish(bool) override {}
    std::atomic<int> lastResult{-1};
    std::atomic<int> reports{0};
    std::atomic<DWORD> thread{0};
};

// Opens the mutex only to see whether it exists and closes that handle at once, so the probe never
// keeps the mutex alive by itself.
bool mutexExists() {
    HANDLE probe = OpenMutexW(SYNCHRONIZE, FALSE, kSetupMutexName);
    if (probe)
        CloseHandle(probe);
    return probe != nullptr;
}

} // namespace

// One test, because the first check keeps the mutex for the rest of the process.
TEST(QuorCheckStep, FirstCheckTakesTheMutexAndLaterChecksFindIt) {
    // If another process held the mutex, the first check would report CR_SetupExist instead of
    // CR_Success.
    ASSERT_FALSE(mutexExists()) << "no installer may run during this test";
    RecordingListener listener;
    QuorCheckStep step;
    step.setListener(&listener);

    EXPECT_EQ(step.start(false), CR_Success);
    EXPECT_EQ(listener.lastResult, CR_Success);
    EXPECT_EQ(listener.thread, GetCurrentThreadId()) << "a synchronous check reports on the caller's thread";
    EXPECT_TRUE(mutexExists()) << "the mutex stays open after the check";

    EXPECT_EQ(step.start(false), CR_SetupExist);
    EXPECT_EQ(listener.lastResult, CR_SetupExist);

    // On its own thread, the same result arrives from that thread.
    listener.lastResult = -1;
    // A threaded start returns 1 instead of a check result; the result reaches the listener from
    // the worker thread.
    EXPECT_EQ(step.start(true), 1);
    step.stop();
    EXPECT_EQ(listener.lastResult, CR_SetupExist);
    EXPECT_NE(listener.thread, GetCurrentThreadId());
    // Three reports in all: two synchronous checks and one threaded check.
    EXPECT_EQ(listener.reports, 3);
    EXPECT_TRUE(mutexExists()) << "later checks close only their own handles";
}
