#pragma once

#include "base/KnownFolders.h"

#include "tests/support/Files.h"

#include <string>

// The logs the two programs write in the user's product data folder.
inline std::wstring setupLogPath() {
    return quor::roamingAppDataFolder() + L"\\belvane\\quor\\setup\\setupV2.log";
}

inline std::wstring uninstallLogPath() {
    return quor::roamingAppDataFolder() + L"\\belvane\\quor\\setup\\unistV2.log";
}

// A log's records as text (the logs are UTF-16LE).
inline std::wstring logFileText(const std::wstring& path) {
    return utf16Text(readFileBytes(path));
}
