#pragma once

// Runs the uninstaller in a mode that shows a window, as a user who closes that
// window: the prompt as soon as it shows, the progress window once the deletion
// has reached its end (its log says so). The close is the system's Close
// command, which either window obeys.
#include "tests/support/Files.h"
#include "tests/support/Process.h"

#include <windows.h>

#include <string>

enum class CloseWhen { Shown, CleanFinished };

namespace uninstaller_run_detail {

inline const wchar_t* kFinishLine = L"Clean finish, stop timer.";
// A deletion run that refused ends with its prompt instead of the finished state.
inline const wchar_t* kRefusalLine = L"QuorMainWindow::showRefusal, nothing was uninstalled";

inline size_t countIn(const std::wstring& text, const std::wstring& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The ends of deletion runs the log holds: finished or refused.
inline size_t endsIn(const std::wstring& log) {
    return countIn(log, kFinishLine) + countIn(log, kRefusalLine);
}

struct Windows {
    DWORD processId;
    int visible = 0;
    bool close = false;
};

inline BOOL CALLBACK visit(HWND window, LPARAM context) {
    auto* windows = reinterpret_cast<Windows*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != windows->processId || !IsWindowVisible(window))
        return TRUE;
    ++windows->visible;
    if (windows->close)
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
}

} // namespace uninstaller_run_detail

// `commandLine` is the whole command line (the program's name included when wanted).
inline ProcessResult runUninstallerClosingItsWindow(const std::wstring& program, std::wstring commandLine,
                                                    CloseWhen when, const std::wstring& logPath,
                                                    const wchar_t* workingDirectory = nullptr,
                                                    DWORD timeoutMs = 60000) {
    using namespace uninstaller_run_detail;
    ProcessResult result;
    size_t finishesBefore = endsIn(utf16Text(readFileBytes(logPath)));
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory, &si, &pi))
        return result;
    result.started = true;
    bool closed = false;
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) {
            result.ended = true;
            GetExitCodeProcess(pi.hProcess, &result.exitCode);
            break;
        }
        if (closed)
            continue;
        if (when == CloseWhen::CleanFinished && endsIn(utf16Text(readFileBytes(logPath))) <= finishesBefore)
            continue;
        Windows windows{pi.dwProcessId};
        EnumWindows(visit, reinterpret_cast<LPARAM>(&windows));
        if (windows.visible == 0)
            continue;
        windows.close = true;
        EnumWindows(visit, reinterpret_cast<LPARAM>(&windows));
        closed = true;
    }
    if (!result.ended)
        TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return result;
}

// The same with the raw argument text after the quoted program name.
inline ProcessResult runUninstallerWithArgumentsClosingItsWindow(const std::wstring& program,
                                                                 const std::wstring& arguments,
                                                                 CloseWhen when, const std::wstring& logPath,
                                                                 const wchar_t* workingDirectory = nullptr,
                                                                 DWORD timeoutMs = 60000) {
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    return runUninstallerClosingItsWindow(program, commandLine, when, logPath, workingDirectory, timeoutMs);
}
