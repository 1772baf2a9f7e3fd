/*
 * Drives one installer run. startSetup reads the command line, picks silent or windowed mode and
 * the install directory, and starts the environment check through the core. The core's workers
 * report back through the listener methods. In silent mode these either go straight on or end the
 * program through quit with an exit code; in windowed mode they are handed to the notification
 * object for the windows. m_silent, fixed by startSetup, chooses that branch in every handler. The
 * two atomic flags let endRun tell an interrupted extraction from a finished one after the message
 * loop.
 */
#include "setup/app/QuorSetupControl.h"

#include "base/CommandLine.h"
#include "base/InstallPath.h"
#include "base/LogFile.h"
#include "setup/app/DefaultSetupPath.h"
#include "setup/app/QuorSetupCore.h"
#include "setup/app/QuorSetupUI.h"
#include "setup/windows/SetupMessages.h"

#include <windows.h>

// The core is built in the initialiser list with this object as the listener of both workers,
// which it creates but does not start; setControl then lets the windows call the control
// operations.
QuorSetupControl::QuorSetupControl() : m_ui(nullptr), m_core(new QuorSetupCore(this)) {
    m_ui = QuorSetupUI::instance();
    m_ui->setControl(this);
}

// The core goes first: its destructor stops workers that report to this object and, through m_ui,
// to the notification object destroyed next.
QuorSetupControl::~QuorSetupControl() {
    delete m_core;
    QuorSetupUI::destroyInstance();
}

void QuorSetupControl::startSetup() {
    startSetup(GetCommandLineW());
}

void QuorSetupControl::startSetup(const wchar_t* commandLine) {
    bool silent = false;
    // In silent mode the token read after "-silence" becomes the install path, and an empty one
    // falls back to the default directory.
    std::wstring path = quor::tokenAfter(quor::tokenizeCommandLine(commandLine), L"-silence", &silent);
    // model is only logged: 1 for a silent run, 0 for a windowed one.
    int model = silent ? 1 : 0;
    if (silent) {
        m_silent = true;
        m_setupPath = path.empty() ? defaultSetupPath() : path;
    }
    quor::logMessage(L"QuorSetupControl::startSetup, install model is %d.", model);
    if (!silent) {
        // A windowed run always starts from the default directory; the main window can change it
        // later through setSetupPath.
        m_setupPath = defaultSetupPath();
        quor::logMessage(L"Async check environment.");
        m_ui->showCheckUI();
        // The check runs on its worker thread, so the check window can be shown and pumped;
        // onCheckResult is then called on that worker.
        m_core->startCheck(true);
        return;
    }
    // The result arrives at onCheckResult before this returns.
    m_core->startCheck(false);
}

void QuorSetupControl::startCheck() {
    // The check is stopped before it is started again, so a run still in progress ends before the
    // worker is reused.
    m_core->stopCheck();
    m_core->startCheck(true);
}

void QuorSetupControl::stopCheck() {
    m_core->stopCheck();
}

void QuorSetupControl::setSetupPath(const std::wstring& path) {
    m_setupPath = path;
    m_core->setSetupPath(path);
}

void QuorSetupControl::forceQuit() {
    m_core->forceQuit();
}

void QuorSetupControl::startDecompress(bool async) {
    m_core->startDecompress(async);
}

void QuorSetupControl::stopDecompress() {
    m_core->stopDecompress();
}

void QuorSetupControl::finishSetup() {
    // The wait is bounded by kCrtWaitMs and its result is ignored; a thread still running is left
    // for main, which then ends the process.
    m_core->waitCrt();
    quit(kExitFinished);
}

void QuorSetupControl::runQuor() {
    m_core->runQuor();
}

void QuorSetupControl::setAutoRun() {
    m_core->setAutoRun();
}

void QuorSetupControl::viewReleaseNote() {
    m_core->viewReleaseNote();
}

void QuorSetupControl::collectBelvane() {
    m_core->collectBelvane();
}

void QuorSetupControl::openBelvanePage() {
    m_core->openBelvanePage();
}

void QuorSetupControl::createGameBoxShortcut() {
    m_core->createGameBoxShortcut();
}

int QuorSetupControl::endRun(int loopExitCode) {
    // The extraction is stopped first, so the worker no longer writes the flags read below.
    m_core->stopDecompress();
    // For example, a window closed after onDecompressBegin but before onDecompressFinish(true)
    // leaves begun true and succeeded false, so kExitFinished turns into kExitDecompressFailed.
    // Any other code, or a run whose extraction never began, passes through unchanged.
    if (loopExitCode != kExitFinished || !m_extractionBegun.load() || m_extractionSucceeded.load())
        return loopExitCode;
    quor::logMessage(L"QuorSetupControl::endRun, the installation was interrupted, exit code is %d",
                     kExitDecompressFailed);
    return kExitDecompressFailed;
}

void QuorSetupControl::quit(int code) {
    // PostQuitMessage is called at most once, so the first code decides the exit; a later failure
    // report arriving while that quit is pending is only logged.
    if (m_quitRequested) {
        quor::logMessage(L"QuorSetupControl::quit, exit code %d ignored, already quitting.", code);
        return;
    }
    m_quitRequested = true;
    quor::logMessage(L"Quit application, exit code is %d", code);
    PostQuitMessage(code);
}

// When the check ran on its worker this runs on that thread; in silent mode it runs inside
// startSetup.
void QuorSetupControl::onCheckResult(int result) {
    if (result == CR_Success) {
        quor::logMessage(L"Check result is CR_Success, and then prepare to decompress.");
        if (m_silent)
            continueSilently();
        else
            m_ui->onPrepareShowMainUI(m_setupPath);
        return;
    }
    if (result == CR_SetupExist) {
        quor::logMessage(L"Check result is CR_SetupExist");
        if (m_silent)
            quit(kExitSetupExist);
        else
            m_ui->onShowSetupExist();
        return;
    }
    // Anything else cannot be trusted any more than an invalid installer.
    if (result == CR_SetupInvalid)
        quor::logMessage(L"Check result is CR_SetupInvalid");
    else
        quor::logMessage(L"Check result is %d, treated as CR_SetupInvalid", result);
    // A silent run exits with kExitSetupInvalid; a windowed run lets the check window show the
    // problem.
    if (m_silent)
        quit(kExitSetupInvalid);
    else
        m_ui->onShowSetupInvalid();
}

void QuorSetupControl::continueSilently() {
    quor::logMessage(L"QuorSetupControl::continueSilently, setup path is %s.", m_setupPath.c_str());
    // The directory is checked in the very form in which it is then used, so that
    // the running-product guard, the files, the registry and the shortcuts agree.
    std::wstring directory = quor::installDirectoryForm(m_setupPath);
    // A directory that is empty in this form, or that isValidInstallPath rejects, ends the run
    // with kExitBadInstallPath before the core or the decompressor is given any path.
    if (directory.empty() || !quor::isValidInstallPath(directory)) {
        quit(kExitBadInstallPath);
        return;
    }
    m_core->setSetupPath(directory);
    // The extraction runs on this thread, so its reports, including the final quit, arrive before
    // startSetup returns.
    m_core->startDecompress(false);
}

void QuorSetupControl::onQuorRunning() {
    if (m_silent)
        quit(kExitQuorRunning);
    else
        m_ui->onShowQuorRunning();
}

void QuorSetupControl::onDecompressBegin() {
    // Set first, so endRun can tell that extraction began even if the run stops right after. A
    // silent run skips the runtime-assembly step; a windowed one starts it now on its own thread,
    // alongside the extraction.
    m_extractionBegun.store(true);
    if (m_silent)
        return;
    m_ui->onDecompressBegin();
    m_core->_installCrt();
}

void QuorSetupControl::onDecompressProgress(int index, int count) {
    // A silent run ignores progress.
    if (!m_silent)
        m_ui->onDecompressProgress(index, count);
}

void QuorSetupControl::onDecompressFail(const std::wstring& path) {
    quor::logMessage(L"QuorSetupControl::onDecompressFail, decompress fail, file is %s", path.c_str());
    // A silent run has nobody to ask, so it exits; a windowed run has the main window offer a
    // retry.
    if (m_silent)
        quit(kExitDecompressFailed);
    else
        m_ui->onShowRetryUI();
}

void QuorSetupControl::onDecompressFinish(bool ok) {
    quor::logMessage(ok ? L"QuorSetupControl::onDecompressFinish, success."
                        : L"QuorSetupControl::onDecompressFinish, fail.");
    if (ok) {
        // Set before doAfterDecompress runs the integration steps, so from here on endRun treats
        // the run as succeeded.
        m_extractionSucceeded.store(true);
        m_core->doAfterDecompress();
        if (m_silent)
            quit(kExitFinished);
        else
            m_ui->onDecompressFinish();
        return;
    }
    if (m_silent)
        quit(kExitDecompressFailed);
    else
        m_ui->onQuitSetup();
}
