/*
 * Deletes the contents of a directory tree and moves single paths, both without any user
 * interface. emptyDirectory checks and trims its argument, then hands it to emptyTree, which walks
 * one level with FindFirstFileW, asks directoryEntryAction what each entry is, and recurses only
 * into real directories. moveFile tries a silent shell move, confirms the result on disk, and
 * otherwise creates the target's parent and calls MoveFileW, returning 0 or an error code.
 */
#include "base/FileOperations.h"

#include "base/KnownFolders.h"
#include "base/LogFile.h"

#include <shellapi.h>
#include <windows.h>

namespace quor {

namespace {

// moveFile refuses a longer path instead of letting it be shortened to a different name.
constexpr size_t kShellPathLimit = 258;

// Needs something after the drive root, so "C:\" (3 characters) is false; any path starting with
// two backslashes counts as a network path.
bool isAbsoluteBelowRoot(const std::wstring& path) {
    // "x:\something" or "\\server\share\something".
    bool drive = path.size() > 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    bool network = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\';
    return drive || network;
}

bool pathExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void emptyTree(const std::wstring& directory) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((directory + L"\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const wchar_t* name = data.cFileName;
        if (!wcscmp(name, L".") || !wcscmp(name, L".."))
            continue;
        std::wstring full = directory + L"\\" + name;
        // Each entry is removed by its kind, and failures are ignored, so a file that cannot be
        // deleted stays and the walk goes on.
        switch (directoryEntryAction(data.dwFileAttributes)) {
        case DirectoryEntryAction::EmptyAndRemove:
            // The contents go first, because RemoveDirectoryW removes only an empty directory.
            emptyTree(full);
            RemoveDirectoryW(full.c_str());
            break;
        case DirectoryEntryAction::RemoveLinkOnly:
            RemoveDirectoryW(full.c_str());
            break;
        case DirectoryEntryAction::RemoveFile:
            DeleteFileW(full.c_str());
            break;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

} // namespace

DirectoryEntryAction directoryEntryAction(unsigned long attributes) {
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return DirectoryEntryAction::RemoveFile;
    // Whatever a reparse point leads to lies outside the tree being deleted.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return DirectoryEntryAction::RemoveLinkOnly;
    return DirectoryEntryAction::EmptyAndRemove;
}

void emptyDirectory(const std::wstring& directory) {
    std::wstring dir = directory;
    // Trailing separators are stripped, but never below 3 characters, so a drive root given with
    // extra separators shrinks to "C:\" and is then refused by the next check.
    while (dir.size() > 3 && (dir.back() == L'\\' || dir.back() == L'/'))
        dir.pop_back();
    if (!isAbsoluteBelowRoot(dir)) {
        logMessage(L"emptyDirectory, refused to empty '%s'.", directory.c_str());
        return;
    }
    // A linked directory is never entered, at the top no more than below it.
    DWORD attributes = GetFileAttributesW(dir.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        logMessage(L"emptyDirectory, '%s' is a link; what it points to is not touched.", directory.c_str());
        return;
    }
    emptyTree(dir);
}

unsigned long moveFile(const std::wstring& from, const std::wstring& to) {
    if (from.empty() || to.empty() || from.size() > kShellPathLimit || to.size() > kShellPathLimit) {
        logMessage(L"moveFile, refused to move '%s' to '%s'.", from.c_str(), to.c_str());
        return ERROR_FILENAME_EXCED_RANGE;
    }
    // The shell takes lists ended by an empty entry.
    std::wstring source = from + L'\0';
    std::wstring target = to + L'\0';
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_MOVE;
    operation.pFrom = source.c_str();
    operation.pTo = target.c_str();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
    // Some shells report success for a source that does not exist, so the
    // result is believed only when the file really moved.
    if (SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted && !pathExists(from) &&
        pathExists(to))
        return 0;
    // A slash at index 2 or lower leaves only a drive root as the parent, as in "C:\a.txt", so
    // nothing is created for it.
    size_t slash = to.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 2)
        createDirectoryTree(to.substr(0, slash));
    if (MoveFileW(from.c_str(), to.c_str()))
        return 0;
    DWORD error = GetLastError();
    // A failed move with no last error still returns 1, so the caller never reads it as success.
    return error ? error : 1;
}

} // namespace quor
