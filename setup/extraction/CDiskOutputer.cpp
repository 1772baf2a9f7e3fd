#include "setup/extraction/CDiskOutputer.h"

#include "base/FileOperations.h"
#include "base/Handles.h"
#include "base/KnownFolders.h"
#include "base/LogFile.h"
#include "base/ProductPaths.h"
#include "setup/extraction/EntryPath.h"
#include "setup/extraction/QuorSetupListener.h"

#include <shlobj.h>
#include <windows.h>

namespace {

const wchar_t* const kRootNames[] = {L"InstallDir", L"AppData", L"TEMP", L"BZQ"};

bool sameText(const std::wstring& a, const wchar_t* b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

bool isRootName(const std::wstring& name) {
    for (const wchar_t* root : kRootNames)
        if (sameText(name, root))
            return true;
    return false;
}

using quor::FileHandle;

// The system's temp folder as the system itself resolves it (TMP, TEMP, the
// user's profile, the Windows folder); empty when it does not fit a path.
std::wstring systemTempFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH)
        return std::wstring();
    std::wstring folder(buffer, length);
    if (folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

std::wstring withTrailingBackslash(std::wstring directory) {
    for (wchar_t& c : directory)
        if (c == L'/')
            c = L'\\';
    if (!directory.empty() && directory.back() != L'\\')
        directory += L'\\';
    return directory;
}

} // namespace

TargetRoots TargetRoots::forInstallDirectory(const std::wstring& installDirectory) {
    TargetRoots roots;
    roots.install = withTrailingBackslash(installDirectory);
    if (!roots.install.empty())
        roots.appData = quor::setupDataDir(roots.install);
    roots.temp = systemTempFolder();
    std::wstring appData = quor::roamingAppDataFolder();
    if (!appData.empty())
        roots.bzq = appData + L"\\belvane\\quor\\business\\quorpip\\";
    return roots;
}

CDiskOutputer::CDiskOutputer(const std::wstring& rootDirectory, QuorSetupListener* listener)
    : CDiskOutputer(TargetRoots::forInstallDirectory(rootDirectory), listener) {}

CDiskOutputer::CDiskOutputer(const TargetRoots& roots, QuorSetupListener* listener)
    : m_roots(roots), m_listener(listener) {
    m_roots.install = withTrailingBackslash(m_roots.install);
    m_record.setDirectories(m_roots.install, m_roots.appData);
}

CDiskOutputer::~CDiskOutputer() {
    _dropPart();
}

bool CDiskOutputer::accept(const wchar_t*) {
    return true;
}

bool CDiskOutputer::shouldContinue() {
    return true;
}

void CDiskOutputer::progress(int index, int count) {
    if (m_listener)
        m_listener->onDecompressProgress(index, count);
}

std::wstring CDiskOutputer::_rootTarget(const std::wstring& root) const {
    if (sameText(root, L"AppData"))
        return m_roots.appData;
    if (sameText(root, L"TEMP"))
        return m_roots.temp;
    if (sameText(root, L"BZQ"))
        return m_roots.bzq;
    return m_roots.install;
}

bool CDiskOutputer::mapEntry(const std::wstring& entryName, EntryTarget* target) const {
    std::wstring name = entryName;
    for (wchar_t& c : name)
        if (c == L'/')
            c = L'\\';
    *target = EntryTarget();
    target->isRootEntry = isRootName(name);
    if (target->isRootEntry)
        return true;
    size_t separator = name.find(L'\\');
    std::wstring root = separator == std::wstring::npos ? std::wstring() : name.substr(0, separator);
    std::wstring rest = separator == std::wstring::npos ? name : name.substr(separator + 1);
    // A rooted name ("\x") has an empty root and would otherwise land in the install directory.
    if ((separator != std::wstring::npos && root.empty()) || !isContainedEntryPath(rest) || rest.empty()) {
        quor::logMessage(L"CDiskOutputer::output, refuse entry %s: it leaves its target directory.",
                         name.c_str());
        return false;
    }
    if (!isStorableEntryPath(rest)) {
        quor::logMessage(L"CDiskOutputer::output, refuse entry %s: the file system cannot hold its name.",
                         name.c_str());
        return false;
    }
    target->directory = separator == std::wstring::npos ? m_roots.install : _rootTarget(root);
    if (target->directory.empty() || m_roots.install.empty()) {
        quor::logMessage(L"CDiskOutputer::output, refuse entry %s: its target directory is unknown.",
                         name.c_str());
        return false;
    }
    target->path = target->directory + rest;
    if (target->path.size() > kMaxTargetPath) {
        quor::logMessage(L"CDiskOutputer::output, refuse entry %s: its path is longer than %d characters.",
                         name.c_str(), static_cast<int>(kMaxTargetPath));
        return false;
    }
    return true;
}

std::wstring CDiskOutputer::mapEntry(const std::wstring& name, bool* isRootEntry) const {
    EntryTarget target;
    bool mapped = mapEntry(name, &target);
    *isRootEntry = target.isRootEntry;
    return mapped ? target.path : std::wstring();
}

bool CDiskOutputer::_unlinkedFolder(const std::wstring& folder) {
    if (m_realFolders.count(folder))
        return true;
    return _unlinkedFolder(folder, GetFileAttributesW(folder.c_str()));
}

bool CDiskOutputer::_unlinkedFolder(const std::wstring& folder, DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    const bool isDirectory = attributes & FILE_ATTRIBUTE_DIRECTORY;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (isDirectory)
            m_realFolders.insert(folder);
        return true;
    }
    // Removing a junction or symbolic link removes the link itself, never
    // what it points to; writing through it would put the product's files
    // among someone else's.
    if (!_removeLink(folder, isDirectory) || GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) {
        quor::logMessage(L"CDiskOutputer::unlinkFolders, %s is a link that cannot be removed, last error is "
                         L"%d; nothing is written through it.",
                         folder.c_str(), static_cast<int>(GetLastError()));
        return false;
    }
    quor::logMessage(L"CDiskOutputer::unlinkFolders, removed the link %s; a real one takes its place.",
                     folder.c_str());
    return true;
}

bool CDiskOutputer::_removeLink(const std::wstring& link, bool isDirectory) {
    return (isDirectory ? RemoveDirectoryW(link.c_str()) : DeleteFileW(link.c_str())) != 0;
}

bool CDiskOutputer::unlinkFolders(const std::vector<std::wstring>& folders) {
    for (const std::wstring& folder : folders)
        if (!_unlinkedFolder(folder))
            return false;
    return true;
}

bool CDiskOutputer::_prepareEntry(const std::wstring& name, EntryTarget* target) {
    if (!mapEntry(name, target))
        return false;
    if (target->isRootEntry)
        return true;
    // Each folder is looked at once; nothing exists below a folder that does
    // not, and nothing but this run's own files in a folder this run made.
    const std::wstring& path = target->path;
    for (size_t at = target->directory.size(); at < path.size();) {
        size_t end = path.find(L'\\', at);
        if (end == std::wstring::npos)
            end = path.size();
        if (end > at) {
            if (end == path.size() && m_createdFolders.count(path.substr(0, at - 1)))
                return true;
            std::wstring place = path.substr(0, end);
            if (!m_realFolders.count(place)) {
                const DWORD attributes = GetFileAttributesW(place.c_str());
                if (attributes == INVALID_FILE_ATTRIBUTES)
                    return true;
                if (!_unlinkedFolder(place, attributes))
                    return false;
            }
        }
        at = end + 1;
    }
    return true;
}

bool CDiskOutputer::output(const wchar_t* name, bool isDirectory, const unsigned char* data, size_t size) {
    quor::logMessage(L"CDiskOutputer::output, file is %s", name);
    EntryTarget target;
    if (!_prepareEntry(name, &target))
        return false;
    if (target.isRootEntry)
        return true;
    m_record.noteTarget(target.path);
    _createParent(name, target);
    const bool written = _tryToDecompressItem(isDirectory, data, size, target.path);
    if (isDirectory)
        _noteCreatedFolders(target, target.path);
    return written;
}

// Folders that exist now, from `folder` up to the target directory: those not
// known before were made by this run.
void CDiskOutputer::_noteCreatedFolders(const EntryTarget& target, std::wstring folder) {
    while (folder.size() > target.directory.size() && !m_realFolders.count(folder)) {
        m_realFolders.insert(folder);
        m_createdFolders.insert(folder);
        const size_t slash = folder.find_last_of(L'\\');
        if (slash == std::wstring::npos)
            break;
        folder.resize(slash);
    }
}

void CDiskOutputer::_createParent(const wchar_t* name, const EntryTarget& target) {
    const std::wstring& path = target.path;
    if (!wcschr(name, L'\\') && !wcschr(name, L'/'))
        return;
    std::wstring cut = path.substr(0, 259);
    size_t last = cut.find_last_of(L'\\');
    std::wstring parent = last == std::wstring::npos ? std::wstring() : cut.substr(0, last);
    if (parent.empty() || m_realFolders.count(parent))
        return;
    if (GetFileAttributesW(parent.c_str()) == INVALID_FILE_ATTRIBUTES) {
        int rc = SHCreateDirectoryExW(nullptr, parent.c_str(), nullptr);
        if (rc != ERROR_SUCCESS && rc != ERROR_ALREADY_EXISTS && rc != ERROR_FILE_EXISTS) {
            quor::logMessage(L"SHCreateDirectory fail, path is %s, last error is %d", parent.c_str(), rc);
            return;
        }
        if (rc == ERROR_SUCCESS)
            _noteCreatedFolders(target, parent);
    }
}

HANDLE CDiskOutputer::_createTarget(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool CDiskOutputer::_writeAll(HANDLE file, const unsigned char* data, size_t size) {
    size_t total = 0;
    while (total < size) {
        DWORD chunk = static_cast<DWORD>(size - total < kWriteChunk ? size - total : kWriteChunk);
        DWORD written = 0;
        if (!WriteFile(file, data + total, chunk, &written, nullptr))
            return false;
        if (written == 0)
            break;
        total += written;
    }
    return total == size;
}

// A file in use that may still be renamed (a running program, a loaded library)
// makes room for the new one under its name + ".old". With no target there is
// nothing to move: the ".old" may then hold the file an earlier attempt moved
// aside, the only copy of it.
void CDiskOutputer::_moveAside(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    std::wstring old = path + L".old";
    if (GetFileAttributesW(old.c_str()) != INVALID_FILE_ATTRIBUTES)
        DeleteFileW(old.c_str());
    quor::moveFile(path, old);
}

bool CDiskOutputer::_tryToDecompressItem(bool isDirectory, const unsigned char* data, size_t size,
                                         const std::wstring& path) {
    if (isDirectory) {
        quor::createDirectoryTree(path);
        return true;
    }
    const std::wstring old = path + L".old";
    FileHandle file;
    bool movedAside = false;
    for (int attempt = 1; attempt <= kMaxTries; ++attempt) {
        file.reset(_createTarget(path));
        if (file.valid())
            break;
        // After the last failed attempt the target stays where it is.
        if (attempt < kMaxTries) {
            _moveAside(path);
            movedAside = GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
                         GetFileAttributesW(old.c_str()) != INVALID_FILE_ATTRIBUTES;
        }
    }
    int tryCount = kMaxTries;
    bool written = false;
    if (file.valid()) {
        // The first write and up to five repetitions. A repetition starts our own
        // file afresh in place: moving it aside would replace the ".old" that may
        // hold the file this one replaces.
        for (int repetition = 0; repetition <= kMaxTries; ++repetition) {
            if (repetition > 0) {
                LARGE_INTEGER start = {};
                if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))
                    continue;
            }
            if (_writeAll(file.get(), data, size)) {
                tryCount = repetition;
                written = true;
                break;
            }
        }
        file.reset();
        if (!written) {
            // A partial file helps nobody and holds the space that was missing;
            // what was moved aside for it takes its place again.
            DeleteFileW(path.c_str());
            if (movedAside)
                quor::moveFile(old, path);
        }
    } else if (movedAside) {
        // No file could be made in its place either.
        quor::moveFile(old, path);
    }
    quor::logMessage(L"CDiskOutputer::_tryToDecompressItem, strFilePath=%s, nTryCount=%d, bResult=%d",
                     path.c_str(), tryCount, written ? 1 : 0);
    return written;
}

bool CDiskOutputer::beginEntry(const wchar_t* name, unsigned long long) {
    _dropPart();
    m_part = Part();
    quor::logMessage(L"CDiskOutputer::output, file is %s", name);
    EntryTarget target;
    if (!_prepareEntry(name, &target))
        return false;
    m_part.skipped = target.isRootEntry;
    if (m_part.skipped)
        return true;
    m_record.noteTarget(target.path);
    m_part.path = target.path;
    _createParent(name, target);
    if (_createPart())
        return true;
    quor::logMessage(L"CDiskOutputer::_tryToDecompressItem, strFilePath=%s, nTryCount=%d, bResult=%d",
                     m_part.path.c_str(), kMaxTries, 0);
    return false;
}

// A fresh file beside the target, under a name nothing else uses: an existing
// file is never opened, let alone overwritten.
bool CDiskOutputer::_createPart() {
    const size_t slash = m_part.path.find_last_of(L'\\');
    const std::wstring folder =
        slash == std::wstring::npos ? std::wstring() : m_part.path.substr(0, slash + 1);
    constexpr int kNames = 100;
    int failures = 0;
    for (int n = 0; n < kNames && failures < kMaxTries; ++n) {
        std::wstring name = folder + L"~quor" + std::to_wstring(n) + L".part";
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_part.file.reset(file);
            m_part.temporary = name;
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            ++failures;
    }
    return false;
}

bool CDiskOutputer::writePart(const unsigned char* data, size_t size) {
    if (m_part.skipped)
        return true;
    if (!m_part.file.valid())
        return false;
    // A failed write is repeated from the start of this piece; the earlier
    // pieces are on disk already. Five repetitions for the whole entry.
    for (bool atPieceStart = true;;) {
        if (atPieceStart && _writeAll(m_part.file.get(), data, size)) {
            m_part.written += size;
            return true;
        }
        if (m_part.repetitions == kMaxTries)
            break;
        ++m_part.repetitions;
        LARGE_INTEGER start = {};
        start.QuadPart = static_cast<LONGLONG>(m_part.written);
        atPieceStart = SetFilePointerEx(m_part.file.get(), start, nullptr, FILE_BEGIN) &&
                       SetEndOfFile(m_part.file.get());
    }
    const std::wstring path = m_part.path;
    _dropPart();
    quor::logMessage(L"CDiskOutputer::_tryToDecompressItem, strFilePath=%s, nTryCount=%d, bResult=%d",
                     path.c_str(), kMaxTries, 0);
    return false;
}

bool CDiskOutputer::endEntry(bool intact) {
    if (m_part.skipped) {
        m_part = Part();
        return true;
    }
    if (!intact) {
        // The target was never touched.
        _dropPart();
        m_part = Part();
        return true;
    }
    if (!m_part.file.valid())
        return false;
    m_part.file.reset();
    const bool placed = _placePart();
    if (!placed)
        _dropPart();
    quor::logMessage(L"CDiskOutputer::_tryToDecompressItem, strFilePath=%s, nTryCount=%d, bResult=%d",
                     m_part.path.c_str(), placed ? m_part.repetitions : kMaxTries, placed ? 1 : 0);
    m_part = Part();
    return placed;
}

// The finished file takes the target's place; a target in use is moved aside
// to its name + ".old" first, as when a whole entry is written, five attempts.
bool CDiskOutputer::_placePart() {
    const std::wstring& path = m_part.path;
    const std::wstring old = path + L".old";
    bool movedAside = false;
    for (int attempt = 1; attempt <= kMaxTries; ++attempt) {
        if (_placeFile(m_part.temporary, path)) {
            m_part.temporary.clear();
            return true;
        }
        if (attempt < kMaxTries) {
            _moveAside(path);
            movedAside = GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
                         GetFileAttributesW(old.c_str()) != INVALID_FILE_ATTRIBUTES;
        }
    }
    // What was moved aside for it takes its place again.
    if (movedAside)
        quor::moveFile(old, path);
    return false;
}

bool CDiskOutputer::_placeFile(const std::wstring& from, const std::wstring& path) {
    // In use is what a whole entry's write would find: the target cannot be
    // opened for writing (it is not truncated here).
    {
        const FileHandle target(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!target) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
                return false;
        }
    } // closed before the move
    return MoveFileExW(from.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// Removes the temporary file of an entry given up; its target stays as it was.
void CDiskOutputer::_dropPart() {
    m_part.file.reset();
    if (!m_part.temporary.empty())
        DeleteFileW(m_part.temporary.c_str());
    m_part.temporary.clear();
}
