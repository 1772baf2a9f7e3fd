#pragma once

#include <string>
#include <vector>

// The uninstaller's run modes.
enum UninstallMode : int {
    kUninstallInteractive = 0, // from the install directory, with the prompt window
    kUninstallSilent = 1,      // "-silence": copy and relaunch without windows
    kUninstallDelete = 2,      // "-delete" with an existing "-path": deletion run with the progress window
    kUninstallSilentDelete = 3 // "-silencedelete" with an existing "-path": deletion run without windows
};

struct UninstallRun {
    int mode = kUninstallInteractive;
    std::wstring path; // the "-path" value of modes 2 and 3
};

// Switches match exactly; "-silence" wins; a deletion switch counts only with a
// "-path" value that names something that exists.
UninstallRun chooseUninstallRun(const std::vector<std::wstring>& tokens);

// The command line the uninstaller gives the copy of itself that it relaunches
// outside the install directory: "-delete" ("-silencedelete" when `silent`),
// "-path" and the install path in double quotes, without its trailing backslash.
// chooseUninstallRun reads it back as mode 2 (3) with that path.
std::wstring relaunchParameters(bool silent, const std::wstring& installPath);
