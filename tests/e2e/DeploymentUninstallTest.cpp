// The installer and uninstaller as deployment tools use them: a silent
// installation, the uninstall entry they read, and its quiet uninstall command
// run the way they run it (CreateProcess with the whole string as command line).
#include "base/KnownFolders.h"
#include "base/ProductRegistry.h"
#include "base/ProductShortcuts.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/ProductEntries.h"
#include "tests/support/Registry.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace product = quor::product;

// The product's uninstall entry under HKEY_CURRENT_USER, which the registry checks read and
// cleanUp deletes.
const std::wstring kUninstallKey = productUninstallKey();

// The folder the test waits on after the quiet uninstall, where the relaunched uninstaller copy
// runs.
std::wstring uninstallCopies() {
    return quor::roamingAppDataFolder() + L"\\belvane\\quor\\setup\\uninstall\\";
}

// The bytes of every file below `directory` (ends with "\").
uint64_t treeBytes(const std::wstring& directory) {
    uint64_t total = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((directory + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            total += treeBytes(directory + name + L"\\");
        else
            total += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return total;
}

// The images of the processes that run a program from below `directory`.
std::vector<std::wstring> programsRunningUnder(const std::wstring& directory) {
    std::vector<std::wstring> images;
    forEachProcessImage(0, [&](HANDLE, const std::wstring& image) {
        if (isImageUnder(image, directory))
            images.push_back(image);
        return true;
    });
    return images;
}

DWORD dwordOf(const RegistryValue& value) {
    DWORD number = 0;
    // Only a value of exactly four bytes is read; any other size gives 0, so the comparisons fail.
    if (value.bytes.size() == sizeof number)
        memcpy(&number, value.bytes.data(), sizeof number);
    return number;
}

class Deployment : public testing::Test {
protected:
    void SetUp() override {
        // Starting with cleanUp keeps leftover entries and shortcuts from an earlier run from
        // hiding what this installation writes.
        cleanUp();
        // A directory with a blank: the quiet command must quote it.
        install = temp.path() + L"Quor Deployed\\";
        ProcessResult setup =
            installSilently(testBinDirectory() + L"QuorSetup.exe", install.substr(0, install.size() - 1));
        ASSERT_TRUE(setup.ended);
        ASSERT_EQ(setup.code(), 0);
        ASSERT_TRUE(fileExists(install + L"Uninstall.exe"));
    }
    void TearDown() override {
        // Processes running from the installation are ended before cleanUp, because the
        // installation leaves its assistant running.
        endProcessesUnder(install);
        cleanUp();
    }

    void cleanUp() {
        RegDeleteTreeW(HKEY_CURRENT_USER, product::kProductKey);
        RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey.c_str());
        for (const wchar_t* name : {product::kAssistantRunValue, product::kProductRunValue})
            deleteRegistryValue(HKEY_CURRENT_USER, product::kRunKey, name);
        for (const std::wstring& link : productInstallerLinks())
            DeleteFileW(link.c_str());
        // Only an empty folder is removed, so this goes after the shortcuts are deleted.
        RemoveDirectoryW(productMakerFolder().c_str());
    }

    RegistryValue entryValue(const wchar_t* name) const {
        return readRegistryValue(HKEY_CURRENT_USER, kUninstallKey, name);
    }

    TempDir temp;
    std::wstring install;
};

TEST_F(Deployment, UninstallEntryCarriesWhatAppsAndFeaturesAndTheToolsRead) {
    struct StringCase {
        const wchar_t* name;
        std::wstring expected;
    };
    const StringCase strings[] = {
        // The values every installation wrote before stay as they were.
        {L"UninstallString", install + L"Uninstall.exe"},
        {L"DisplayName", L"Quor8"},
        {L"DisplayVersion", L"8.17.0.0"},
        {L"InstallLocation", install},
        {L"DisplayIcon", install + L"Quor.exe,0"},
        {L"QuietUninstallString", L"\"" + install + L"Uninstall.exe\" -silence"},
    };
    for (const StringCase& c : strings) {
        RegistryValue value = entryValue(c.name);
        ASSERT_TRUE(value.found) << testing::PrintToString(c.name);
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ)) << testing::PrintToString(c.name);
        EXPECT_EQ(value.text(), c.expected) << testing::PrintToString(c.name);
    }
    for (const wchar_t* name : {L"NoModify", L"NoRepair"}) {
        RegistryValue value = entryValue(name);
        ASSERT_TRUE(value.found) << testing::PrintToString(name);
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_DWORD)) << testing::PrintToString(name);
        EXPECT_EQ(dwordOf(value), 1u) << testing::PrintToString(name);
    }
    // The installed files are exactly the payload's install-directory entries.
    RegistryValue size = entryValue(L"EstimatedSize");
    ASSERT_TRUE(size.found);
    EXPECT_EQ(size.type, static_cast<DWORD>(REG_DWORD));
    uint64_t bytes = treeBytes(install);
    ASSERT_GT(bytes, 0u);
    // EstimatedSize is in KiB rounded up: 1025 bytes give (1025 + 1023) / 1024 = 2.
    EXPECT_EQ(dwordOf(size), (bytes + 1023) / 1024) << bytes << " bytes installed";
}

TEST_F(Deployment, QuietUninstallCommandRemovesTheWholeInstallation) {
    // The finish page's auto-start, as a user may have chosen it.
    ASSERT_TRUE(setUserValue(product::kRunKey, product::kProductRunValue, install + L"Quor.exe"));
    ASSERT_TRUE(userValueExists(product::kRunKey, product::kAssistantRunValue));
    for (const std::wstring& link : productInstallerLinks())
        ASSERT_TRUE(fileExists(link)) << testing::PrintToString(link);
    // The assistant still running means the uninstaller has to end it before it can delete the
    // files.
    ASSERT_FALSE(programsRunningUnder(install).empty()) << "the installation left its assistant running";

    // The registry string is used unchanged as the whole command line, so the quoting of the
    // blank-containing path is what gets tested.
    std::wstring command = entryValue(L"QuietUninstallString").text();
    ASSERT_FALSE(command.empty());
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << GetLastError();
    ProcessResult run = finishProcess(pi, 60000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    // The uninstaller hands over to its copy and ends; the copy does the removal.
    ASSERT_TRUE(waitForProcessesUnder(uninstallCopies(), 60000)) << "the relaunched copy has ended";

    // From here on, every trace of the installation must be gone: its files, registry entries,
    // auto-start values, shortcuts, maker folder and running programs.
    EXPECT_FALSE(directoryExists(install)) << "no file of the installation is left";
    EXPECT_FALSE(userKeyExists(kUninstallKey.c_str())) << "Apps & Features lists it no more";
    EXPECT_FALSE(userKeyExists(product::kProductKey));
    EXPECT_FALSE(userValueExists(product::kRunKey, product::kAssistantRunValue));
    EXPECT_FALSE(userValueExists(product::kRunKey, product::kProductRunValue));
    for (const std::wstring& link : productInstallerLinks())
        EXPECT_FALSE(fileExists(link)) << testing::PrintToString(link);
    EXPECT_FALSE(directoryExists(productMakerFolder()));
    EXPECT_TRUE(programsRunningUnder(install).empty())
        << testing::PrintToString(programsRunningUnder(install));
    EXPECT_TRUE(programsRunningUnder(uninstallCopies()).empty());
}

} // namespace
