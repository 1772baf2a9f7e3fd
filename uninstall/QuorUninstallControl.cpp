/*
 * Connects the command line, the core and the UI. It chooses a run mode from the arguments, then
 * reports the core's worker events to the UI as their listener. It also forwards the UI's check
 * request to the core.
 */
#include "uninstall/QuorUninstallControl.h"

#include "base/CommandLine.h"
#include "base/LogFile.h"
#include "uninstall/QuorFileCleaner.h"
#include "uninstall/QuorUninstallCore.h"
#include "uninstall/QuorUninstallUI.h"
#include "uninstall/UninstallMode.h"

#include <windows.h>

QuorUninstallControl::QuorUninstallControl(QuorUninstallUI* ui)
    : m_core(new QuorUninstallCore(static_cast<QuorUninstallListener*>(this))),
      m_ui(ui ? ui : new QuorUninstallUI()) {
    m_ui->setControl(this);
}

QuorUninstallControl::~QuorUninstallControl() {
    // The workers call back into the UI object: they end first.
    delete m_core;
    delete m_ui;
}

void QuorUninstallControl::_initPath() {
    wchar_t module[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH);
    // When the module path fills the buffer, n equals MAX_PATH and the path is left empty.
    // find_last_of then gives npos, and npos + 1 is 0, so the path stays empty.
    std::wstring path(module, n < MAX_PATH ? n : 0);
    path = path.substr(0, path.find_last_of(L'\\') + 1);
    quor::logMessage(L"QuorUninstallControl::_initPath, current path is : %s", path.c_str());
    m_core->setPath(path);
}

int QuorUninstallControl::uninstall(const wchar_t* commandLine) {
    UninstallRun run = chooseUninstallRun(quor::tokenizeCommandLine(commandLine));
    // Only the deletion modes take the install path from the command line; the other modes use the
    // running program's folder.
    if (run.mode == kUninstallDelete || run.mode == kUninstallSilentDelete)
        m_core->setPath(run.path);
    quor::logMessage(L"QuorUninstallControl::uninstall, run model is %d.", run.mode);
    switch (run.mode) {
    case kUninstallSilent:
        _initPath();
        m_core->setSilent(true);
        m_core->prepareUninstall();
        PostQuitMessage(0);
        break;
    case kUninstallDelete:
        m_ui->showMainWindow();
        m_core->startClean(true);
        break;
    case kUninstallSilentDelete:
        m_core->setSilent(true);
        m_core->startClean(false);
        // The clean above runs on this thread, so the quit is posted only after the deletion,
        // registry and shortcut work is done.
        PostQuitMessage(0);
        break;
    default:
        _initPath();
        m_ui->showPromptWindow();
        break;
    }
    return run.mode;
}

void QuorUninstallControl::startCheck() {
    m_core->startCheck();
}

void QuorUninstallControl::onQuorRunning() {
    m_ui->onShowRunning();
}

void QuorUninstallControl::onQuorClosed() {
    // The prompt closes (and this process ends) only once the copy runs; a copy
    // that cannot be made or started is said in the prompt, which stays.
    if (m_core->prepareUninstall())
        m_ui->onClosePrompt();
    else
        m_ui->onRelaunchFailed();
}

void QuorUninstallControl::onCleanProgress(const std::wstring& name, unsigned int step, unsigned int total) {
    // Waits 1 ms on every progress step before it is reported to the UI.
    Sleep(1);
    m_ui->onProgress(name, step, total);
}

void QuorUninstallControl::onCleanFinish() {
    // Both removals check the refusal themselves and do nothing after a refused run.
    m_core->removeRegistry();
    m_core->removeShortcuts();
    // A run that deleted nothing must not look like a finished uninstallation.
    const CleanRefusal refusal = m_core->cleaner().refusal();
    if (refusal != CleanRefusal::None)
        m_ui->onCleanRefused(static_cast<int>(refusal));
    else
        m_ui->onCleanFinish();
}
