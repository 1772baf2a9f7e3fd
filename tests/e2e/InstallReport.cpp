// Prints what an installation left behind, for scripts/demo: the files under the
// install directory, the product's registry values, the shortcuts with their
// targets (read through the shell link object) and the product journal.
//   install_report.exe [--setup QUORSETUP_EXE] INSTALL_DIR
// With --setup it first runs "QUORSETUP_EXE -silence INSTALL_DIR", prints its
// exit code and gives the tools it started a moment to write their lines.
#include "base/KnownFolders.h"
#include "base/ProductRegistry.h"

#include "tests/support/Files.h"
#include "tests/support/Registry.h"
#include "tests/support/ShellLink.h"

#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The first conversion call only measures the length. A failed conversion gives size 0 and prints
// an empty line. The bytes are written with fwrite so UTF-8 reaches stdout whatever the C runtime
// locale is.
void print(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string bytes(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                            nullptr, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fputc('\n', stdout);
}

// directory must end with a backslash. prefix builds the path relative to the root being listed. A
// folder that cannot be opened prints nothing.
void listFiles(const std::wstring& directory, const std::wstring& prefix) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((directory + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            listFiles(directory + name + L"\\", prefix + name + L"\\");
        } else {
            // For example, high 1 and low 5 give 4294967301 bytes.
            unsigned long long size =
                (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            print(L"  " + prefix + name + L"  (" + std::to_wstring(size) + L" bytes)");
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

void printValues(const std::wstring& key, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
        RegistryValue v = readRegistryValue(HKEY_CURRENT_USER, key, name);
        // Only a REG_DWORD of exactly four bytes is printed as a number. Any other value that is
        // found is printed as text labelled REG_SZ together with its byte count.
        if (v.found && v.type == REG_DWORD && v.bytes.size() == sizeof(DWORD)) {
            DWORD number = 0;
            memcpy(&number, v.bytes.data(), sizeof number);
            print(L"  HKCU\\" + key + L"  " + name + L" = " + std::to_wstring(number) + L"  (REG_DWORD)");
        } else if (v.found)
            print(L"  HKCU\\" + key + L"  " + name + L" = \"" + v.text() + L"\"  (REG_SZ, " +
                  std::to_wstring(v.bytes.size()) + L" bytes)");
        else
            print(L"  HKCU\\" + key + L"  " + name + L" : (not set)");
    }
}

void printLinks(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    // Only .lnk files lying directly in the folder are read. The icon part is left out when the
    // link has none.
    HANDLE find = FindFirstFileW((folder + L"\\*.lnk").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        ShellLinkInfo info = readShellLink(folder + L"\\" + data.cFileName);
        print(L"  " + folder + L"\\" + data.cFileName);
        print(L"      target: " + info.target + L"   working directory: " + info.workingDir +
              (info.icon.empty() ? L"" : L"   icon: " + info.icon));
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

std::wstring folder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

int runSilentSetup(const std::wstring& setup, const std::wstring& dir) {
    // The program is passed as the application name and also quoted as the first token, so its own
    // argv[0] is the setup path.
    std::wstring commandLine = L"\"" + setup + L"\" -silence \"" + dir + L"\"";
    print(L"Running: " + commandLine);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(setup.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        print(L"cannot start the installer");
        return 1;
    }
    WaitForSingleObject(pi.hProcess, 180000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    print(L"QuorSetup.exe exit code: " + std::to_wstring(static_cast<int>(code)));
    // The tools run on their own; wait until the journal has been quiet for a while.
    std::wstring journal = quor::roamingAppDataFolder() + L"\\belvane\\quor\\product-journal.txt";
    size_t last = 0;
    // The journal is polled every 200 ms. Ten unchanged non-zero sizes in a row, about 2 s of
    // quiet, end the wait, and 100 polls, about 20 s, cap it. An empty or missing journal never
    // counts as quiet, so it waits the full cap.
    for (int quiet = 0, i = 0; quiet < 10 && i < 100; ++i) {
        Sleep(200);
        size_t now = readFileBytes(journal).size();
        quiet = now == last && now > 0 ? quiet + 1 : 0;
        last = now;
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int first = 1;
    std::wstring setup;
    // --setup takes two arguments, so INSTALL_DIR is argv[3] with it and argv[1] without it. The
    // setup's own exit code is printed but does not change this program's result.
    if (argc > 2 && std::wstring(argv[1]) == L"--setup") {
        setup = argv[2];
        first = 3;
    }
    // The usage error returns 2, and an installer that cannot be started returns 1.
    if (argc <= first) {
        print(L"usage: install_report [--setup QUORSETUP_EXE] INSTALL_DIR");
        return 2;
    }
    std::wstring dir = argv[first];
    if (!setup.empty() && runSilentSetup(setup, dir) != 0)
        return 1;
    // listFiles appends names directly, so the directory needs a trailing backslash.
    if (dir.back() != L'\\')
        dir += L'\\';
    namespace product = quor::product;

    print(L"Files under " + dir + L":");
    listFiles(dir, L"");

    print(L"Registry values:");
    printValues(product::kProductKey, {product::kInstallDirValue, product::kRootPathValue});
    printValues(product::kRunKey, {product::kAssistantRunValue, product::kProductRunValue});
    printValues(std::wstring(product::kUninstallRoot) + L"\\" + product::kUninstallEntry,
                {L"UninstallString", L"DisplayName", L"Publisher", L"URLInfoAbout", L"DisplayVersion",
                 L"InstallLocation", L"DisplayIcon", L"EstimatedSize", L"NoModify", L"NoRepair",
                 L"QuietUninstallString"});

    print(L"Shortcuts:");
    printLinks(folder(CSIDL_DESKTOPDIRECTORY));
    // The Belvane program group under the Start menu's Programs folder.
    printLinks(folder(CSIDL_PROGRAMS) + L"\\Belvane");
    printLinks(folder(CSIDL_STARTMENU));

    print(L"Tools run (product journal, in the order written):");
    std::string journal =
        readFileBytes(quor::roamingAppDataFolder() + L"\\belvane\\quor\\product-journal.txt");
    if (journal.empty())
        print(L"  (none)");
    // The journal is echoed byte for byte with a two-space indent. A trailing CR is dropped, so
    // CRLF and LF lines print alike. A last line without a newline is still printed.
    size_t at = 0;
    while (at < journal.size()) {
        size_t end = journal.find('\n', at);
        std::string line = journal.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? journal.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        fputs("  ", stdout);
        fputs(line.c_str(), stdout);
        fputc('\n', stdout);
    }
    return 0;
}
