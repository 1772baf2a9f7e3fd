#pragma once

#include "setup/extraction/QuorSetupListener.h"
#include "setup/windows/QuorSetupCommands.h"

#include <atomic>
#include <string>

class QuorSetupCore;
class QuorSetupUI;

// The installer's controller: picks the run mode, finds the default install
// directory, runs the check, starts and stops the extraction, reacts to the
// workers' reports and ends the program with an exit code. Windows call the
// control operations on the UI thread; workers report through the listener.
class QuorSetupControl : public QuorSetupListener, public QuorSetupCommands {
public:
    QuorSetupControl();
    // Deletes the core (stopping its workers), then the notification object and its windows.
    ~QuorSetupControl() override;
    QuorSetupControl(const QuorSetupControl&) = delete;
    QuorSetupControl& operator=(const QuorSetupControl&) = delete;

    virtual void startCheck();
    virtual void stopCheck();
    void setSetupPath(const std::wstring& path) override;
    void forceQuit() override;
    void startDecompress(bool async) override;
    void stopDecompress() override;
    void finishSetup() override;
    void runQuor() override;
    void setAutoRun() override;
    void viewReleaseNote() override;
    void collectBelvane() override;
    void openBelvanePage() override;
    void createGameBoxShortcut() override;

    // Reads the process command line.
    void startSetup();
    // The same for a given command line (program path first).
    void startSetup(const wchar_t* commandLine);

    void onCheckResult(int result) override;
    void onQuorRunning() override;
    void onDecompressBegin() override;
    void onDecompressProgress(int index, int count) override;
    void onDecompressFail(const std::wstring& path) override;
    void onDecompressFinish(bool ok) override;

    // After the message loop: stops an extraction that still runs (it ends after its
    // current entry) and gives the exit code of the run. A loop that ended with success
    // while the extraction had begun and not succeeded (the window was closed from
    // outside, say) ends with the extraction's failure code instead.
    int endRun(int loopExitCode);

    const std::wstring& setupPath() const { return m_setupPath; }
    bool isSilent() const { return m_silent; }
    QuorSetupCore* core() const { return m_core; }

private:
    void continueSilently();
    // Posts the quit request with `code` once; later requests are ignored.
    void quit(int code);

    QuorSetupUI* m_ui;
    QuorSetupCore* m_core;
    std::wstring m_setupPath;
    bool m_silent = false;
    bool m_quitRequested = false;
    // Written by the extraction worker, read after it has been stopped.
    std::atomic<bool> m_extractionBegun{false};
    std::atomic<bool> m_extractionSucceeded{false};
};
