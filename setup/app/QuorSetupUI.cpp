/*
 * Keeps one process-wide notification object, created on first request and swapped atomically,
 * which owns the check window and the main window. showCheckUI and showSetupMainUI create the
 * windows on demand. Every controller report becomes a PostMessageW to one of the windows through
 * post, which logs and drops the message when the window or its native handle is missing. Only
 * onPrepareShowMainUI carries data: a heap copy of the path, posted as a payload to the check
 * window. Posting instead of calling keeps window work on the UI thread, even though most reports
 * come from worker threads.
 */
#include "setup/app/QuorSetupUI.h"

#include "base/LogFile.h"
#include "setup/app/QuorSetupControl.h"
#include "setup/windows/QuorCheckWindow.h"
#include "setup/windows/QuorMainWindow.h"
#include "setup/windows/QuorSetupWindow.h"
#include "setup/windows/SetupMessages.h"
#include "ui/core/ZuPostedPayload.h"

namespace {

QuorSetupUI* volatile g_instance = nullptr;

const wchar_t* kCheckWindow = L"check window";
const wchar_t* kMainWindow = L"main window";

} // namespace

QuorSetupUI* QuorSetupUI::instance() {
    // Two threads that both find no instance each create one. The compare-exchange lets exactly
    // one of them install it, the other deletes its own, and both return the installed instance.
    if (QuorSetupUI* existing = g_instance)
        return existing;
    auto* created = new QuorSetupUI;
    if (!installInstance(created))
        delete created;
    return g_instance;
}

bool QuorSetupUI::installInstance(QuorSetupUI* ui) {
    return InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&g_instance), ui, nullptr) ==
           nullptr;
}

void QuorSetupUI::destroyInstance() {
    // The pointer is set to null before the delete, so a later instance() call finds no instance
    // and creates a new one.
    auto* ui = static_cast<QuorSetupUI*>(
        InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&g_instance), nullptr));
    delete ui;
}

QuorSetupUI::~QuorSetupUI() {
    delete m_checkWindow;
    delete m_mainWindow;
}

QuorSetupWindow* QuorSetupUI::createCheckWindow() {
    auto* window = new QuorCheckWindow;
    // The check window also gets this object, through which it can open the main window later; the
    // main window gets only the control.
    window->setSetupUI(this);
    window->setControl(m_control);
    return window;
}

QuorSetupWindow* QuorSetupUI::createMainWindow(const std::wstring& path) {
    auto* window = new QuorMainWindow;
    window->initSetupPath(path);
    window->setControl(m_control);
    return window;
}

void QuorSetupUI::showCheckUI() {
    if (!m_checkWindow)
        m_checkWindow = createCheckWindow();
    // createCheckWindow may return null, and then nothing is shown and post drops every report
    // meant for this window.
    if (!m_checkWindow) {
        quor::logMessage(L"QuorSetupUI::showCheckUI, no check window to show.");
        return;
    }
    m_checkWindow->showWindow();
}

void QuorSetupUI::showSetupMainUI(const std::wstring& path) {
    quor::logMessage(L"QuorSetupUI::showSetupMainUI, setup path is %s", path.c_str());
    // The path counts only when the window is created; once it exists, a later call shows it with
    // its first path.
    if (!m_mainWindow)
        m_mainWindow = createMainWindow(path);
    if (!m_mainWindow) {
        quor::logMessage(L"QuorSetupUI::showSetupMainUI, no main window to show.");
        return;
    }
    m_mainWindow->showWindow();
}

void QuorSetupUI::setControl(QuorSetupControl* control) {
    m_control = control;
}

bool QuorSetupUI::post(QuorSetupWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                       const wchar_t* operation, const wchar_t* messageName, const wchar_t* target,
                       bool log) {
    if (log)
        quor::logMessage(L"QuorSetupUI::%s, post message %s to %s.", operation, messageName, target);
    HWND handle = window ? window->nativeHandle() : nullptr;
    // A null window, a window without a native handle and a failed PostMessageW all count as
    // dropped; a report arriving before the main window exists, for example, returns false.
    if (!handle || !PostMessageW(handle, message, wParam, lParam)) {
        if (log)
            quor::logMessage(L"QuorSetupUI::%s, %s dropped, the window does not exist.", operation,
                             messageName);
        return false;
    }
    return true;
}

void QuorSetupUI::onShowRetryUI() {
    post(m_mainWindow, MSG_RETRY_DECOMPRESS, 0, 0, L"onShowRetryUI", L"MSG_RETRY_DECOMPRESS", kMainWindow);
}

void QuorSetupUI::onShowQuorRunning() {
    post(m_mainWindow, MSG_QUOR_RUNNING, 0, 0, L"onShowQuorRunning", L"MSG_QUOR_RUNNING", kMainWindow);
}

void QuorSetupUI::onShowSetupExist() {
    post(m_checkWindow, MSG_SETUP_EXIST, 0, 0, L"onShowSetupExist", L"MSG_SETUP_EXIST", kCheckWindow);
}

void QuorSetupUI::onShowSetupInvalid() {
    post(m_checkWindow, MSG_SETUP_INVALID, 0, 0, L"onShowSetupInvalid", L"MSG_SETUP_INVALID", kCheckWindow);
}

void QuorSetupUI::onDecompressBegin() {
    post(m_mainWindow, MSG_DECOMPRESS_BEGIN, 0, 0, L"onDecompressBegin", L"MSG_DECOMPRESS_BEGIN",
         kMainWindow);
}

void QuorSetupUI::onDecompressProgress(int index, int count) {
    // Progress is posted unlogged because it comes repeatedly; index and count travel unchanged in
    // wParam and lParam.
    post(m_mainWindow, MSG_DECOMPRESS_PROGRESS, static_cast<WPARAM>(index), static_cast<LPARAM>(count),
         L"onDecompressProgress", L"MSG_DECOMPRESS_PROGRESS", kMainWindow, false);
}

void QuorSetupUI::onPrepareShowMainUI(const std::wstring& path) {
    // The line names the main window that the check window is about to open.
    quor::logMessage(L"QuorSetupUI::onPrepareShowMainUI, post message MSG_SHOW_MAIN_UI to main window.");
    // The check window takes the copy back by its address; a copy never
    // delivered is freed by the registry of posted payloads.
    HWND handle = m_checkWindow ? m_checkWindow->nativeHandle() : nullptr;
    // The payload is a separate heap copy, so the caller's string may change once this returns.
    if (!handle || !zuPostPayload(handle, MSG_SHOW_MAIN_UI, std::make_unique<std::wstring>(path), true))
        quor::logMessage(
            L"QuorSetupUI::onPrepareShowMainUI, MSG_SHOW_MAIN_UI dropped, the window does not exist.");
}

void QuorSetupUI::onDecompressFinish() {
    post(m_mainWindow, MSG_DECOMPRESS_FINISH, 0, 0, L"onDecompressFinish", L"MSG_DECOMPRESS_FINISH",
         kMainWindow);
}

void QuorSetupUI::onQuitSetup() {
    post(m_mainWindow, MSG_QUIT_SETUP, 0, 0, L"onQuitSetup", L"MSG_QUIT_SETUP", kMainWindow);
}
