/*
 * Creates the prompt and progress windows on the UI thread, keeps their native handles in atomics,
 * and turns worker reports into messages posted to those handles. A show method must run before
 * the matching reports can reach a window: until then the handle is null and each post is logged
 * and dropped. Progress goes out as a heap fraction through the posted-payload registry. Every
 * other message carries either nothing or a CleanRefusal value in lParam.
 */
#include "uninstall/QuorUninstallUI.h"

#include "base/LogFile.h"
#include "ui/core/ZuPostedPayload.h"
#include "uninstall/QuorMainWindow.h"
#include "uninstall/QuorPromptWindow.h"
#include "uninstall/QuorUninstallMessages.h"

#include <memory>

namespace {

// Shows a window just made; false when there is none (it could not be made).
bool showMade(ZuFrameWindow* window, const wchar_t* operation) {
    // A null window means nothing was made, so the caller records no handle.
    if (!window) {
        quor::logMessage(L"QuorUninstallUI::%s, no memory for the window.", operation);
        return false;
    }
    // A window that fails to show is only logged and still counts as made, so its handle is still
    // published.
    if (!window->showWindow(SW_SHOW))
        quor::logMessage(L"QuorUninstallUI::%s, the window cannot be shown.", operation);
    return true;
}

} // namespace

// Deleting null does nothing, so either window may never have been made.
QuorUninstallUI::~QuorUninstallUI() {
    delete m_prompt;
    delete m_main;
}

// wParam is always 0. Callers ignore the false result, so a dropped message leaves only a log
// line.
bool QuorUninstallUI::post(HWND window, const wchar_t* operation, UINT message, LPARAM lParam) {
    if (!window) {
        quor::logMessage(L"QuorUninstallUI::%s, no window, message %d not posted.", operation,
                         static_cast<int>(message));
        return false;
    }
    if (!PostMessageW(window, message, 0, lParam)) {
        quor::logMessage(L"QuorUninstallUI::%s, PostMessage fail, last error is %d.", operation,
                         static_cast<int>(GetLastError()));
        return false;
    }
    return true;
}

// An existing prompt window is reused. The control is handed over on every call, before the window
// is shown.
void QuorUninstallUI::showPromptWindow() {
    if (!m_prompt)
        m_prompt = new QuorPromptWindow();
    if (m_prompt)
        m_prompt->setControl(m_control);
    // The handle becomes visible to workers only after this point, so their earlier posts find
    // null.
    if (showMade(m_prompt, L"showPromptWindow"))
        m_promptHandle = m_prompt->nativeHandle();
}

void QuorUninstallUI::onShowRunning() {
    post(promptWindowHandle(), L"onShowRunning", MSG_UNINSTALL_RUNNING, 0);
}

void QuorUninstallUI::onClosePrompt() {
    post(promptWindowHandle(), L"onClosePrompt", MSG_UNINSTALL_CLOSE_PROMPT, 0);
}

void QuorUninstallUI::showMainWindow() {
    if (!m_main)
        m_main = new QuorMainWindow();
    if (showMade(m_main, L"showMainWindow"))
        m_mainHandle = m_main->nativeHandle();
}

// The name is unused. Example: step 3 of 4 gives 0.75, and a total of 0 gives 1.0 instead of
// dividing by zero.
void QuorUninstallUI::onProgress(const std::wstring&, unsigned int step, unsigned int total) {
    auto fraction =
        std::make_unique<double>(total ? static_cast<double>(step) / static_cast<double>(total) : 1.0);
    HWND window = mainWindowHandle();
    // Repeats post()'s null check because the payload goes through zuPostPayload. On this return
    // the unique_ptr frees the fraction.
    if (!window) {
        quor::logMessage(L"QuorUninstallUI::onProgress, no window, message %d not posted.",
                         static_cast<int>(MSG_UNINSTALL_PROGRESS));
        return;
    }
    // The window takes the value back by its address; one never delivered is
    // freed by the registry of posted payloads.
    if (!zuPostPayload(window, MSG_UNINSTALL_PROGRESS, std::move(fraction), false))
        quor::logMessage(L"QuorUninstallUI::onProgress, PostMessage fail, last error is %d.",
                         static_cast<int>(GetLastError()));
}

void QuorUninstallUI::onCleanFinish() {
    post(mainWindowHandle(), L"onCleanFinish", MSG_CLEAN_FINISH, 0);
}

void QuorUninstallUI::onRelaunchFailed() {
    post(promptWindowHandle(), L"onRelaunchFailed", MSG_UNINSTALL_RELAUNCH_FAILED, 0);
}

void QuorUninstallUI::onCleanRefused(int reason) {
    // The receiver reads lParam back as the CleanRefusal, unchanged.
    post(mainWindowHandle(), L"onCleanRefused", MSG_CLEAN_REFUSED, static_cast<LPARAM>(reason));
}
