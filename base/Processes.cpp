/*
 * Finds a top-level window by its owning process and class name, reports whether the operating
 * system is 64-bit, and starts a program. findProcessWindow passes a WindowSearch block to
 * matchWindow through the LPARAM of EnumWindows, and matchWindow fills in `found` at the first
 * match. runProcess builds the command line and refuses one over kCommandLineCapacity. It then
 * hands the new thread and process handles to KernelHandle objects, after an optional wait for the
 * process to end.
 */
#include "base/Processes.h"
#include "base/Handles.h"

#include "base/LogFile.h"

namespace quor {

namespace {

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    HWND found;
};

// Returning TRUE lets EnumWindows go on to the next top-level window, and FALSE stops it, so only
// the first window matching both process id and class name is kept.
BOOL CALLBACK matchWindow(HWND window, LPARAM argument) {
    auto* search = reinterpret_cast<WindowSearch*>(argument);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId)
        return TRUE;
    // The array is zeroed and has one slot more than the count passed, so the name stays
    // terminated.
    wchar_t name[261] = {};
    GetClassNameW(window, name, 260);
    if (lstrcmpiW(name, search->className) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The check in runProcess lets a command line of 1022 code units through and refuses one of 1023.
constexpr size_t kCommandLineCapacity = 1023; // terminator included

} // namespace

HWND findProcessWindow(DWORD processId, const wchar_t* className) {
    if (!className)
        return nullptr;
    // `found` starts null, so the result is nullptr when no window matches.
    WindowSearch search = {processId, className, nullptr};
    EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int nativeSystemBits() {
    SYSTEM_INFO info = {};
    using NativeInfo = void(WINAPI*)(LPSYSTEM_INFO);
    // Inside a 32-bit process on 64-bit Windows, GetSystemInfo reports the emulated x86
    // architecture, so GetNativeSystemInfo is used whenever kernel32 exports it.
    HMODULE kernel = GetModuleHandleW(L"kernel32");
    auto native = kernel ? reinterpret_cast<NativeInfo>(
                               reinterpret_cast<void*>(GetProcAddress(kernel, "GetNativeSystemInfo")))
                         : nullptr;
    if (native)
        native(&info);
    else
        GetSystemInfo(&info);
    WORD architecture = info.wProcessorArchitecture;
    return architecture == PROCESSOR_ARCHITECTURE_AMD64 || architecture == PROCESSOR_ARCHITECTURE_IA64 ? 64
                                                                                                       : 32;
}

bool runProcess(const std::wstring& program, const wchar_t* parameters, const wchar_t* workingDirectory,
                bool wait) {
    std::wstring commandLine;
    // The parameters become one quoted argument: program C:\a b\x.exe with parameters /s gives
    // "C:\a b\x.exe" "/s".
    if (parameters && *parameters)
        commandLine = L"\"" + program + L"\" \"" + parameters + L"\"";
    else
        commandLine = program;
    if (commandLine.size() + 1 > kCommandLineCapacity) {
        // Cutting it would start the program with different arguments.
        logMessage(L"runProcess, command line of %s is too long.", program.c_str());
        return false;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // A null or empty directory becomes nullptr, so the child gets the caller's current directory.
    const wchar_t* directory = workingDirectory && *workingDirectory ? workingDirectory : nullptr;
    // CreateProcessW may write into the command line buffer, so it gets the string's writable
    // storage rather than c_str().
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, directory, &startup,
                        &info)) {
        logMessage(L"runProcess, cannot start %s, error %d.", commandLine.c_str(),
                   static_cast<int>(GetLastError()));
        return false;
    }
    // With wait false this returns once the process has started, not when it ends.
    KernelHandle thread(info.hThread), process(info.hProcess);
    if (wait)
        WaitForSingleObject(process.get(), INFINITE);
    return true;
}

} // namespace quor
