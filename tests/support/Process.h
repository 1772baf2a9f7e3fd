#pragma once

#include <tlhelp32.h>
#include <windows.h>

#include <string>

// Paths of the programs under test: the build's bin folder beside the tests folder,
// or the folder QUOR_TEST_BIN_DIR names (the release tests point it at the 32-bit
// build's bin folder; its tests folder then lies beside that one).
inline std::wstring testBinDirectory() {
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"QUOR_TEST_BIN_DIR", path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        std::wstring dir = path;
        return dir.back() == L'\\' ? dir : dir + L"\\";
    }
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self = path;
    std::wstring testsDir = self.substr(0, self.find_last_of(L'\\'));
    return testsDir.substr(0, testsDir.find_last_of(L'\\')) + L"\\bin\\";
}

struct ProcessResult {
    bool started = false;
    bool ended = false;
    DWORD exitCode = 0;
    int code() const { return static_cast<int>(exitCode); }
};

// Starts `program` with `commandLine` as its whole command line; false when it does not start.
inline bool startProcess(const std::wstring& program, std::wstring commandLine,
                         const wchar_t* workingDirectory, PROCESS_INFORMATION& pi) {
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    pi = {};
    return CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          workingDirectory, &si, &pi);
}

// The result of a started process once it ended, or ended by force (99) when it has
// not ended within `timeoutMs`; the handles are closed.
inline ProcessResult finishProcess(PROCESS_INFORMATION& pi, DWORD timeoutMs) {
    ProcessResult result;
    result.started = true;
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        result.ended = true;
        GetExitCodeProcess(pi.hProcess, &result.exitCode);
    } else {
        TerminateProcess(pi.hProcess, 99);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return result;
}

inline std::wstring commandLineOf(const std::wstring& program, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    return commandLine;
}

// Runs `program` with the raw argument text and waits at most `timeoutMs`.
inline ProcessResult runProgram(const std::wstring& program, const std::wstring& arguments,
                                DWORD timeoutMs = 60000, const wchar_t* workingDirectory = nullptr) {
    PROCESS_INFORMATION pi;
    if (!startProcess(program, commandLineOf(program, arguments), workingDirectory, pi))
        return {};
    return finishProcess(pi, timeoutMs);
}

// Like runProgram, for a program that may show windows: while it runs, every
// visible top-level window of its process is asked to close (WM_CLOSE), as a
// user closing them would; a program that shows none runs as with runProgram.
// A silent installation by `setup` into `directory`, as an administrator runs it.
inline ProcessResult installSilently(const std::wstring& setup, const std::wstring& directory) {
    return runProgram(setup, L"-silence \"" + directory + L"\"", 120000);
}

inline ProcessResult runProgramClosingWindows(const std::wstring& program, const std::wstring& arguments,
                                              DWORD timeoutMs = 60000,
                                              const wchar_t* workingDirectory = nullptr) {
    PROCESS_INFORMATION pi;
    if (!startProcess(program, commandLineOf(program, arguments), workingDirectory, pi))
        return {};
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (WaitForSingleObject(pi.hProcess, 100) != WAIT_OBJECT_0) {
        if (GetTickCount64() >= deadline)
            break;
        EnumWindows(
            [](HWND window, LPARAM processId) -> BOOL {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == static_cast<DWORD>(processId) && IsWindowVisible(window))
                    PostMessageW(window, WM_CLOSE, 0, 0);
                return TRUE;
            },
            static_cast<LPARAM>(pi.dwProcessId));
    }
    return finishProcess(pi, 0);
}

// Calls `visit(process, image)` for every process whose program image can be
// read, with a handle opened for `access` (closed afterwards), until it returns false.
template <typename Visit> void forEachProcessImage(DWORD access, Visit visit) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    bool more = Process32FirstW(snapshot, &entry);
    for (; more; more = Process32NextW(snapshot, &entry)) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | access, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        wchar_t image[MAX_PATH * 2] = {};
        DWORD size = MAX_PATH * 2;
        bool goOn = !QueryFullProcessImageNameW(process, 0, image, &size) ||
                    visit(process, std::wstring(image, size));
        CloseHandle(process);
        if (!goOn)
            break;
    }
    CloseHandle(snapshot);
}

// True when `image` lies below `directory` (ignoring case).
inline bool isImageUnder(const std::wstring& image, const std::wstring& directory) {
    return image.size() > directory.size() &&
           CompareStringOrdinal(image.c_str(), static_cast<int>(directory.size()), directory.c_str(),
                                static_cast<int>(directory.size()), TRUE) == CSTR_EQUAL;
}

// Ends every process whose program lies below `directory` (ignoring case): an
// installation leaves its assistant running, which holds its files.
inline void endProcessesUnder(const std::wstring& directory) {
    forEachProcessImage(PROCESS_TERMINATE | SYNCHRONIZE, [&](HANDLE process, const std::wstring& image) {
        if (isImageUnder(image, directory)) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
        }
        return true;
    });
}

// Waits until no process runs a program from below `directory` (ignoring
// case), at most `timeoutMs`. True when none is left.
inline bool waitForProcessesUnder(const std::wstring& directory, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        bool found = false;
        forEachProcessImage(SYNCHRONIZE, [&](HANDLE process, const std::wstring& image) {
            if (!isImageUnder(image, directory))
                return true;
            found = true;
            DWORD waited = GetTickCount() - start;
            WaitForSingleObject(process, waited < timeoutMs ? timeoutMs - waited : 0);
            return false;
        });
        if (!found)
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return false;
    }
}

// Starts `program` with `commandLine` as its whole command line, without the
// program's name in front (as the uninstaller starts its copy and the
// product's tools), and waits at most `timeoutMs`.
inline ProcessResult runWithCommandLine(const std::wstring& program, std::wstring commandLine,
                                        DWORD timeoutMs = 60000) {
    PROCESS_INFORMATION pi;
    if (!startProcess(program, commandLine, nullptr, pi))
        return {};
    return finishProcess(pi, timeoutMs);
}
