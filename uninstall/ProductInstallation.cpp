/*
 * Decides whether a directory may be deleted as an installation of the product, and gives a phrase
 * for each verdict. checkProductInstallation runs its tests in a fixed order: absolute form,
 * existence as a directory, full long path, drive root, overlap with system or user folders, then
 * the two product files. The first test that fails gives the result. fullLongPath normalises both
 * the candidate and every system folder before containsFolder compares them by prefix, ignoring
 * letter case.
 */
#include "uninstall/ProductInstallation.h"

#include "base/KnownFolders.h"
#include "base/ProductInfo.h"

#include <windows.h>

#include <shlwapi.h>

#include <cwctype>
#include <vector>

namespace {

bool isFile(const std::wstring& path) {
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// "X:\..." or "\\server\share\...": neither the current folder nor the current
// drive takes part in what it names.
bool isAbsolute(const std::wstring& path) {
    bool drive =
        path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    bool network =
        path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
    return drive || network;
}

// The full path with the names the file system keeps (no short 8.3 aliases),
// without a trailing backslash; empty when it cannot be made.
std::wstring fullLongPath(const std::wstring& path) {
    std::vector<wchar_t> full(MAX_PATH);
    DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // When the buffer is too small, the call returns the size it needs, counting the terminator,
    // so one resize to n + 1 and a retry are enough.
    if (n >= full.size()) {
        full.resize(n + 1);
        n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    // Zero means failure; a second overflow means the result cannot be trusted, so the path is
    // reported as unusable.
    if (n == 0 || n >= full.size())
        return std::wstring();
    std::vector<wchar_t> longer(MAX_PATH);
    DWORD m = GetLongPathNameW(full.data(), longer.data(), static_cast<DWORD>(longer.size()));
    if (m >= longer.size()) {
        longer.resize(m + 1);
        m = GetLongPathNameW(full.data(), longer.data(), static_cast<DWORD>(longer.size()));
    }
    // If the long-name lookup fails, the unshortened full path is used.
    std::wstring result =
        m > 0 && m < longer.size() ? std::wstring(longer.data(), m) : std::wstring(full.data(), n);
    // Keeps at least three characters, so "C:\" keeps its backslash while "D:\Apps\" becomes
    // "D:\Apps".
    while (result.size() > 3 && (result.back() == L'\\' || result.back() == L'/'))
        result.pop_back();
    return result;
}

// True when `folder` is `directory` or lies inside it (letter case ignored).
bool containsFolder(const std::wstring& directory, const std::wstring& folder) {
    if (folder.size() < directory.size())
        return false;
    if (CompareStringOrdinal(folder.c_str(), static_cast<int>(directory.size()), directory.c_str(),
                             static_cast<int>(directory.size()), TRUE) != CSTR_EQUAL)
        return false;
    // Example: "C:\Users\me\App" against "C:\Users\me\AppData": the prefix matches but the next
    // character is 'D', so false. A root such as "C:\" ends in '\' and holds everything on its
    // drive.
    return folder.size() == directory.size() || folder[directory.size()] == L'\\' ||
           directory.back() == L'\\';
}

} // namespace

InstallationCheck checkProductInstallation(const std::wstring& directory, std::wstring* fullPath) {
    if (fullPath)
        fullPath->clear();
    if (!isAbsolute(directory))
        return InstallationCheck::NotAbsolute;
    DWORD a = GetFileAttributesW(directory.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY))
        return InstallationCheck::Missing;
    std::wstring full = fullLongPath(directory);
    if (full.empty())
        return InstallationCheck::Missing;
    // The trimmed path is tested both without and with a trailing backslash, since only one form
    // may be recognised as a root.
    if (PathIsRootW(full.c_str()) || PathIsRootW((full + L"\\").c_str()))
        return InstallationCheck::DriveRoot;
    for (const std::wstring& folder : quor::systemAndUserFolders())
        if (containsFolder(full, fullLongPath(folder)))
            return InstallationCheck::SystemOrUserFolder;
    if (!isFile(full + L"\\" + quor::product::kLauncherXml) ||
        !isFile(full + L"\\" + quor::product::kProductExe))
        return InstallationCheck::NotProduct;
    if (fullPath)
        *fullPath = full;
    return InstallationCheck::Installation;
}

const wchar_t* describeInstallationCheck(InstallationCheck check) {
    switch (check) {
    case InstallationCheck::Installation:
        return L"is a product installation";
    case InstallationCheck::NotAbsolute:
        return L"is not an absolute path";
    case InstallationCheck::Missing:
        return L"does not exist";
    case InstallationCheck::DriveRoot:
        return L"is a drive root";
    case InstallationCheck::SystemOrUserFolder:
        return L"is or holds a folder of the system or of the user";
    case InstallationCheck::NotProduct:
        // Also reached by any value outside the listed cases.
        break;
    }
    return L"is not a product installation";
}
