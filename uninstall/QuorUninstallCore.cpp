/*
 * Carries out the uninstall steps other than file deletion. It owns the running checker, the file
 * cleaner and a listener used for silent runs. The install path is normalised to end in a
 * backslash and handed to each worker when it starts. prepareUninstall copies this program into a
 * fresh folder outside the install directory and starts the copy. Registry and shortcut removal
 * run after a clean and do nothing when the cleaner refused.
 */
#include "uninstall/QuorUninstallCore.h"

#include "base/FileOperations.h"
#include "base/KnownFolders.h"
#include "base/LogFile.h"
#include "base/ProductPaths.h"
#include "base/ProductRegistry.h"
#include "base/ProductShortcuts.h"
#include "uninstall/QuorFileCleaner.h"
#include "uninstall/QuorRunningChecker.h"
#include "uninstall/SilentCleanListener.h"
#include "uninstall/UninstallMode.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <vector>

namespace product = quor::product;

// Both workers report to the same listener; the silent listener is only swapped in by setSilent.
QuorUninstallCore::QuorUninstallCore(QuorUninstallListener* listener)
    : m_checker(new QuorRunningChecker(listener)), m_cleaner(new QuorFileCleaner(listener)),
      m_silentListener(new SilentCleanListener(*this)) {}

QuorUninstallCore::~QuorUninstallCore() {
    // The workers stop before anything is deleted, and the silent listener goes last because the
    // cleaner may still hold it.
    m_checker->stop();
    m_cleaner->stop();
    delete m_checker;
    delete m_cleaner;
    delete m_silentListener;
}

void QuorUninstallCore::setPath(const std::wstring& path) {
    quor::logMessage(L"QuorUninstallCore::setPath, path is %s", path.c_str());
    m_path = path;
    // The path always ends in one backslash: C:\Quor becomes C:\Quor\, and an empty path becomes a
    // single backslash.
    if (m_path.empty() || m_path.back() != L'\\')
        m_path += L'\\';
}

void QuorUninstallCore::setSilent(bool silent) {
    m_silent = silent;
    if (silent) {
        // Turning silence off later does not give the workers their listeners back.
        m_checker->setListener(nullptr);
        m_cleaner->setListener(m_silentListener);
    }
}

void QuorUninstallCore::startCheck() {
    // A second OK while the checker waits for an answer resumes that check instead of starting a
    // new one.
    if (m_checker->waitingForAnswer()) {
        m_checker->answer();
        return;
    }
    m_checker->setPath(m_path);
    m_checker->start();
}

void QuorUninstallCore::startClean(bool async) {
    m_cleaner->setPath(m_path);
    if (async)
        m_cleaner->start();
    else
        m_cleaner->execute();
}

bool QuorUninstallCore::prepareUninstall() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);

    GUID guid;
    wchar_t guidText[64] = {};
    // The braced GUID text names the folder, so each uninstall gets its own folder.
    if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, guidText, 64) == 0) {
        quor::logMessage(L"QuorUninstallCore::prepareUninstall, CoCreateGuid fail.");
        return false;
    }

    std::wstring dataDir = quor::productDataDir();
    if (dataDir.empty()) {
        // Without it the copy would land relative to the current directory.
        quor::logMessage(L"QuorUninstallCore::prepareUninstall, product data directory unknown.");
        return false;
    }
    std::wstring base = dataDir + L"setup\\uninstall\\";
    // Copies left by earlier uninstalls go; one that still runs keeps its file.
    quor::emptyDirectory(base);
    std::wstring folder = base + guidText;
    quor::createDirectoryTree(folder);
    std::wstring copy = folder + L"\\uninstall.exe";
    // A failed copy is only logged; runExeFile then reports false if there is nothing at that path
    // to start.
    if (!CopyFileW(self, copy.c_str(), FALSE))
        quor::logMessage(
            L"QuorUninstallCore::prepareUninstall, copy file fail dest file is %s, last error is %d",
            copy.c_str(), static_cast<int>(GetLastError()));

    std::wstring parameters = relaunchParameters(m_silent, m_path);
    quor::logMessage(L"para is %s", parameters.c_str());
    // Started without waiting, so this process can end while the copy deletes the installation.
    return runExeFile(copy, parameters, false);
}

void QuorUninstallCore::removeRegistry() {
    if (m_cleaner->refused()) {
        quor::logMessage(L"QuorUninstallCore::removeRegistry, the deletion was refused, nothing removed.");
        return;
    }
    quor::logMessage(L"QuorUninstallCore::removeRegistry.");
    HKEY key = nullptr;
    // The key is opened separately for each value; failing to open it skips only that value.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, product::kRunKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, product::kProductRunValue);
        RegCloseKey(key);
    }
    if (RegOpenKeyExW(HKEY_CURRENT_USER, product::kRunKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, product::kAssistantRunValue);
        RegCloseKey(key);
    }
    // Only a key without subkeys goes: one with subkeys holds more than what the installer wrote.
    RegDeleteKeyW(HKEY_CURRENT_USER, product::kProductKey);
    // The uninstall entry lives under the current user's hive, next to the product key.
    std::wstring entry = std::wstring(product::kUninstallRoot) + L"\\" + product::kUninstallEntry;
    RegDeleteKeyW(HKEY_CURRENT_USER, entry.c_str());
}

namespace {

// The path of a shell special folder, or empty.
std::wstring specialFolderPath(int csidl) {
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list)
        return std::wstring();
    wchar_t path[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListW(list, path);
    // The item list from the shell is freed with CoTaskMemFree, whether or not a path was
    // obtained.
    CoTaskMemFree(list);
    return ok ? std::wstring(path) : std::wstring();
}

void deleteLink(const std::wstring& folder, const wchar_t* name) {
    // A missing shortcut is not an error: the result of DeleteFileW is ignored.
    DeleteFileW((folder + L"\\" + name + L".lnk").c_str());
}

} // namespace

void QuorUninstallCore::removeShortcuts() {
    if (m_cleaner->refused()) {
        quor::logMessage(L"QuorUninstallCore::removeShortcuts, the deletion was refused, nothing removed.");
        return;
    }
    quor::logMessage(L"QuorUninstallCore::removeShortcuts.");
    std::wstring desktop = specialFolderPath(CSIDL_DESKTOPDIRECTORY);
    if (desktop.empty())
        return;
    deleteLink(desktop, product::kProductLinkName);
    deleteLink(desktop, product::kLobbyLinkName);
    deleteLink(desktop, product::kObsoleteLinkName);
    deleteLink(desktop, product::kGlimmerLinkName);
    std::wstring gameBox = desktop + L"\\" + product::kGameBoxLinkName + L".lnk";
    if (GetFileAttributesW(gameBox.c_str()) != INVALID_FILE_ATTRIBUTES)
        DeleteFileW(gameBox.c_str());
    deleteLink(desktop, product::kFenloLinkName);

    std::wstring programs = specialFolderPath(CSIDL_PROGRAMS);
    if (programs.empty())
        return;
    std::wstring maker = programs + L"\\" + product::kMakerFolder;
    deleteLink(maker, product::kProductLinkName);
    deleteLink(maker, product::kUninstallLinkName);
    // RemoveDirectoryW removes only an empty folder, so the folder stays if anything other than
    // the two shortcuts is in it.
    RemoveDirectoryW(maker.c_str());

    std::wstring startMenu = specialFolderPath(CSIDL_STARTMENU);
    if (!startMenu.empty())
        deleteLink(startMenu, product::kProductLinkName);
}

bool QuorUninstallCore::runExeFile(const std::wstring& program, const std::wstring& parameters, bool wait) {
    // The capacity counts the terminator: 4095 characters fit, and 4096 are refused before
    // anything starts.
    if (parameters.size() >= kParameterCapacity) {
        quor::logMessage(L"runExeFile, parameter text of %d characters does not fit, %s not started.",
                         static_cast<int>(parameters.size()), program.c_str());
        return false;
    }
    // CreateProcessW may write into its command line, so it gets a writable, zero-filled buffer
    // whose trailing zeros end the text.
    std::vector<wchar_t> buffer(kParameterCapacity, L'\0');
    parameters.copy(buffer.data(), parameters.size());
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        quor::logMessage(L"runExeFile, CreateProcess return false, last error is %d.",
                         static_cast<int>(GetLastError()));
        return false;
    }
    // A wait that times out is only logged; the call still returns true.
    if (wait && WaitForSingleObject(info.hProcess, 10000) == WAIT_TIMEOUT)
        quor::logMessage(L"runExeFile, WaitForSingleObject timeout.");
    // Closing the handles does not end the started process.
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return true;
}
