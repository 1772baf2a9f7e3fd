/*
 * Starts the product's post-install tools from the version directory (install directory, version,
 * backslash) and carries out the last page's actions. Only the update wizard is waited for; every
 * other tool is started and left running. Tools are found by fixed names below the install
 * directory given to the constructor, so that directory must end with "\" for the joined paths to
 * be valid. Web pages go through openUrl, which refuses anything but http and https addresses
 * before the shell or the browser sees them. customLsp and openUrl are static and use no member
 * state.
 */
#include "setup/integration/QuorPostInstall.h"
#include "base/Handles.h"

#include "base/LogFile.h"
#include "base/Processes.h"
#include "base/ProductInfo.h"
#include "base/RegistryKey.h"
#include "base/SystemLibrary.h"
#include "setup/integration/QuorWebAddresses.h"

#include <shellapi.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace product = quor::product;

namespace {

// Starts `path` as the application name with no command line; the handles are not kept.
bool startDetached(const std::wstring& path) {
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // No command line is passed, so the child gets only its own path; on failure false is returned
    // before any handle exists.
    if (!CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    // Both handles go into wrappers only so they are released when the function returns; the child
    // is never waited for.
    quor::KernelHandle thread(pi.hThread), process(pi.hProcess);
    return true;
}

bool startsWithIgnoringCase(const std::wstring& text, const wchar_t* prefix) {
    size_t n = wcslen(prefix);
    return text.size() > n && CompareStringOrdinal(text.c_str(), static_cast<int>(n), prefix,
                                                   static_cast<int>(n), TRUE) == CSTR_EQUAL;
}

} // namespace

QuorPostInstall::QuorPostInstall(std::wstring installDir, std::wstring productDataDir)
    : m_installDir(std::move(installDir)), m_productDataDir(std::move(productDataDir)) {}

std::wstring QuorPostInstall::versionDir() const {
    // For a version text V this yields installDir + V + "\", the folder that every tool below is
    // started from.
    return m_installDir + product::kVersion + L"\\";
}

std::wstring QuorPostInstall::installstatParameter() {
    // For a version V the result is the quoted text "|V|1|i|", built as one argument so the
    // statistics tool receives it whole.
    return std::wstring(L"\"|") + product::kVersion + L"|" + std::to_wstring(1) + L"|i|\"";
}

void QuorPostInstall::do3XUpdate() {
    quor::logMessage(L"QuorSetupCore::_do3XUpdate begin.");
    std::wstring wizard = m_installDir + product::kUpdateWizardExe;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // The empty-directory check comes first, so no wizard is started from a relative path; when
    // the start fails, only the begin and finish lines are logged.
    if (!m_installDir.empty() &&
        CreateProcessW(wizard.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        quor::KernelHandle thread(pi.hThread), process(pi.hProcess);
        // The old version's update must be complete before the new tools run.
        WaitForSingleObject(process.get(), INFINITE);
        quor::logMessage(L"QuorSetupCore::_do3XUpdate, wait finish.");
    }
    quor::logMessage(L"QuorSetupCore::_do3XUpdate finish.");
}

void QuorPostInstall::runInstallstat() {
    std::wstring program = versionDir() + product::kStatisticsToolExe;
    std::wstring parameter = installstatParameter();
    // The install directory is the tool's working directory; the log line is written whether or
    // not the start succeeded.
    quor::runProcess(program, parameter.c_str(), m_installDir.c_str(), false);
    quor::logMessage(L"QuorSetupCore::runInstallstat, run %s parameter is %s.", program.c_str(),
                     parameter.c_str());
}

void QuorPostInstall::runQuorRun() {
    std::wstring program = versionDir() + product::kRegistrationToolExe;
    quor::runProcess(program, L"-reg", m_installDir.c_str(), false);
    quor::logMessage(L"QuorSetupCore::runQuorRun, run %s parameter is -reg.", program.c_str());
}

void QuorPostInstall::runLiveShow() {
    // The x86 build of the tool serves both kinds of system.
    int sysBits = quor::nativeSystemBits();
    if (!startDetached(versionDir() + product::kDesktopShortcutToolExe))
        quor::logMessage(L"QuorSetupCore::_runLiveShow, CreateProcess fail. sysBits=%d", sysBits);
}

void QuorPostInstall::runQuorAssistant() {
    if (!startDetached(versionDir() + product::kAssistantExe))
        quor::logMessage(L"QuorAssistant: QuorSetupCore::_runQuorAssistant, CreateProcess fail. Fail code:");
}

void QuorPostInstall::runQuor() {
    // Without a directory the quoted path would hold a bare file name, so nothing is started.
    if (m_installDir.empty()) {
        quor::logMessage(L"QuorSetupCore::runQuor, install directory is empty, nothing started.");
        return;
    }
    // Quoted: an unquoted path with blanks would let the system try "C:\Program.exe" first.
    quor::runProcess(L"\"" + m_installDir + product::kProductExe + L"\"", nullptr, m_productDataDir.c_str(),
                     false);
}

void QuorPostInstall::viewReleaseNote() {
    quor::logMessage(L"QuorSetupCore::viewReleaseNote, view new feature.");
    openUrl(quor::web::releaseNotesPage());
}

void QuorPostInstall::openBelvanePage() {
    openUrl(quor::web::portalPage());
}

bool QuorPostInstall::customLsp(const std::wstring& appFilePath) {
    bool result = false;
    if (!appFilePath.empty()) {
        // ws2_32.dll is loaded at run time and the function is looked up by name, so on a system
        // without WSCSetApplicationCategory the result stays false.
        quor::SystemLibrary ws2(L"ws2_32.dll");
        using SetCategory = int(WINAPI*)(LPCWSTR, DWORD, LPCWSTR, DWORD, DWORD, DWORD*, LPINT);
        if (auto setCategory = ws2.function<SetCategory>("WSCSetApplicationCategory")) {
            const DWORD kLspSystem = 0x80000000;
            int error = 0;
            // The path length is given in characters, without the terminator. No command line is
            // passed, only a return of 0 counts as success, and the error output is not read.
            result = setCategory(appFilePath.c_str(), static_cast<DWORD>(appFilePath.size()), nullptr, 0,
                                 kLspSystem, nullptr, &error) == 0;
        }
    }
    quor::logMessage(L"QuorSetupCore::CustomLsp, strAppFilePath=%s, bResult=%d", appFilePath.c_str(),
                     result ? 1 : 0);
    return result;
}

bool QuorPostInstall::openUrl(const std::wstring& address) {
    quor::logMessage(L"open url %s", address.c_str());
    // Only web addresses: anything else handed to the shell could start a program.
    if (!startsWithIgnoringCase(address, L"http://") && !startsWithIgnoringCase(address, L"https://")) {
        quor::logMessage(L"QuorSetupCore::openUrl, not a web address, nothing opened.");
        return false;
    }
    std::wstring command;
    // The command of the default http handler decides the route; a missing key or value leaves
    // `command` empty, which leads to the ShellExecuteEx path.
    quor::RegistryKey key =
        quor::RegistryKey::open(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", KEY_READ);
    if (key.valid())
        key.readString(nullptr, command, 520);
    // The text is lower-cased first, so "IEXPLORE.EXE" in the registry still matches the search.
    std::transform(command.begin(), command.end(), command.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    if (command.find(L"iexplore.exe") != std::wstring::npos) {
        quor::logMessage(L"[IE] open url %s", address.c_str());
        // With that browser as the handler, iexplore.exe is started with the address as its
        // parameter; ShellExecuteW reports success with a value above 32.
        return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"iexplore.exe", address.c_str(),
                                                       nullptr, SW_SHOWNORMAL)) > 32;
    }
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // No error dialogs are shown; the address itself is the file to open, "-new" goes to whichever
    // program the shell picks, and the call's BOOL result is returned.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = address.c_str();
    info.lpParameters = L"-new";
    info.nShow = SW_SHOWDEFAULT;
    return ShellExecuteExW(&info) != FALSE;
}
