// What the uninstaller's GUI tests cannot see from Linux, one command a run,
// one "name value" line per fact (UTF-8, flushed at once):
//   entries DIR     the installation's registry entries and shortcuts (1 present, 0 gone),
//                   its data directory, and whether a process runs from DIR
//   close-product   closes the product's windows as the user would (WM_CLOSE)
//   iconic PID      whether that process's visible top-level windows are minimised
//   restore PID     restores them (the system's Restore command, as a taskbar click gives)
#include "base/ProductInfo.h"
#include "base/ProductPaths.h"
#include "tests/support/Process.h"
#include "tests/support/ProductEntries.h"

#include <windows.h>

#include <string>

namespace {

void say(const std::wstring& line) {
    std::wstring text = line + L"\n";
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string bytes(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], n, nullptr,
                            nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

const wchar_t* flag(bool on) {
    return on ? L"1" : L"0";
}

void entries(std::wstring install) {
    namespace product = quor::product;
    if (install.back() != L'\\')
        install += L'\\';
    say(std::wstring(L"product-key ") + flag(userKeyExists(product::kProductKey)));
    say(std::wstring(L"uninstall-key ") + flag(userKeyExists(productUninstallKey().c_str())));
    say(std::wstring(L"assistant-run-value ") +
        flag(userValueExists(product::kRunKey, product::kAssistantRunValue)));
    for (const std::wstring& link : productInstallerLinks())
        say(std::wstring(L"link ") + flag(GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) +
            L" " + link);
    say(std::wstring(L"maker-folder ") +
        flag(GetFileAttributesW(productMakerFolder().c_str()) != INVALID_FILE_ATTRIBUTES));
    say(L"data-dir " + quor::setupDataDir(install));
    say(std::wstring(L"running ") + flag(!waitForProcessesUnder(install, 0)));
}

BOOL CALLBACK closeProductWindow(HWND window, LPARAM count) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    if (std::wstring(name) == quor::product::kMainWindowClass && PostMessageW(window, WM_CLOSE, 0, 0))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

struct ProcessWindows {
    DWORD processId;
    bool restore;
    int visible = 0, iconic = 0;
};

BOOL CALLBACK visitProcessWindow(HWND window, LPARAM context) {
    auto* windows = reinterpret_cast<ProcessWindows*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != windows->processId || !IsWindowVisible(window))
        return TRUE;
    ++windows->visible;
    if (IsIconic(window)) {
        ++windows->iconic;
        if (windows->restore)
            PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"entries" && argc > 2) {
        entries(argv[2]);
        return 0;
    }
    if (command == L"close-product") {
        int count = 0;
        EnumWindows(closeProductWindow, reinterpret_cast<LPARAM>(&count));
        say(L"closed " + std::to_wstring(count));
        return 0;
    }
    if ((command == L"iconic" || command == L"restore") && argc > 2) {
        ProcessWindows windows{static_cast<DWORD>(_wtoi(argv[2])), command == L"restore"};
        EnumWindows(visitProcessWindow, reinterpret_cast<LPARAM>(&windows));
        say(L"visible " + std::to_wstring(windows.visible) + L" iconic " + std::to_wstring(windows.iconic));
        return 0;
    }
    say(L"usage: uninstall_gui_helper entries DIR | close-product | iconic PID | restore PID");
    return 2;
}
