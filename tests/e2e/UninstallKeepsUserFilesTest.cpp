// An administrator installs silently into a folder that already holds files;
// later a user saves more there. Uninstalling, silently or through the deletion
// run of the interactive path, removes the product and keeps every one of
// those files, naming each kept name in the log.
#include "base/ProductPaths.h"
#include "base/ProductRegistry.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/ProductEntries.h"
#include "tests/support/Registry.h"
#include "tests/support/TempDir.h"
#include "tests/support/UninstallerRun.h"
#include "tests/support/Waiting.h"
#include "uninstall/UninstallMode.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace product = quor::product;

std::wstring dataDir() {
    return quor::productDataDir();
}
std::wstring uninstallLogPath() {
    return dataDir() + L"setup\\unistV2.log";
}

// Counts '\n' bytes, one per journal line written by the product's programs.
size_t journalLines() {
    const std::string bytes = readFileBytes(dataDir() + L"product-journal.txt");
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// The names directly inside `directory`, sorted.
std::vector<std::wstring> namesIn(const std::wstring& directory) {
    // `directory` must end with a separator, since "*" is appended to it directly. If the
    // directory cannot be listed, the result is empty.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((directory + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // Sorted by code unit, so uppercase names come before lowercase ones: "Mine", "My Documents",
    // "budget.xls", "my-notes.txt".
    std::sort(names.begin(), names.end());
    return names;
}

// Called in both SetUp and TearDown, so entries left by an earlier failed run cannot affect this
// one.
void removeProductEntries() {
    RegDeleteTreeW(HKEY_CURRENT_USER, product::kProductKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, productUninstallKey().c_str());
    for (const wchar_t* name : {product::kAssistantRunValue, product::kProductRunValue})
        deleteRegistryValue(HKEY_CURRENT_USER, product::kRunKey, name);
    for (const std::wstring& link : productInstallerLinks())
        DeleteFileW(link.c_str());
    TempDir::removeTree(productMakerFolder());
}

enum class Uninstall { Silent, DeletionRun };

class UserFilesInTheInstallDirectory : public testing::TestWithParam<Uninstall> {
protected:
    void SetUp() override {
        removeProductEntries();
        // install keeps its trailing separator for joining; the installer is given it without,
        // through substr.
        install = temp.path() + L"Tools\\";
        ASSERT_TRUE(CreateDirectoryW(install.c_str(), nullptr));
        // These files exist before the install; the ones written after it stand for what a user
        // saves later.
        ASSERT_TRUE(writeFileBytes(install + L"budget.xls", "budget"));
        ASSERT_TRUE(CreateDirectoryW((install + L"Mine").c_str(), nullptr));
        ASSERT_TRUE(writeFileBytes(install + L"Mine\\notes.txt", "notes"));
        // Deleting the journal first means the count below covers only this install's tools.
        DeleteFileW((dataDir() + L"product-journal.txt").c_str());
        ProcessResult setup =
            installSilently(testBinDirectory() + L"QuorSetup.exe", install.substr(0, install.size() - 1));
        ASSERT_TRUE(setup.ended);
        ASSERT_EQ(setup.code(), 0);
        ASSERT_TRUE(fileExists(install + L"Quor.exe"));
        // The installer's four tools start without being waited for: all of them
        // are up before the uninstaller looks for what runs from the directory.
        ASSERT_TRUE(waitUntil([] { return journalLines() >= 4; }, 30000)) << "the installer's tools ran";
        ASSERT_TRUE(writeFileBytes(install + L"my-notes.txt", "my notes"));
        ASSERT_TRUE(CreateDirectoryW((install + L"My Documents").c_str(), nullptr));
        ASSERT_TRUE(writeFileBytes(install + L"My Documents\\thesis.doc", "thesis"));
        // Removing the old log lets the checks count records of this uninstall only.
        DeleteFileW(uninstallLogPath().c_str());
    }
    void TearDown() override {
        // Processes started from the directory are ended before the entries are removed.
        endProcessesUnder(install);
        removeProductEntries();
    }

    TempDir temp;
    std::wstring install;
};

TEST_P(UserFilesInTheInstallDirectory, StayWhenTheProductIsUninstalled) {
    if (GetParam() == Uninstall::Silent) {
        // Runs with the install directory as the current directory.
        ProcessResult run = runProgram(install + L"Uninstall.exe", L"-silence", 60000, install.c_str());
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.code(), 0);
        // The copy deletes on its own; what it did is looked at once it has ended.
        ASSERT_TRUE(waitForProcessesUnder(dataDir() + L"setup\\uninstall\\", 45000)) << "the copy has ended";
    } else {
        // Started as the interactive path starts its copy, its window closed at the end.
        ProcessResult run = runUninstallerClosingItsWindow(testBinDirectory() + L"Uninstall.exe",
                                                           relaunchParameters(false, install),
                                                           CloseWhen::CleanFinished, uninstallLogPath());
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.code(), 0);
    }
    // Already in namesIn's sort order, so the vectors compare directly.
    const std::vector<std::wstring> kept = {L"Mine", L"My Documents", L"budget.xls", L"my-notes.txt"};
    EXPECT_EQ(namesIn(install), kept) << "the product is gone, the four user entries stay";
    EXPECT_EQ(readFileBytes(install + L"budget.xls"), "budget");
    EXPECT_EQ(readFileBytes(install + L"Mine\\notes.txt"), "notes");
    EXPECT_EQ(readFileBytes(install + L"my-notes.txt"), "my notes");
    EXPECT_EQ(readFileBytes(install + L"My Documents\\thesis.doc"), "thesis");

    const std::wstring log = utf16Text(readFileBytes(uninstallLogPath()));
    for (const std::wstring& name : kept) {
        // Each record carries the full path followed by ':'.
        const std::wstring line = L"QuorFileCleaner::execute, keep " + install + name + L":";
        const size_t at = log.find(line);
        EXPECT_NE(at, std::wstring::npos) << testing::PrintToString(name) << "\n"
                                          << testing::PrintToString(log);
        // Searching again from at + 1 proves the name is logged exactly once.
        EXPECT_EQ(log.find(line, at + 1), std::wstring::npos)
            << "named once: " << testing::PrintToString(name);
    }
    // The log's summary must count exactly the four kept entries.
    EXPECT_NE(log.find(L"holds 4 names the installation did not write."), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes, UserFilesInTheInstallDirectory,
                         testing::Values(Uninstall::Silent, Uninstall::DeletionRun),
                         [](const testing::TestParamInfo<Uninstall>& info) {
                             // Gives the instances readable names instead of indices.
                             return info.param == Uninstall::Silent ? "Silent" : "DeletionRun";
                         });

} // namespace
