/*
 * Asks the shell and the system for folder paths: the roaming application-data folder, a fixed
 * list of system and user folders, and the creation of a directory with its parents.
 * systemAndUserFolders passes each known folder's path through addFolder, which trims and keeps
 * it. It then adds the Windows and system folders from the older calls and the native
 * program-files folder from the environment, so the same folder can appear more than once.
 */
#include "base/KnownFolders.h"

#include <shlobj.h>
#include <windows.h>

namespace quor {

std::wstring roamingAppDataFolder() {
    // SHGetFolderPathW writes into a caller's buffer of MAX_PATH characters.
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::wstring();
    return path;
}

namespace {

const KNOWNFOLDERID* const kSystemAndUserFolders[] = {
    &FOLDERID_Windows,
    &FOLDERID_System,
    &FOLDERID_SystemX86,
    &FOLDERID_Fonts,
    &FOLDERID_ProgramFiles,
    &FOLDERID_ProgramFilesX86,
    &FOLDERID_ProgramFilesX64,
    &FOLDERID_ProgramFilesCommon,
    &FOLDERID_ProgramFilesCommonX86,
    &FOLDERID_ProgramFilesCommonX64,
    &FOLDERID_ProgramData,
    &FOLDERID_UserProfiles,
    &FOLDERID_Public,
    &FOLDERID_PublicDesktop,
    &FOLDERID_PublicDocuments,
    &FOLDERID_CommonStartMenu,
    &FOLDERID_CommonPrograms,
    &FOLDERID_CommonStartup,
    &FOLDERID_Profile,
    &FOLDERID_Desktop,
    &FOLDERID_Documents,
    &FOLDERID_Downloads,
    &FOLDERID_Music,
    &FOLDERID_Pictures,
    &FOLDERID_Videos,
    &FOLDERID_RoamingAppData,
    &FOLDERID_LocalAppData,
    &FOLDERID_LocalAppDataLow,
    &FOLDERID_Favorites,
    &FOLDERID_StartMenu,
    &FOLDERID_Programs,
    &FOLDERID_Startup,
    &FOLDERID_SendTo,
    &FOLDERID_Templates,
    &FOLDERID_Recent,
    &FOLDERID_Links,
    &FOLDERID_SavedGames,
    &FOLDERID_Contacts,

};

void addFolder(std::vector<std::wstring>& folders, std::wstring path) {
    // Trailing backslashes are trimmed down to 3 characters, so "C:\" keeps its root separator
    // while other paths lose theirs.
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    if (!path.empty())
        folders.push_back(path);
}

} // namespace

std::vector<std::wstring> systemAndUserFolders() {
    std::vector<std::wstring> folders;
    for (const KNOWNFOLDERID* id : kSystemAndUserFolders) {
        PWSTR path = nullptr;
        // With KF_FLAG_DONT_VERIFY the path is given even where the folder does not exist on disk.
        if (SUCCEEDED(SHGetKnownFolderPath(*id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path)
            addFolder(folders, path);
        // Called on failure as well; CoTaskMemFree accepts null.
        CoTaskMemFree(path);
    }
    wchar_t path[MAX_PATH] = {};
    UINT n = GetWindowsDirectoryW(path, MAX_PATH);
    // Zero means failure, and a result of MAX_PATH or more is the size needed, which means nothing
    // was written.
    if (n > 0 && n < MAX_PATH)
        addFolder(folders, path);
    n = GetSystemDirectoryW(path, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        addFolder(folders, path);
    // A 32-bit program is not told the native program-files folder by the shell.
    DWORD length = GetEnvironmentVariableW(L"ProgramW6432", path, MAX_PATH);
    // Zero when the variable is not set; a value too large for the buffer returns the size needed
    // and is skipped.
    if (length > 0 && length < MAX_PATH)
        addFolder(folders, path);
    return folders;
}

bool createDirectoryTree(const std::wstring& directory) {
    if (directory.empty())
        return false;
    int rc = SHCreateDirectoryExW(nullptr, directory.c_str(), nullptr);
    // An existing entry counts when its attributes carry the directory bit, so a file of that name
    // gives false.
    if (rc == ERROR_SUCCESS || rc == ERROR_ALREADY_EXISTS || rc == ERROR_FILE_EXISTS)
        return GetFileAttributesW(directory.c_str()) & FILE_ATTRIBUTE_DIRECTORY;
    return false;
}

} // namespace quor
