#pragma once

#include <string>
#include <vector>

namespace quor {

// The current user's roaming application-data folder, without a trailing
// backslash; empty when the shell cannot tell.
std::wstring roamingAppDataFolder();

// The folders of the system and of the current user that no program's
// installation can be: the Windows and system folders, the program-files and
// program-data folders, the profiles folder and the user's profile and shell
// folders (desktop, documents, application data and the like), by their
// known-folder paths, full and without a trailing backslash. Folders the
// system cannot name are left out.
std::vector<std::wstring> systemAndUserFolders();

// Creates `directory` and every missing parent. True when it exists afterwards.
bool createDirectoryTree(const std::wstring& directory);

} // namespace quor
