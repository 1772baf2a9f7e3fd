/*
 * Checks what the extraction worker's cleanUpFile removes under a temporary install directory and
 * its per-install data directory. The first test fills both with caches, marker files, old layout
 * files, version directories named in Launcher.xml and files that must survive, then runs the
 * cleanup and checks each path. The second test checks that an install path that does not exist is
 * left uncreated while the data directory is created. The helper put writes a file after creating
 * its parent folders, and isEmptyDirectory enumerates a folder.
 */
#include "setup/extraction/QuorSetupDecompressor.h"

#include "base/KnownFolders.h"
#include "base/ProductPaths.h"

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Cuts the path at its last backslash to get the parent folder, so the path must contain one. The
// text defaults to "x". A failed ASSERT here leaves only this helper, not the calling test.
void put(const std::wstring& path, const std::string& text = "x") {
    quor::createDirectoryTree(path.substr(0, path.find_last_of(L'\\')));
    ASSERT_TRUE(writeFileBytes(path, text));
}

// Returns false when the folder is missing or cannot be listed, so EXPECT_TRUE on it also proves
// the folder still exists after the cleanup. Only "." and ".." are ignored.
bool isEmptyDirectory(const std::wstring& directory) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((directory + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool empty = true;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            empty = false;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return empty;
}

} // namespace

TEST(CleanUp, RemovesCachesMarkersOldLayoutFilesAndListedVersionDirectories) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    std::wstring data = quor::setupDataDir(install);
    std::wstring update = quor::updateCacheDir(install);
    ASSERT_FALSE(data.empty());
    put(data + L"temp\\a\\b.txt");
    put(data + L"updatefiles\\u.bin");
    put(update + L"cache.bin");
    put(install + L"oem.txt");
    put(data + L"ProductInfo.txt");
    put(install + L"quorrun.exe");
    put(install + L"Quor.exe", "kept");
    put(install + L"Uninstall.exe", "kept");
    put(install + L"8.16.0.0\\sub\\old.dll");
    put(install + L"8.17.0.0\\new.dll");
    put(install + L"unlisted\\keep.txt", "kept");
    put(temp.path() + L"outside\\keep.txt", "kept");
    put(install + L"Launcher.xml", "<LauncherInfo>"
                                   "<VersionInfo No=\"8.16.0.0\" quorPath=\"8.16.0.0\"/>"
                                   "<VersionInfo No=\"8.17.0.0\" quorPath=\"8.17.0.0\"/>"
                                   "<VersionInfo No=\"9\" quorPath=\"missing\"/>"
                                   "<VersionInfo No=\"0\" quorPath=\"..\\outside\"/>"
                                   "<VersionInfo No=\"0\" quorPath=\"\"/>"
                                   "<VersionInfo No=\"0\" quorPath=\"" +
                                       std::string(temp.path().begin(), temp.path().end()) +
                                       "outside\"/>"
                                       "</LauncherInfo>");

    QuorSetupDecompressor worker;
    worker.setSetupPath(install);
    worker.cleanUpFile();

    EXPECT_TRUE(isEmptyDirectory(data + L"temp"));
    EXPECT_TRUE(isEmptyDirectory(data + L"updatefiles"));
    // The update cache path ends in a backslash, which is trimmed because isEmptyDirectory appends
    // its own "\\*".
    EXPECT_TRUE(isEmptyDirectory(update.substr(0, update.size() - 1)));
    EXPECT_FALSE(fileExists(install + L"oem.txt"));
    EXPECT_FALSE(fileExists(data + L"ProductInfo.txt"));
    EXPECT_FALSE(fileExists(install + L"quorrun.exe"));
    EXPECT_FALSE(directoryExists(install + L"8.16.0.0"));
    EXPECT_FALSE(directoryExists(install + L"8.17.0.0"));
    EXPECT_EQ(readFileBytes(install + L"Quor.exe"), "kept");
    EXPECT_EQ(readFileBytes(install + L"Uninstall.exe"), "kept");
    EXPECT_EQ(readFileBytes(install + L"unlisted\\keep.txt"), "kept");
    EXPECT_EQ(readFileBytes(temp.path() + L"outside\\keep.txt"), "kept")
        << "never outside the install directory";
    // The data folder lies under the product data folder rather than under temp, so TempDir does
    // not remove it.
    TempDir::removeTree(data);
}

TEST(CleanUp, FirstInstallationTouchesNothingAndCreatesTheDataDirectory) {
    TempDir temp;
    std::wstring install = temp.path() + L"fresh\\";
    // The same path as the data directory, without creating it.
    std::wstring data = quor::productDataDir() + L"setup\\" + quor::pathKey(install) + L"\\";
    // Clears anything left by an earlier run, so that the later check shows cleanUpFile itself
    // created the folder.
    TempDir::removeTree(data);
    ASSERT_FALSE(directoryExists(data));
    QuorSetupDecompressor worker;
    worker.setSetupPath(install);
    worker.cleanUpFile();
    // Cleanup on a first installation must not create the install folder.
    EXPECT_FALSE(directoryExists(install));
    EXPECT_TRUE(directoryExists(data));
    TempDir::removeTree(data);
}
