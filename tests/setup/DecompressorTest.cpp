// The extraction worker's interactive run, with the test payload "roots" embedded
// in this test program as its "ZIP" resource and the product stand-ins running.
#include "setup/extraction/QuorSetupDecompressor.h"

#include "base/KnownFolders.h"
#include "base/Processes.h"
#include "base/ProductInfo.h"
#include "setup/extraction/QuorSetupListener.h"

#include "tests/support/Files.h"
#include "tests/support/Payloads.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Callbacks arrive from the worker's thread, so each name is stored under m_lock. Progress calls
// are counted instead of stored: the third call must carry index 2, and any other index sets
// outOfOrder. The public counters are read only after worker.wait().
class RecordingListener : public QuorSetupListener {
public:
    void onCheckResult(int) override { add(L"check"); }
    void onQuorRunning() override { add(L"running"); }
    void onDecompressBegin() override { add(L"begin"); }
    void onDecompressProgress(int index, int count) override {
        std::lock_guard<std::mutex> lock(m_lock);
        ++progressSteps;
        lastCount = count;
        if (index != progressSteps - 1)
            outOfOrder = true;
    }
    void onDecompressFail(const std::wstring&) override { add(L"fail"); }
    void onDecompressFinish(bool ok) override { add(ok ? L"finish ok" : L"finish failed"); }

    std::vector<std::wstring> calls() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    // Checks the recorded names every 10 ms until ms have passed, and returns false on timeout.
    bool waitFor(const std::wstring& call, DWORD ms) {
        for (DWORD waited = 0; waited < ms; waited += 10) {
            for (const std::wstring& c : calls())
                if (c == call)
                    return true;
            Sleep(10);
        }
        return false;
    }
    int progressSteps = 0;
    int lastCount = 0;
    bool outOfOrder = false;

private:
    void add(const std::wstring& call) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(call);
    }
    std::mutex m_lock;
    std::vector<std::wstring> m_calls;
};

// Starts the executable with its quoted path as the command line. If CreateProcessW fails, pi
// stays zeroed, so alive is false and the destructor does nothing.
struct Product {
    PROCESS_INFORMATION pi = {};
    explicit Product(const std::wstring& path) {
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        std::wstring commandLine = L"\"" + path + L"\"";
        CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    }
    // Ends the process so that no test leaves the product running.
    ~Product() {
        if (!pi.hProcess)
            return;
        TerminateProcess(pi.hProcess, 0);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // A zero-timeout wait that times out means the process has not exited yet.
    bool alive() const { return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
};

// The product running from the install directory, once its main window is
// there to be asked to quit.
void startedProduct(const std::wstring& install, std::unique_ptr<Product>& product) {
    quor::createDirectoryTree(install);
    ASSERT_TRUE(
        CopyFileW((testBinDirectory() + L"Quor.exe").c_str(), (install + L"Quor.exe").c_str(), FALSE));
    product = std::make_unique<Product>(install + L"Quor.exe");
    ASSERT_TRUE(product->alive());
    HWND window = nullptr;
    // Asks for the window every 10 ms for up to 10 seconds, because the process needs time to
    // create it.
    for (DWORD start = GetTickCount(); !window && GetTickCount() - start < 10000; Sleep(10))
        window = quor::findProcessWindow(product->pi.dwProcessId, quor::product::kMainWindowClass);
    ASSERT_NE(window, nullptr) << "the product shows its main window";
}

// Counts how often the worker looks at its stop flag: while the user decides,
// it looks every few milliseconds and does nothing else.
class PollCountingWorker : public QuorSetupDecompressor {
public:
    // Counts each check before it is passed on to the base class, so the test can see that the
    // worker keeps looping.
    bool isStopRequested() override {
        ++polls;
        return QuorSetupDecompressor::isStopRequested();
    }
    std::atomic<int> polls{0};
};

} // namespace

TEST(QuorSetupDecompressor, RunningProductWaitsForTheUserThenIsClosedAndTheRunGoesOn) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    std::unique_ptr<Product> product;
    startedProduct(install, product);
    RecordingListener listener;
    PollCountingWorker worker;
    worker.setListener(&listener);
    worker.setSetupPath(install);
    // The interactive start is expected to return 1. The run goes on in the background until
    // worker.wait().
    ASSERT_EQ(worker.start(true), 1);
    ASSERT_TRUE(listener.waitFor(L"running", 10000));
    // Twenty looks at the flags after the report: time enough to go on, had it not waited.
    const int seen = worker.polls;
    // Waits for twenty more checks, for at most 10 seconds.
    for (DWORD start = GetTickCount(); worker.polls < seen + 20 && GetTickCount() - start < 10000;)
        Sleep(1);
    ASSERT_GE(worker.polls, seen + 20);
    EXPECT_EQ(listener.calls(), std::vector<std::wstring>{L"running"})
        << "nothing else while the user decides";
    EXPECT_TRUE(product->alive());
    // forceQuit is the user's choice to close the product, after which the run should close it and
    // extract.
    worker.forceQuit();
    ASSERT_TRUE(listener.waitFor(L"finish ok", 30000));
    worker.wait();
    EXPECT_FALSE(product->alive());
    EXPECT_EQ(listener.calls(), (std::vector<std::wstring>{L"running", L"begin", L"finish ok"}));
    // One progress step is expected for each entry in the payload tree, and each step reports the
    // same total.
    size_t entries = listTree(testPayloadDirectory() + L"roots\\").size();
    EXPECT_EQ(listener.progressSteps, static_cast<int>(entries));
    EXPECT_EQ(listener.lastCount, static_cast<int>(entries));
    EXPECT_FALSE(listener.outOfOrder);
    EXPECT_EQ(readFileBytes(install + L"Quor.exe"),
              readFileBytes(testPayloadDirectory() + L"roots\\InstallDir\\Quor.exe"));
    // The payload also writes files into roaming app data and TEMP, which TempDir does not clear.
    DeleteFileW((quor::roamingAppDataFolder() + L"\\belvane\\quor\\business\\quorpip\\quor-e2e-roots-bzq.txt")
                    .c_str());
    wchar_t tempFolder[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TEMP", tempFolder, MAX_PATH);
    DeleteFileW((std::wstring(tempFolder) + L"\\quor-e2e-roots-temp.txt").c_str());
}

TEST(QuorSetupDecompressor, StopWhileWaitingEndsWithoutAnyFurtherReport) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    std::unique_ptr<Product> product;
    startedProduct(install, product);
    RecordingListener listener;
    QuorSetupDecompressor worker;
    worker.setListener(&listener);
    worker.setSetupPath(install);
    ASSERT_EQ(worker.start(true), 1);
    ASSERT_TRUE(listener.waitFor(L"running", 10000));
    // The product must stay untouched, and loose.txt must not be extracted.
    worker.stop();
    EXPECT_EQ(listener.calls(), std::vector<std::wstring>{L"running"});
    EXPECT_TRUE(product->alive());
    EXPECT_FALSE(fileExists(install + L"loose.txt"));
}

TEST(QuorSetupDecompressor, SilentRunWithARunningProductReportsItAndClosesNothing) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    std::unique_ptr<Product> product;
    startedProduct(install, product);
    RecordingListener listener;
    QuorSetupDecompressor worker;
    worker.setListener(&listener);
    worker.setSetupPath(install);
    // A silent start returns 0 right away and only reports the running product.
    EXPECT_EQ(worker.start(false), 0);
    EXPECT_EQ(listener.calls(), std::vector<std::wstring>{L"running"});
    EXPECT_TRUE(product->alive());
}
