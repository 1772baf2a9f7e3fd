#include "setup/extraction/ExtractionCheck.h"

#include "base/LogFile.h"
#include "setup/extraction/BlockDecoder.h"
#include "setup/extraction/CDiskOutputer.h"
#include "setup/extraction/PayloadArchive.h"

#include <windows.h>

#include <map>
#include <string>
#include <unordered_map>

namespace {

// The nearest folder of `directory` (ends with "\\") that exists: where its
// drive can be asked.
std::wstring existingAncestor(std::wstring directory) {
    for (;;) {
        DWORD attributes = GetFileAttributesW(directory.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return directory;
        if (directory.size() <= 3)
            return std::wstring();
        size_t slash = directory.find_last_of(L'\\', directory.size() - 2);
        if (slash == std::wstring::npos)
            return std::wstring();
        directory.resize(slash + 1);
    }
}

// One drive that entries go to: what they need and what it offers.
struct Volume {
    std::wstring folder; // an existing folder on it, for the log
    ULONGLONG clusterSize = 4096;
    ULONGLONG need = 0;
    ULONGLONG freed = 0;
    // An entry written in pieces keeps the file it replaces until it is whole:
    // the largest such file is needed once on top.
    ULONGLONG interim = 0;
    ULONGLONG available = 0;
    bool known = false;
};

ULONGLONG clusters(ULONGLONG bytes, ULONGLONG clusterSize) {
    return (bytes + clusterSize - 1) / clusterSize * clusterSize;
}

// What stands on disk along the entries' paths, each place looked at once: a
// payload of thousands of files asks about each folder once, and about no file
// of a folder that does not exist yet.
class DiskState {
public:
    enum Kind { Missing, Folder, Link, File };

    Kind at(const std::wstring& path) {
        auto known = m_kinds.find(path);
        if (known != m_kinds.end())
            return known->second;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        const Kind kind = attributes == INVALID_FILE_ATTRIBUTES         ? Missing
                          : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? Link
                          : (attributes & FILE_ATTRIBUTE_DIRECTORY)     ? Folder
                                                                        : File;
        m_kinds.emplace(path, kind);
        return kind;
    }

    // Walks the components of `path` below `directory`: the first link on the
    // way (empty when none), and whether the place itself exists.
    std::wstring linkOnTheWay(const EntryTarget& target, bool* exists) {
        const std::wstring& path = target.path;
        *exists = true;
        for (size_t at = target.directory.size(); at < path.size();) {
            size_t end = path.find(L'\\', at);
            if (end == std::wstring::npos)
                end = path.size();
            if (end > at) {
                std::wstring place = path.substr(0, end);
                const Kind kind = this->at(place);
                if (kind == Link)
                    return place;
                if (kind == Missing) {
                    // Nothing below a missing folder exists either.
                    *exists = false;
                    return std::wstring();
                }
            }
            at = end + 1;
        }
        return std::wstring();
    }

private:
    std::unordered_map<std::wstring, Kind> m_kinds;
};

} // namespace

bool checkBeforeExtraction(const PayloadArchive& archive, const CDiskOutputer& outputer,
                           ExtractionPlan* plan) {
    plan->linkedFolders.clear();
    DiskState disk;
    // Drives by the directory each entry's root leads to.
    std::map<std::wstring, std::wstring> volumeOfDirectory;
    std::map<std::wstring, Volume> volumes;
    std::wstring name;
    for (UInt32 i = 0; i < archive.entryCount(); ++i) {
        archive.entryName(i, &name);
        EntryTarget target;
        if (!outputer.mapEntry(name, &target)) {
            quor::logMessage(L"checkBeforeExtraction, entry %s has no place to go; nothing is written.",
                             name.c_str());
            return false;
        }
        if (target.isRootEntry)
            continue;
        bool exists = false;
        const std::wstring link = disk.linkOnTheWay(target, &exists);
        if (!link.empty()) {
            // The writer removes the link before its first file; until then the
            // place holds nothing of ours.
            bool listed = false;
            for (const std::wstring& known : plan->linkedFolders)
                listed = listed || known == link;
            if (!listed)
                plan->linkedFolders.push_back(link);
            exists = false;
        }
        if (archive.isDirectory(i))
            continue;
        const UInt64 size = archive.entrySize(i);
        auto known = volumeOfDirectory.find(target.directory);
        if (known == volumeOfDirectory.end()) {
            std::wstring folder = existingAncestor(target.directory);
            wchar_t volumePath[MAX_PATH + 1] = {};
            if (folder.empty() || !GetVolumePathNameW(folder.c_str(), volumePath, MAX_PATH + 1)) {
                quor::logMessage(L"checkBeforeExtraction, the drive of %s is unknown; nothing is written.",
                                 target.directory.c_str());
                return false;
            }
            Volume& volume = volumes[volumePath];
            ULARGE_INTEGER available = {}, total = {}, free = {};
            if (!GetDiskFreeSpaceExW(folder.c_str(), &available, &total, &free)) {
                quor::logMessage(L"checkBeforeExtraction, no free space known for %s, last error is %d.",
                                 folder.c_str(), static_cast<int>(GetLastError()));
                return false;
            }
            // Folders mounted inside one drive may report less than it: the least counts.
            if (!volume.known || available.QuadPart < volume.available) {
                volume.available = available.QuadPart;
                volume.folder = folder;
            }
            if (!volume.known) {
                DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusterCount = 0;
                if (GetDiskFreeSpaceW(volumePath, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                                      &clusterCount) &&
                    sectorsPerCluster && bytesPerSector)
                    volume.clusterSize = static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector;
            }
            volume.known = true;
            known = volumeOfDirectory.emplace(target.directory, volumePath).first;
        }
        Volume& volume = volumes[known->second];
        volume.need += clusters(size, volume.clusterSize);
        // A file that the entry replaces gives its room back.
        WIN32_FILE_ATTRIBUTE_DATA existing;
        if (exists && GetFileAttributesExW(target.path.c_str(), GetFileExInfoStandard, &existing) &&
            !(existing.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            const ULONGLONG replaced =
                clusters((static_cast<ULONGLONG>(existing.nFileSizeHigh) << 32) | existing.nFileSizeLow,
                         volume.clusterSize);
            volume.freed += replaced;
            if (size > BlockDecoder::kPiece && replaced > volume.interim)
                volume.interim = replaced;
        }
    }
    bool fits = true;
    for (const auto& [drive, volume] : volumes) {
        ULONGLONG need = (volume.need > volume.freed ? volume.need - volume.freed : 0) + volume.interim;
        quor::logMessage(L"checkBeforeExtraction, drive %s needs %.1f MiB, %.1f MiB free.", drive.c_str(),
                         need / 1048576.0, volume.available / 1048576.0);
        if (need > volume.available) {
            quor::logMessage(
                L"checkBeforeExtraction, not enough room on %s for the payload; nothing is written.",
                volume.folder.c_str());
            fits = false;
        }
    }
    return fits;
}

bool checkBeforeExtraction(const void* bytes, size_t size, const CDiskOutputer& outputer,
                           ExtractionPlan* plan) {
    PayloadArchive archive;
    if (archive.open(bytes, size, L"checkBeforeExtraction") != SZ_OK)
        return false;
    return checkBeforeExtraction(archive, outputer, plan);
}
