/*
 * Tests the writer that puts archive entries on disk. It checks how the first component of an
 * entry name picks a target folder and which names are refused. It checks that files and folders
 * are written with their parents created, and that a file in use goes aside to a ".old" name.
 * FlakyOutputer overrides the writer's protected steps (creating the target, writing, moving
 * aside, placing a finished file) to inject failures and count calls, so retry limits and the
 * rollback after giving up can be checked by number. Entries arrive either whole through output or
 * in pieces through beginEntry, writePart and endEntry.
 */
#include "setup/extraction/CDiskOutputer.h"

#include "base/KnownFolders.h"
#include "base/ProductPaths.h"
#include "setup/extraction/QuorSetupListener.h"

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnixLink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The system's temp folder, as the system resolves it.
std::wstring tempVariable() {
    // The buffer holds MAX_PATH characters plus the terminator. The result always ends in a
    // backslash because the mapping test builds expected paths as base plus rest.
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    std::wstring folder = temp;
    return folder.back() == L'\\' ? folder : folder + L"\\";
}

const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

struct MappingCase {
    const wchar_t* name;
    const wchar_t* root; // "I" install, "D" data, "T" temp, "B" business; "" root entry; "-" refused
    const wchar_t* rest;
};

class DiskOutputerMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(DiskOutputerMapping, MapsTheFirstComponentToItsDirectory) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    CDiskOutputer outputer(install, nullptr);
    const MappingCase& c = GetParam();
    bool isRootEntry = false;
    // mapEntry returns the full target path and says through the flag whether the name is a root
    // folder itself. A root entry and a refused name both come back with an empty path, so only
    // the flag tells them apart.
    std::wstring path = outputer.mapEntry(c.name, &isRootEntry);
    std::wstring root = c.root;
    EXPECT_EQ(isRootEntry, root.empty());
    if (root.empty() || root == L"-") {
        EXPECT_TRUE(path.empty());
        return;
    }
    std::wstring base = root == L"I"   ? install
                        : root == L"D" ? quor::setupDataDir(install)
                        : root == L"T"
                            ? tempVariable()
                            : quor::roamingAppDataFolder() + L"\\belvane\\quor\\business\\quorpip\\";
    EXPECT_EQ(path, base + c.rest);
}

// The first component matches without regard to case. An unknown first component such as Other is
// dropped and the rest lands in the install folder, while a single name with no separator is kept
// whole there. A bare root name is a root entry. A .. anywhere is refused, and so are a drive or
// UNC path after the root, a leading backslash, and a drive-relative name such as C:x.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiskOutputerMapping,
    testing::Values(MappingCase{L"InstallDir\\Quor.exe", L"I", L"Quor.exe"},
                    MappingCase{L"installdir\\8.17.0.0\\image\\a.ico", L"I", L"8.17.0.0\\image\\a.ico"},
                    MappingCase{L"AppData\\lang.config", L"D", L"lang.config"},
                    MappingCase{L"APPDATA\\x\\y.txt", L"D", L"x\\y.txt"},
                    MappingCase{L"TEMP\\t.txt", L"T", L"t.txt"}, MappingCase{L"BZQ\\b.txt", L"B", L"b.txt"},
                    MappingCase{L"Other\\o.txt", L"I", L"o.txt"},
                    MappingCase{L"loose.txt", L"I", L"loose.txt"}, MappingCase{L"InstallDir", L"", L""},
                    MappingCase{L"appdata", L"", L""}, MappingCase{L"Temp", L"", L""},
                    MappingCase{L"bzq", L"", L""}, MappingCase{L"InstallDir\\..\\x.txt", L"-", L""},
                    MappingCase{L"AppData\\..\\..\\x.txt", L"-", L""},
                    MappingCase{L"InstallDir\\C:\\Windows\\x.dll", L"-", L""},
                    MappingCase{L"InstallDir\\\\server\\share\\x", L"-", L""},
                    MappingCase{L"\\Windows\\x.dll", L"-", L""}, MappingCase{L"..", L"-", L""},
                    MappingCase{L"C:x", L"-", L""}));

TEST(DiskOutputer, NormalisesItsRootDirectory) {
    // Forward slashes become backslashes and one trailing backslash is added if missing; an empty
    // root stays empty rather than becoming a lone backslash.
    EXPECT_EQ(CDiskOutputer(L"C:/a/b", nullptr).rootDirectory(), L"C:\\a\\b\\");
    EXPECT_EQ(CDiskOutputer(L"C:\\a\\", nullptr).rootDirectory(), L"C:\\a\\");
    EXPECT_EQ(CDiskOutputer(L"", nullptr).rootDirectory(), L"");
}

TEST(DiskOutputer, AppDataDependsOnTheInstallDirectoryButNotOnItsCase) {
    bool root = false;
    std::wstring a = CDiskOutputer(L"C:\\Quor\\A\\", nullptr).mapEntry(L"AppData\\x", &root);
    std::wstring b = CDiskOutputer(L"C:\\Quor\\B\\", nullptr).mapEntry(L"AppData\\x", &root);
    // Names the same folder as the first call but with different case, forward slashes and no
    // trailing separator, so the data folder must come out identical.
    std::wstring upper = CDiskOutputer(L"c:/QUOR/a", nullptr).mapEntry(L"AppData\\x", &root);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, upper);
}

TEST(DiskOutputer, WritesFilesAndFoldersCreatingParents) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    CDiskOutputer outputer(install, nullptr);
    std::string data = "payload bytes";
    EXPECT_TRUE(outputer.output(L"InstallDir/8.17.0.0/image/a.ico", false, bytesOf(data), data.size()));
    EXPECT_EQ(readFileBytes(install + L"8.17.0.0\\image\\a.ico"), data);
    // A null buffer with size zero still creates the file, empty. The ok flag is what separates an
    // empty file from a missing one, since both read as an empty string.
    EXPECT_TRUE(outputer.output(L"InstallDir\\empty.dat", false, nullptr, 0));
    bool ok = false;
    EXPECT_EQ(readFileBytes(install + L"empty.dat", &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(outputer.output(L"InstallDir\\folder\\inner", true, nullptr, 0));
    EXPECT_TRUE(directoryExists(install + L"folder\\inner"));
    // A directory entry that names a root itself succeeds and creates nothing.
    EXPECT_TRUE(outputer.output(L"InstallDir", true, nullptr, 0));
    EXPECT_FALSE(directoryExists(install + L"InstallDir"));
}

TEST(DiskOutputer, FileInUseIsMovedAsideReplacingAnOlderOldFile) {
    TempDir temp;
    std::wstring target = temp.path() + L"Quor.exe";
    ASSERT_TRUE(writeFileBytes(target, "running"));
    ASSERT_TRUE(writeFileBytes(target + L".old", "older"));
    // The handle shares reading and deletion but not writing. Opening the target for writing
    // therefore fails while renaming it still works, as with a running program.
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CDiskOutputer outputer(temp.path(), nullptr);
    std::string data = "new product";
    EXPECT_TRUE(outputer.output(L"InstallDir\\Quor.exe", false, bytesOf(data), data.size()));
    CloseHandle(held);
    EXPECT_EQ(readFileBytes(target), data);
    // The held file was renamed to .old, replacing the older .old, and the new bytes took its
    // name.
    EXPECT_EQ(readFileBytes(target + L".old"), "running");
}

TEST(DiskOutputer, FileThatCanNeitherBeWrittenNorMovedFailsTheEntry) {
    TempDir temp;
    std::wstring target = temp.path() + L"locked.dat";
    ASSERT_TRUE(writeFileBytes(target, "locked"));
    // Sharing nothing blocks both the write and the rename, so the entry fails and the file keeps
    // its bytes.
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CDiskOutputer outputer(temp.path(), nullptr);
    std::string data = "new";
    EXPECT_FALSE(outputer.output(L"InstallDir\\locked.dat", false, bytesOf(data), data.size()));
    CloseHandle(held);
    EXPECT_EQ(readFileBytes(target), "locked");
}

TEST(DiskOutputer, RefusedEntryFailsAndWritesNothing) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    CDiskOutputer outputer(install, nullptr);
    std::string data = "escape";
    // A .. component is refused before any folder is created, for a file and for a folder alike,
    // so nothing appears beside the install folder.
    EXPECT_FALSE(outputer.output(L"InstallDir\\..\\escaped.txt", false, bytesOf(data), data.size()));
    EXPECT_FALSE(outputer.output(L"InstallDir/../escaped-folder", true, nullptr, 0));
    EXPECT_FALSE(fileExists(temp.path() + L"escaped.txt"));
    EXPECT_FALSE(directoryExists(temp.path() + L"escaped-folder"));
}

// Fails its first `openFailures` creations and `writeFailures` writes, and
// counts what it was asked to do.
class FlakyOutputer : public CDiskOutputer {
public:
    FlakyOutputer(const std::wstring& root, int openFailures, int writeFailures, int placeFailures = 0)
        : CDiskOutputer(root, nullptr), m_openFailures(openFailures), m_writeFailures(writeFailures),
          m_placeFailures(placeFailures) {}
    // The counters rise on every call, failed or not, so they count attempts. Because each
    // override compares before incrementing, the first N calls fail and the rest go to the real
    // writer.
    int creates = 0, writes = 0, movesAside = 0, places = 0;

protected:
    HANDLE _createTarget(const std::wstring& path) override {
        if (creates++ < m_openFailures) {
            // The failure is reported as a sharing violation, as for a file in use. The retry
            // cases expect one move aside after each such failure except the last.
            SetLastError(ERROR_SHARING_VIOLATION);
            return INVALID_HANDLE_VALUE;
        }
        return CDiskOutputer::_createTarget(path);
    }
    // A failed write leaves half the bytes in the file, so the writer must not keep a partial file
    // as if it were complete.
    bool _writeAll(HANDLE file, const unsigned char* data, size_t size) override {
        if (writes++ < m_writeFailures) {
            // A short write: half the bytes reach the file.
            CDiskOutputer::_writeAll(file, data, size / 2);
            return false;
        }
        return CDiskOutputer::_writeAll(file, data, size);
    }
    void _moveAside(const std::wstring& path) override {
        ++movesAside;
        CDiskOutputer::_moveAside(path);
    }
    // Fails the first placeFailures attempts to move a finished temporary file into the target's
    // place.
    bool _placeFile(const std::wstring& from, const std::wstring& path) override {
        if (places++ < m_placeFailures)
            return false;
        return CDiskOutputer::_placeFile(from, path);
    }

private:
    int m_openFailures, m_writeFailures, m_placeFailures;
};

// Hands `data` over in three pieces, as the extraction does with a large entry;
// `intact` is what the entry's CRC said.
bool writeInPieces(CDiskOutputer& outputer, const wchar_t* name, const std::string& data,
                   bool intact = true) {
    // Returns false as soon as the writer refuses the entry or a piece. endEntry receives the CRC
    // verdict.
    if (!outputer.beginEntry(name, data.size()))
        return false;
    const size_t third = data.size() / 3;
    for (size_t at = 0; at < data.size(); at += third) {
        // Pieces are a third of the size, and the last piece takes whatever remains. For example,
        // 45 bytes give 15, 15 and 15, while 14 bytes give 4, 4, 4 and 2, so an entry can arrive
        // in four pieces.
        const size_t size = data.size() - at < third ? data.size() - at : third;
        if (!outputer.writePart(bytesOf(data) + at, size))
            return false;
    }
    return outputer.endEntry(intact);
}

// The temporary files of entries written in pieces left in `folder`.
int leftoverParts(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    // Counts the files in folder that match the writer's temporary-file pattern; the do-while
    // counts the first match returned by FindFirstFileW too.
    HANDLE find = FindFirstFileW((folder + L"~quor*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do
        ++count;
    while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

// Holds the failures to inject and the expected outcome: whether the file was written, and how
// many creations, moves aside and writes took place.
struct RetryCase {
    int openFailures, writeFailures;
    bool written;
    int creates, movesAside, writes;
};

class DiskOutputerRetries : public testing::TestWithParam<RetryCase> {};

TEST_P(DiskOutputerRetries, FiveOpenAttemptsAndFiveWriteRepetitions) {
    const RetryCase& c = GetParam();
    TempDir temp;
    FlakyOutputer outputer(temp.path(), c.openFailures, c.writeFailures);
    std::string data = "the bytes of one entry";
    EXPECT_EQ(outputer.output(L"InstallDir\\item.dat", false, bytesOf(data), data.size()), c.written);
    EXPECT_EQ(outputer.creates, c.creates);
    EXPECT_EQ(outputer.movesAside, c.movesAside) << "no move aside after the last failed attempt";
    EXPECT_EQ(outputer.writes, c.writes);
    bool exists = false;
    std::string bytes = readFileBytes(temp.path() + L"item.dat", &exists);
    EXPECT_EQ(exists, c.written) << "a file that could not be written completely is removed";
    if (c.written) {
        EXPECT_EQ(bytes, data);
    }
    EXPECT_FALSE(fileExists(temp.path() + L"item.dat.old")) << "our own partial file is never moved aside";
}

// At most five creation attempts are made. Four failures give five creations and success; five or
// nine failures give up after five creations with four moves aside and no write. A failed write is
// repeated up to five times, so six failures give six writes and a failure. Two open failures and
// three write failures combine into three creations, two moves aside and four writes.
INSTANTIATE_TEST_SUITE_P(Counts, DiskOutputerRetries,
                         testing::Values(RetryCase{0, 0, true, 1, 0, 1}, RetryCase{1, 0, true, 2, 1, 1},
                                         RetryCase{4, 0, true, 5, 4, 1}, RetryCase{5, 0, false, 5, 4, 0},
                                         RetryCase{9, 0, false, 5, 4, 0}, RetryCase{0, 1, true, 1, 0, 2},
                                         RetryCase{0, 5, true, 1, 0, 6}, RetryCase{0, 6, false, 1, 0, 6},
                                         RetryCase{2, 3, true, 3, 2, 4}));

struct PieceRetryCase {
    int placeFailures, writeFailures;
    bool written;
    int places, movesAside, writes;
    // Like RetryCase, but it counts placements of the finished file. onDisk is compared only when
    // the entry fails.
    const char* onDisk; // what the target holds afterwards
};

class DiskOutputerPieces : public testing::TestWithParam<PieceRetryCase> {};

// An entry in pieces: a failed write is repeated from the start of its piece,
// five repetitions for the entry; the finished file takes the target's place,
// a target in use going aside first, five attempts. Whatever happens, the
// target holds either the new entry or what it held before, and no temporary
// file stays behind.
TEST_P(DiskOutputerPieces, RetriesKeepTheTargetWholeOrAsItWas) {
    const PieceRetryCase& c = GetParam();
    TempDir temp;
    std::wstring target = temp.path() + L"item.dat";
    ASSERT_TRUE(writeFileBytes(target, "previous"));
    FlakyOutputer outputer(temp.path(), 0, c.writeFailures, c.placeFailures);
    std::string data = "the bytes of one entry, handed over in pieces";
    EXPECT_EQ(writeInPieces(outputer, L"InstallDir\\item.dat", data), c.written);
    EXPECT_EQ(outputer.places, c.places);
    EXPECT_EQ(outputer.movesAside, c.movesAside);
    EXPECT_EQ(outputer.writes, c.writes);
    EXPECT_EQ(readFileBytes(target), c.written ? data : std::string(c.onDisk));
    // A .old is expected only when a move aside happened and the entry was then written; a failed
    // placement puts the target back and leaves no .old.
    EXPECT_EQ(fileExists(target + L".old"), c.written && c.movesAside > 0);
    EXPECT_EQ(leftoverParts(temp.path()), 0);
}

// The 45-byte entry comes in three pieces, so writes start at 3. One failed write adds one (4) and
// five add five (8). A sixth write failure ends the entry before any placement, leaving
// "previous". Each failed placement moves the target aside before the next attempt; five failures
// give up with four moves aside and the previous bytes restored.
INSTANTIATE_TEST_SUITE_P(
    Counts, DiskOutputerPieces,
    testing::Values(PieceRetryCase{0, 0, true, 1, 0, 3, ""}, PieceRetryCase{1, 0, true, 2, 1, 3, ""},
                    PieceRetryCase{4, 0, true, 5, 4, 3, ""}, PieceRetryCase{5, 0, false, 5, 4, 3, "previous"},
                    PieceRetryCase{0, 1, true, 1, 0, 4, ""}, PieceRetryCase{0, 5, true, 1, 0, 8, ""},
                    PieceRetryCase{0, 6, false, 0, 0, 6, "previous"},
                    PieceRetryCase{2, 3, true, 3, 2, 6, ""}));

TEST(DiskOutputer, DamagedEntryInPiecesLeavesTheTargetAsItWas) {
    TempDir temp;
    std::wstring target = temp.path() + L"Quor.exe";
    ASSERT_TRUE(writeFileBytes(target, "the previous product"));
    CDiskOutputer outputer(temp.path(), nullptr);
    // A false CRC verdict still returns true. The entry is dropped, the target keeps its bytes, no
    // .old appears and the temporary file is deleted.
    EXPECT_TRUE(writeInPieces(outputer, L"InstallDir\\Quor.exe", "bytes that failed their CRC", false));
    EXPECT_EQ(readFileBytes(target), "the previous product");
    EXPECT_FALSE(fileExists(target + L".old"));
    EXPECT_EQ(leftoverParts(temp.path()), 0);
    // The next entry is written as usual.
    EXPECT_TRUE(writeInPieces(outputer, L"InstallDir\\next.dat", "the next entry"));
    EXPECT_EQ(readFileBytes(temp.path() + L"next.dat"), "the next entry");
}

TEST(DiskOutputer, FileInUseIsMovedAsideForAnEntryInPieces) {
    TempDir temp;
    std::wstring target = temp.path() + L"Quor.exe";
    ASSERT_TRUE(writeFileBytes(target, "running"));
    ASSERT_TRUE(writeFileBytes(target + L".old", "older"));
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CDiskOutputer outputer(temp.path(), nullptr);
    std::string data = "new product, large enough to come in pieces";
    // Here the finished temporary file takes the target's place after the held file has gone to
    // .old, which replaces the older .old.
    EXPECT_TRUE(writeInPieces(outputer, L"InstallDir\\Quor.exe", data));
    CloseHandle(held);
    EXPECT_EQ(readFileBytes(target), data);
    EXPECT_EQ(readFileBytes(target + L".old"), "running");
    EXPECT_EQ(leftoverParts(temp.path()), 0);
}

TEST(DiskOutputer, EntryInPiecesIsRefusedOrSkippedLikeAWholeOne) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    CDiskOutputer outputer(install, nullptr);
    EXPECT_FALSE(writeInPieces(outputer, L"InstallDir\\..\\escaped.txt", "escape"));
    EXPECT_FALSE(fileExists(temp.path() + L"escaped.txt"));
    // A root entry given in pieces succeeds without writing anything, and the following entry
    // creates its missing parent folders.
    EXPECT_TRUE(writeInPieces(outputer, L"InstallDir", "a root entry"));
    EXPECT_FALSE(fileExists(install + L"InstallDir"));
    EXPECT_TRUE(writeInPieces(outputer, L"InstallDir/8.17.0.0/deep/big.dat", "created on the way"));
    EXPECT_EQ(readFileBytes(install + L"8.17.0.0\\deep\\big.dat"), "created on the way");
}

TEST(DiskOutputer, FailedWriteRemovesItsFileAndPutsBackWhatWasMovedAside) {
    TempDir temp;
    std::wstring target = temp.path() + L"Quor.exe";
    ASSERT_TRUE(writeFileBytes(target, "the previous product"));
    ASSERT_TRUE(writeFileBytes(target + L".old", "an older one"));
    // The first creation fails as for a file in use: the previous product goes aside.
    FlakyOutputer outputer(temp.path(), 1, 99);
    std::string data = "a new product that does not fit";
    // The first creation fails, so the previous file goes aside and replaces the older .old. Every
    // write then fails past the five repetitions, and the previous file is renamed back, so no
    // .old remains at all.
    EXPECT_FALSE(outputer.output(L"InstallDir\\Quor.exe", false, bytesOf(data), data.size()));
    EXPECT_EQ(readFileBytes(target), "the previous product");
    EXPECT_FALSE(fileExists(target + L".old"));
}

TEST(DiskOutputer, OpenFailingAfterTheMoveAsidePutsThePreviousFileBack) {
    TempDir temp;
    std::wstring target = temp.path() + L"Quor.exe";
    ASSERT_TRUE(writeFileBytes(target, "the previous product"));
    FlakyOutputer outputer(temp.path(), 5, 0);
    std::string data = "a new product";
    EXPECT_FALSE(outputer.output(L"InstallDir\\Quor.exe", false, bytesOf(data), data.size()));
    // Five failed creations leave four moves aside. After the last failure the previous file is
    // renamed back under its own name.
    EXPECT_EQ(outputer.movesAside, 4);
    EXPECT_EQ(readFileBytes(target), "the previous product");
    EXPECT_FALSE(fileExists(target + L".old"));
}

TEST(DiskOutputer, EntriesOfAnUnresolvedRootAreRefused) {
    TempDir temp;
    // forInstallDirectory adds the trailing backslash and takes the system temp folder as the temp
    // root.
    TargetRoots roots = TargetRoots::forInstallDirectory(temp.path() + L"inst");
    EXPECT_EQ(roots.install, temp.path() + L"inst\\");
    EXPECT_EQ(roots.temp, tempVariable());
    roots.temp.clear();
    roots.bzq.clear();
    CDiskOutputer outputer(roots, nullptr);
    EntryTarget target;
    EXPECT_FALSE(outputer.mapEntry(L"TEMP/t.txt", &target));
    EXPECT_FALSE(outputer.mapEntry(L"BZQ\\b.txt", &target));
    // With a root cleared, every path under it is refused, but the bare root name is still
    // accepted as a root entry.
    EXPECT_TRUE(outputer.mapEntry(L"TEMP", &target)) << "the root folder entry itself needs no place";
    EXPECT_TRUE(target.isRootEntry);
    // The EntryTarget overload also reports the root directory that the mapped path lies under.
    ASSERT_TRUE(outputer.mapEntry(L"InstallDir/a/b.txt", &target));
    EXPECT_EQ(target.directory, roots.install);
    EXPECT_EQ(target.path, roots.install + L"a\\b.txt");
}

TEST(DiskOutputer, NeverWritesThroughALinkedFolder) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    std::wstring user = temp.path() + L"user files\\";
    ASSERT_TRUE(quor::createDirectoryTree(install));
    ASSERT_TRUE(quor::createDirectoryTree(user + L"image"));
    ASSERT_TRUE(writeFileBytes(user + L"quorrun.exe", "the user's own"));
    // The version folder inside the install folder becomes a link to a user folder that holds a
    // file with the entry's name. Whichever branch below applies, the user's file must keep its
    // bytes, no folder may appear in the user folder and no .old may be made there.
    FolderLink link(install + L"8.17.0.0", user);
    ASSERT_TRUE(link.made());
    CDiskOutputer outputer(install, nullptr);
    std::string data = "payload";
    bool written = outputer.output(L"InstallDir\\8.17.0.0\\quorrun.exe", false, bytesOf(data), data.size());
    bool folder = outputer.output(L"InstallDir\\8.17.0.0\\image\\more", true, nullptr, 0);
    DWORD attributes = GetFileAttributesW((install + L"8.17.0.0").c_str());
    bool stillLinked = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (stillLinked) {
        // The link could not be removed (so under Wine): the entry is refused.
        EXPECT_FALSE(written);
        EXPECT_FALSE(folder);
    } else {
        // It was removed: a real folder holds the entry.
        EXPECT_TRUE(written);
        EXPECT_EQ(readFileBytes(install + L"8.17.0.0\\quorrun.exe"), data);
    }
    EXPECT_EQ(readFileBytes(user + L"quorrun.exe"), "the user's own");
    EXPECT_FALSE(directoryExists(user + L"image\\more"));
    EXPECT_FALSE(fileExists(user + L"quorrun.exe.old"));
}

// Keeps only the progress calls, so the test can check their number and values.
class ProgressListener : public QuorSetupListener {
public:
    void onCheckResult(int) override {}
    void onQuorRunning() override {}
    void onDecompressBegin() override {}
    void onDecompressProgress(int index, int count) override { steps.push_back({index, count}); }
    void onDecompressFail(const std::wstring&) override {}
    void onDecompressFinish(bool) override {}
    std::vector<std::pair<int, int>> steps;
};

TEST(DiskOutputer, ForwardsProgressToTheListener) {
    ProgressListener listener;
    CDiskOutputer outputer(L"C:\\inst\\", &listener);
    outputer.progress(0, 3);
    outputer.progress(2, 3);
    ASSERT_EQ(listener.steps.size(), 2u);
    EXPECT_EQ(listener.steps[1], std::make_pair(2, 3));
    CDiskOutputer silent(L"C:\\inst\\", nullptr);
    // With a null listener, progress must simply return; the test passes if nothing is called and
    // it does not crash.
    silent.progress(0, 1); // no listener: nothing to call
}

} // namespace
