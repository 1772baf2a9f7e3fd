#include "uninstall/QuorFileCleaner.h"

#include "base/FileOperations.h"
#include "base/Handles.h"
#include "base/InstallRecordFile.h"
#include "base/InstallationLock.h"
#include "base/LogFile.h"
#include "base/ProcessImage.h"
#include "base/ProductInfo.h"
#include "base/ProductPaths.h"
#include "base/Utf8.h"
#include "uninstall/ProductInstallation.h"
#include "uninstall/QuorUninstallCore.h"
#include "uninstall/QuorUninstallListener.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace {

std::atomic<unsigned int> g_progressCounter{0};

std::wstring versionDirectory(const std::wstring& installPath) {
    return installPath + quor::product::kVersion + L"\\";
}

using quor::FileHandle;

} // namespace

void QuorFileCleaner::setPath(const std::wstring& installPath) {
    if (installPath.empty()) {
        quor::logMessage(L"QuorFileCleaner::setPath, path is empty.");
        return;
    }
    quor::logMessage(L"QuorFileCleaner::setPath, path is %s.", installPath.c_str());
    m_path = installPath;
}

unsigned int QuorFileCleaner::progressCount() {
    return g_progressCounter.load();
}

void QuorFileCleaner::_progressStep(const std::wstring& name) {
    if (!m_listener)
        return;
    unsigned int step = ++g_progressCounter;
    m_listener->onCleanProgress(name, step, kProgressTotal);
}

int QuorFileCleaner::productInfoNumberFromLine(const std::string& line) {
    const std::wstring text = quor::fromUtf8(line);
    size_t equals = text.find(L'=');
    if (equals == std::wstring::npos)
        return 1;
    long value = std::wcstol(text.c_str() + equals + 1, nullptr, 10);
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    return value == 0 ? 1 : static_cast<int>(value);
}

int QuorFileCleaner::productInfoNumber(const std::wstring& file) {
    // Read only: the number is only looked at, and a read-only file must still count.
    FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid())
        return 1;
    char buffer[1026];
    DWORD got = 0;
    if (!ReadFile(handle.get(), buffer, sizeof buffer, &got, nullptr))
        return 1;
    std::string bytes(buffer, got);
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    size_t lineEnd = bytes.find('\n');
    std::string line = bytes.substr(0, lineEnd == std::string::npos ? bytes.size() : lineEnd + 1);
    if (line.size() > 1023)
        line.resize(1023);
    return productInfoNumberFromLine(line);
}

void QuorFileCleaner::_startInstallstat() {
    std::wstring dataDir = quor::setupDataDir(m_path);
    int number = dataDir.empty() ? 1 : productInfoNumber(dataDir + L"ProductInfo.txt");
    wchar_t parameter[64];
    swprintf(parameter, 64, L"\"|%ls|%d|u|\"", quor::product::kVersion, number);
    std::wstring program = versionDirectory(m_path) + quor::product::kStatisticsToolExe;
    _progressStep(program);
    QuorUninstallCore::runExeFile(program, parameter, true);
    quor::logMessage(L"QuorFileCleaner::_startInstallstat, path is %s, parameter is %s", program.c_str(),
                     parameter);
}

void QuorFileCleaner::_startQuorRun() {
    std::wstring program = versionDirectory(m_path) + quor::product::kRegistrationToolExe;
    _progressStep(program);
    QuorUninstallCore::runExeFile(program, L"-unreg", true);
    quor::logMessage(L"QuorFileCleaner::_startQuorRun, path is %s, parameter is %s", program.c_str(),
                     L"-unreg");
}

void QuorFileCleaner::_endInstallProcesses() {
    // Anything that runs from inside the installation (the product, its
    // assistant in the version folder, a helper deeper down) holds its program
    // file and folder open; the user expects all of it gone.
    const DWORD self = GetCurrentProcessId();
    for (const quor::ProcessEntry& process : quor::listProcesses()) {
        if (process.id == self)
            continue;
        std::wstring image = quor::processImagePath(process.id);
        if (image.size() <= m_path.size() ||
            CompareStringOrdinal(image.c_str(), static_cast<int>(m_path.size()), m_path.c_str(),
                                 static_cast<int>(m_path.size()), TRUE) != CSTR_EQUAL)
            continue;
        quor::ProcessHandle handle(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, process.id));
        if (!handle)
            continue;
        if (WaitForSingleObject(handle.get(), 500) != WAIT_OBJECT_0) {
            quor::logMessage(L"QuorFileCleaner::_endInstallProcesses, terminate %s (%lu).", image.c_str(),
                             process.id);
            TerminateProcess(handle.get(), 0);
            // Its files can only be deleted once it has really gone.
            WaitForSingleObject(handle.get(), 5000);
        }
    }
}

void QuorFileCleaner::_deleteEntry(const std::wstring& full, unsigned long attributes) {
    quor::DirectoryEntryAction action = quor::directoryEntryAction(attributes);
    if (action != quor::DirectoryEntryAction::RemoveFile) {
        // A junction or directory link is removed itself; what it points to lies
        // outside the installation and is never entered.
        if (action == quor::DirectoryEntryAction::EmptyAndRemove)
            _deleteDirectory(full);
        RemoveDirectoryW(full.c_str());
        return;
    }
    if (DeleteFileW(full.c_str()))
        quor::logMessage(L"delete file %s success", full.c_str());
    else
        quor::logMessage(L"delete file %s fail, last error is %d", full.c_str(),
                         static_cast<int>(GetLastError()));
    _progressStep(full);
}

void QuorFileCleaner::_deleteDirectory(const std::wstring& directory) {
    if (directory.empty()) {
        quor::logMessage(L"QuorFileCleaner::_deleteDirectory, directory is empty.");
        return;
    }
    WIN32_FIND_DATAW data;
    quor::FindHandle find(FindFirstFileW((directory + L"\\*.*").c_str(), &data));
    if (!find)
        return;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        _deleteEntry(directory + L"\\" + name, data.dwFileAttributes);
    } while (FindNextFileW(find.get(), &data));
}

bool QuorFileCleaner::isProductTopLevelName(const std::wstring& name, bool isDirectory,
                                            const std::vector<std::wstring>& recorded) {
    auto same = [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                    static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
    };
    // A file in use was moved aside to its name + ".old" by the installer.
    auto owned = [&](const std::wstring& candidate) {
        return same(name, candidate) || same(name, candidate + L".old");
    };
    for (const std::wstring& known : recorded)
        if (owned(known))
            return true;
    namespace product = quor::product;
    for (const wchar_t* own : {product::kUninstallExe, product::kProductExe, product::kLauncherXml,
                               product::kUpdateWizardExe, product::kLauncherExe})
        if (owned(own))
            return true;
    if (isDirectory)
        return isVersionFolderName(name);
    // What an installation that ended half-way may have left of an entry it wrote in pieces.
    if (name.size() > 10 && same(name.substr(0, 5), L"~quor") && same(name.substr(name.size() - 5), L".part"))
        return std::all_of(name.begin() + 5, name.end() - 5,
                           [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    return false;
}

bool QuorFileCleaner::isVersionFolderName(const std::wstring& name) {
    int groups = 0;
    size_t digits = 0;
    for (wchar_t c : name) {
        if (c >= L'0' && c <= L'9') {
            ++digits;
        } else if (c == L'.' && digits > 0) {
            ++groups;
            digits = 0;
        } else {
            return false;
        }
    }
    return digits > 0 && groups == 3;
}

unsigned int QuorFileCleaner::_deleteInstallation() {
    std::vector<std::wstring> recorded;
    const std::wstring dataDir = quor::setupDataDir(m_path);
    if (!quor::readInstallRecord(dataDir, &recorded)) {
        // Installed before the installer kept its names: all of it goes, as it always did.
        quor::logMessage(L"QuorFileCleaner::execute, no record of the installed names, the whole directory "
                         L"is deleted.");
        _deleteDirectory(m_path);
        return 0;
    }
    unsigned int kept = 0;
    WIN32_FIND_DATAW data;
    quor::FindHandle find(FindFirstFileW((m_path + L"\\*.*").c_str(), &data));
    if (!find)
        return 0;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const bool isDirectory = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        if (isProductTopLevelName(name, isDirectory, recorded)) {
            _deleteEntry(m_path + L"\\" + name, data.dwFileAttributes);
        } else {
            // Neither the installation nor the product wrote it: someone's own file.
            quor::logMessage(L"QuorFileCleaner::execute, keep %s: the installation did not write it.",
                             (m_path + name).c_str());
            ++kept;
        }
    } while (FindNextFileW(find.get(), &data));
    return kept;
}

void QuorFileCleaner::execute() {
    quor::logMessage(L"QuorFileCleaner::execute begin.");
    m_refusal = CleanRefusal::None;
    wchar_t self[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring ownFolder(self, n < MAX_PATH ? n : 0);
    size_t cut = ownFolder.find_last_of(L'\\');
    if (cut != std::wstring::npos)
        SetCurrentDirectoryW(ownFolder.substr(0, cut).c_str());

    if (m_path.empty()) {
        // Still reported: the progress window waits for the end to let the user close it.
        quor::logMessage(L"Exception case.");
        m_refusal = CleanRefusal::NoPath;
        if (m_listener)
            m_listener->onCleanFinish();
        return;
    }
    std::wstring installation;
    InstallationCheck check = checkProductInstallation(m_path, &installation);
    if (check != InstallationCheck::Installation) {
        // Run from a copy in a folder of someone's own files, or pointed at a wrong
        // directory: nothing there is the product's to delete.
        quor::logMessage(L"QuorFileCleaner::execute, %s %s, nothing is deleted.", m_path.c_str(),
                         describeInstallationCheck(check));
        m_refusal = CleanRefusal::NotAnInstallation;
        if (m_listener)
            m_listener->onCleanFinish();
        return;
    }
    // From here on the installation is named as the check found it, so that
    // ".." or short names in the given path cannot lead elsewhere.
    m_path = installation + L"\\";
    // Held until the deletion, and the removal of the registry entries and
    // shortcuts that follows it, are done: an installer started meanwhile
    // refuses, and one that runs already makes this run refuse.
    quor::InstallationLock lock;
    if (!lock.acquire()) {
        quor::logMessage(L"QuorFileCleaner::execute, an installer is changing %s, nothing is deleted.",
                         m_path.c_str());
        m_refusal = CleanRefusal::InstallerRunning;
        if (m_listener)
            m_listener->onCleanFinish();
        return;
    }
    _progressStep(m_path + L"UnInstall.exe");
    _startInstallstat();
    _startQuorRun();
    _endInstallProcesses();
    quor::logMessage(L"Begin delete files, directory is %s", m_path.c_str());
    unsigned int kept = 0;
    {
        // A record a file: written in batches, not one write each.
        quor::LogBatch batch;
        kept = _deleteInstallation();
    }
    quor::logMessage(L"End delete files.");
    if (kept > 0)
        quor::logMessage(
            L"QuorFileCleaner::execute, %s stays: it holds %u names the installation did not write.",
            m_path.c_str(), kept);
    else if (!RemoveDirectoryW(m_path.c_str()))
        quor::logMessage(L"RemoveDirectory %s fail, last error is %d", m_path.c_str(),
                         static_cast<int>(GetLastError()));
    if (m_listener)
        m_listener->onCleanFinish();
}
