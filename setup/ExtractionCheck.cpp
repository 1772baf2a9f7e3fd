/*
 * Checks, before anything is written, that every archive entry has a destination and that each
 * drive it lands on has room for it. listArchive reads only the 7z header from memory into names,
 * directory flags and sizes. checkBeforeExtraction asks the outputer where each entry goes and
 * groups file entries by the drive of their target directory. For each drive it sums
 * cluster-rounded sizes, subtracts the room of the files being replaced, and adds the largest
 * replaced file of any entry written in pieces. An entry with no place, an unknown drive or an
 * unreadable free space fails the whole check at once; otherwise every drive is compared against
 * its least reported free space.
 */
#include "setup/ExtractionCheck.h"

#include "setup/SdkAllocator.h"

#include "base/LogFile.h"
#include "setup/BlockDecoder.h"
#include "setup/CDiskOutputer.h"
#include "setup/CMemoryInStream.h"

#include <7z.h>
#include <7zCrc.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kLookBufferSize = 1 << 14;

// One header entry; size stays 0 for directories so they never add to a drive's need.
struct ArchiveEntry {
    std::wstring name;
    bool isDirectory;
    UInt64 size;
};

// The names and unpacked sizes of the archive's entries, in archive order.
bool listArchive(const void* archive, size_t archiveSize, std::vector<ArchiveEntry>* entries) {
    CMemoryInStream memory(archive, archiveSize);
    std::vector<Byte> lookBuffer(kLookBufferSize);
    CLookToRead2 lookStream;
    LookToRead2_CreateVTable(&lookStream, False);
    lookStream.buf = lookBuffer.data();
    lookStream.bufSize = kLookBufferSize;
    lookStream.realStream = &memory.vt;
    LookToRead2_INIT(&lookStream);
    // The CRC table must exist before SzArEx_Open, which checks the header's CRCs with it.
    CrcGenerateTable();
    CSzArEx db;
    SzArEx_Init(&db);
    SRes result = SzArEx_Open(&db, &lookStream.vt, &kSdkHeapAlloc, &kSdkHeapAlloc);
    if (result != SZ_OK) {
        quor::logMessage(L"checkBeforeExtraction, SzArEx_Open fail, error is %d.", static_cast<int>(result));
        // No wrapper owns db here, so it is freed by hand on this path and after the loop.
        SzArEx_Free(&db, &kSdkHeapAlloc);
        return false;
    }
    std::vector<UInt16> name;
    for (UInt32 i = 0; i < db.NumFiles; ++i) {
        // With a null buffer the call only returns the name's length in UTF-16 units; the buffer
        // gets one extra zero so the std::wstring built below always finds a terminator.
        size_t length = SzArEx_GetFileNameUtf16(&db, i, nullptr);
        name.assign(length + 1, 0);
        SzArEx_GetFileNameUtf16(&db, i, name.data());
        bool isDirectory = SzArEx_IsDir(&db, i);
        entries->push_back({reinterpret_cast<const wchar_t*>(name.data()), isDirectory,
                            isDirectory ? 0 : SzArEx_GetFileSize(&db, i)});
    }
    SzArEx_Free(&db, &kSdkHeapAlloc);
    return true;
}

// The nearest folder of `directory` (ends with "\\") that exists: where its
// drive can be asked.
std::wstring existingAncestor(std::wstring directory) {
    // Trims one trailing component per pass: "C:\a\b\" without b becomes "C:\a\", because the
    // search starts before the trailing backslash. At a bare root such as "C:\" (3 characters) it
    // gives up with an empty string.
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
    // Used as is when GetDiskFreeSpaceW fails or reports zero.
    ULONGLONG clusterSize = 4096;
    // Sum of the cluster-rounded sizes of the file entries bound for this drive; freed is the same
    // for existing files they overwrite.
    ULONGLONG need = 0;
    ULONGLONG freed = 0;
    // An entry written in pieces keeps the file it replaces until it is whole:
    // the largest such file is needed once on top.
    ULONGLONG interim = 0;
    // The least free space reported by any folder of this drive; known turns true after the first
    // query.
    ULONGLONG available = 0;
    bool known = false;
};

// Rounds up to whole clusters: 5000 bytes with 4096-byte clusters take 8192, and 0 bytes take 0.
ULONGLONG clusters(ULONGLONG bytes, ULONGLONG clusterSize) {
    return (bytes + clusterSize - 1) / clusterSize * clusterSize;
}

} // namespace

bool checkBeforeExtraction(const void* archive, size_t archiveSize, CDiskOutputer& outputer) {
    std::vector<ArchiveEntry> entries;
    if (!listArchive(archive, archiveSize, &entries))
        return false;

    // Drives by the directory each entry's root leads to.
    std::map<std::wstring, std::wstring> volumeOfDirectory;
    std::map<std::wstring, Volume> volumes;
    for (const ArchiveEntry& entry : entries) {
        EntryTarget target;
        if (!outputer.prepareEntry(entry.name, &target)) {
            quor::logMessage(L"checkBeforeExtraction, entry %s has no place to go; nothing is written.",
                             entry.name.c_str());
            return false;
        }
        // Root entries and directories reserve no room.
        if (target.isRootEntry || entry.isDirectory)
            continue;
        // The drive is asked once per target directory; later entries for the same directory reuse
        // the cached volume path.
        auto known = volumeOfDirectory.find(target.directory);
        if (known == volumeOfDirectory.end()) {
            std::wstring folder = existingAncestor(target.directory);
            wchar_t volumePath[MAX_PATH + 1] = {};
            if (folder.empty() || !GetVolumePathNameW(folder.c_str(), volumePath, MAX_PATH + 1)) {
                quor::logMessage(L"checkBeforeExtraction, the drive of %s is unknown; nothing is written.",
                                 target.directory.c_str());
                return false;
            }
            // Keyed by volume path, so different directories on one drive share a single Volume
            // and its totals.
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
            // The cluster size is read only the first time the drive is seen, so every entry on it
            // is rounded alike.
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
        volume.need += clusters(entry.size, volume.clusterSize);
        // A file that the entry replaces gives its room back.
        WIN32_FILE_ATTRIBUTE_DATA existing;
        // Only an existing regular file counts as replaced; an existing directory at the path
        // frees nothing.
        if (GetFileAttributesExW(target.path.c_str(), GetFileExInfoStandard, &existing) &&
            !(existing.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            const ULONGLONG replaced =
                clusters((static_cast<ULONGLONG>(existing.nFileSizeHigh) << 32) | existing.nFileSizeLow,
                         volume.clusterSize);
            volume.freed += replaced;
            if (entry.size > BlockDecoder::kPiece && replaced > volume.interim)
                volume.interim = replaced;
        }
    }
    bool fits = true;
    for (const auto& [name, volume] : volumes) {
        // For example, a need of 100 MiB with 30 MiB freed and an interim of 20 MiB asks for 90
        // MiB. If more is freed than needed, the difference clamps to 0 before the interim is
        // added.
        ULONGLONG need = (volume.need > volume.freed ? volume.need - volume.freed : 0) + volume.interim;
        quor::logMessage(L"checkBeforeExtraction, drive %s needs %.1f MiB, %.1f MiB free.", name.c_str(),
                         need / 1048576.0, volume.available / 1048576.0);
        // A flag is used instead of returning early, so every drive still gets logged.
        if (need > volume.available) {
            quor::logMessage(
                L"checkBeforeExtraction, not enough room on %s for the payload; nothing is written.",
                volume.folder.c_str());
            fits = false;
        }
    }
    return fits;
}
