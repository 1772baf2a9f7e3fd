#pragma once

#include <windows.h>

#include <atomic>
#include <string>

class QuorMainWindow;
class QuorPromptWindow;
class QuorUninstallControlInterface;

// Creates and owns the uninstaller's prompt and progress windows (on the UI
// thread) and turns the workers' reports into window messages posted to them
// (from any thread).
class QuorUninstallUI {
public:
    QuorUninstallUI() = default;
    // Deletes whichever window exists.
    virtual ~QuorUninstallUI();
    QuorUninstallUI(const QuorUninstallUI&) = delete;
    QuorUninstallUI& operator=(const QuorUninstallUI&) = delete;

    virtual void showPromptWindow();
    virtual void onShowRunning();
    virtual void onClosePrompt();
    virtual void showMainWindow();
    virtual void onProgress(const std::wstring& name, unsigned int step, unsigned int total);
    virtual void onCleanFinish();
    virtual void setControl(QuorUninstallControlInterface* control) { m_control = control; }
    // The clean run deleted nothing; `reason` is its CleanRefusal.
    virtual void onCleanRefused(int reason);
    // The uninstaller's copy could not be made or started: nothing will be uninstalled.
    virtual void onRelaunchFailed();

    QuorUninstallControlInterface* control() const { return m_control; }

protected:
    // Native handles of the two windows; none until the windows are shown.
    virtual HWND promptWindowHandle() const { return m_promptHandle.load(); }
    virtual HWND mainWindowHandle() const { return m_mainHandle.load(); }

private:
    // False (and logged) when there is no window to post to.
    bool post(HWND window, const wchar_t* operation, UINT message, LPARAM lParam);

    QuorUninstallControlInterface* m_control = nullptr;
    QuorPromptWindow* m_prompt = nullptr;
    QuorMainWindow* m_main = nullptr;
    // Read by the workers: the handles as they were when the windows were shown.
    std::atomic<HWND> m_promptHandle{nullptr};
    std::atomic<HWND> m_mainHandle{nullptr};
};
