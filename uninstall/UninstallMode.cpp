/*
 * Reads the uninstaller's command-line tokens into a run mode and path. It also builds the command
 * line that reads back as a deletion run.
 */
#include "uninstall/UninstallMode.h"

#include "base/CommandLine.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>

namespace {

bool hasToken(const std::vector<std::wstring>& tokens, const wchar_t* name) {
    return std::find(tokens.begin(), tokens.end(), name) != tokens.end();
}

} // namespace

UninstallRun chooseUninstallRun(const std::vector<std::wstring>& tokens) {
    UninstallRun run;
    if (hasToken(tokens, L"-silence")) {
        run.mode = kUninstallSilent;
        return run;
    }
    // The path is read before the deletion switch is checked. A missing or nonexistent path keeps
    // the run interactive.
    std::wstring path = quor::tokenAfter(tokens, L"-path", nullptr);
    bool pathExists = !path.empty() && PathFileExistsW(path.c_str());
    if (pathExists && hasToken(tokens, L"-delete"))
        run.mode = kUninstallDelete;
    else if (pathExists && hasToken(tokens, L"-silencedelete"))
        run.mode = kUninstallSilentDelete;
    // Only deletion modes keep the path. Example: "-delete -path X" where X does not exist gives
    // an interactive run with an empty path.
    if (run.mode != kUninstallInteractive)
        run.path = path;
    return run;
}

std::wstring relaunchParameters(bool silent, const std::wstring& installPath) {
    std::wstring dir = installPath;
    if (!dir.empty() && dir.back() == L'\\')
        dir.pop_back();
    return std::wstring(silent ? L"-silencedelete" : L"-delete") + L" -path \"" + dir + L"\"";
}
