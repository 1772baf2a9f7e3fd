/*
 * Resolves the current user's shortcut folders: four through shell folder identifiers, and the
 * quick-launch folder by expanding %APPDATA%.
 */
#include "setup/integration/QuorShellFolders.h"

#include "base/LogFile.h"

#include <shlobj.h>
#include <windows.h>

std::wstring QuorShellFolders::specialFolder(int csidl) {
    PIDLIST_ABSOLUTE list = nullptr;
    // A null list returned with a success code is also treated as failure.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) {
        quor::logMessage(L"QuorSetupCore::_createShortcut, SHGetSpecialFolderLocation fail.");
        return std::wstring();
    }
    wchar_t path[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListW(list, path);
    // The identifier list is freed before the result is checked, so it is released on both paths.
    CoTaskMemFree(list);
    if (!ok) {
        quor::logMessage(L"QuorSetupCore::_createShortcut, SHGetPathFromIDList fail.");
        return std::wstring();
    }
    return path;
}

QuorShellFolders QuorShellFolders::fromShell() {
    QuorShellFolders folders;
    folders.desktop = specialFolder(CSIDL_DESKTOPDIRECTORY);
    folders.programs = specialFolder(CSIDL_PROGRAMS);
    folders.startMenu = specialFolder(CSIDL_STARTMENU);
    folders.favorites = specialFolder(CSIDL_FAVORITES);
    wchar_t quickLaunch[MAX_PATH] = {};
    // The return value counts the terminator; a value above MAX_PATH means the buffer was too
    // small, and the folder then stays empty.
    DWORD n = ExpandEnvironmentStringsW(L"%APPDATA%\\Microsoft\\Internet Explorer\\Quick Launch", quickLaunch,
                                        MAX_PATH);
    // An unexpanded variable means there is no application-data folder to look in.
    if (n > 0 && n <= MAX_PATH && quickLaunch[0] != L'%')
        folders.quickLaunch = quickLaunch;
    return folders;
}
