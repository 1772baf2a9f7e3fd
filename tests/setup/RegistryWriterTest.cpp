/*
 * Tests the registry writer, which records an install directory under the product key, the current
 * user's Run key and an uninstall entry, and writes the product's own auto-start value only on
 * request. Each test starts and ends by deleting every key and value the writer may create, and
 * the fixture makes sure the Run key exists. Values are read back through test helpers and checked
 * for type and exact byte length. The process log is searched for the lines the writer logs on
 * failure, on an empty directory and on auto-run.
 */
#include "setup/integration/QuorRegistryWriter.h"

#include "base/LogFile.h"
#include "base/ProductRegistry.h"
#include "setup/integration/QuorWebAddresses.h"

#include "tests/support/Files.h"
#include "tests/support/Registry.h"

#include <gtest/gtest.h>

namespace {

namespace product = quor::product;

// The uninstall entry is a subkey of the uninstall root, named by the product constant.
const std::wstring kUninstallKey = std::wstring(product::kUninstallRoot) + L"\\" + product::kUninstallEntry;
const std::wstring kDir = L"C:\\Program Files\\belvane\\quor\\";

// Removes everything the writer may create, before and after each test.
void removeProductEntries() {
    // RegDeleteTreeW removes the key with all its subkeys. Its result is ignored, so cleanup also
    // runs on a registry where nothing was written.
    RegDeleteTreeW(HKEY_CURRENT_USER, product::kProductKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey.c_str());
    deleteRegistryValue(HKEY_CURRENT_USER, product::kRunKey, product::kAssistantRunValue);
    deleteRegistryValue(HKEY_CURRENT_USER, product::kRunKey, product::kProductRunValue);
}

std::wstring logText() {
    // Reads the whole process log as UTF-16 text, so a test can search it for a line the writer
    // logged.
    return utf16Text(readFileBytes(quor::processLog().path()));
}

class RegistryWriter : public testing::Test {
protected:
    void SetUp() override {
        removeProductEntries();
        // The Run key exists on every Windows system.
        HKEY run = nullptr;
        // RegCreateKeyExW opens the key if it already exists, so this recreates Run only when it
        // is missing.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, product::kRunKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &run, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(run);
    }
    void TearDown() override { removeProductEntries(); }
};

struct Expected {
    std::wstring key;
    const wchar_t* name;
    std::wstring data;
};

// Each value is REG_SZ with exactly the string's code units: no terminator.
void expectStringValue(const Expected& e) {
    RegistryValue v = readRegistryValue(HKEY_CURRENT_USER, e.key, e.name);
    ASSERT_TRUE(v.found) << e.name;
    EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ)) << e.name;
    // Two bytes per UTF-16 code unit; a value stored with its terminating null would be two bytes
    // longer.
    EXPECT_EQ(v.bytes.size(), e.data.size() * 2) << e.name;
    EXPECT_EQ(v.text(), e.data) << e.name;
}

} // namespace

TEST_F(RegistryWriter, WritesProductKeyAssistantAndUninstallEntry) {
    QuorRegistryWriter(kDir).writeRegedit();

    const Expected values[] = {
        {product::kProductKey, L"InstallDir", kDir},
        {product::kProductKey, L"RootPath", kDir},
        {product::kRunKey, L"QuorAssistant", kDir + L"8.17.0.0\\quorassistant.exe"},
        {kUninstallKey, L"UninstallString", kDir + L"Uninstall.exe"},
        {kUninstallKey, L"DisplayName", L"Quor8"},
        {kUninstallKey, L"Publisher", L"Belvane游戏网"},
        {kUninstallKey, L"URLInfoAbout", quor::web::officialHomePage()},
        {kUninstallKey, L"DisplayVersion", L"8.17.0.0"},
        {kUninstallKey, L"InstallLocation", kDir},
        {kUninstallKey, L"DisplayIcon", kDir + L"Quor.exe,0"},
        {kUninstallKey, L"QuietUninstallString", L"\"" + kDir + L"Uninstall.exe\" -silence"},
    };
    for (const Expected& e : values)
        expectStringValue(e);
    for (const wchar_t* name : {L"NoModify", L"NoRepair"}) {
        RegistryValue flag = readRegistryValue(HKEY_CURRENT_USER, kUninstallKey, name);
        EXPECT_EQ(flag.type, static_cast<DWORD>(REG_DWORD)) << name;
        // Both flags must be REG_DWORD with the value 1, which is stored little-endian as the
        // bytes 01 00 00 00.
        EXPECT_EQ(flag.bytes, std::string("\x01\0\0\0", 4)) << name;
    }
    // This test program carries no payload: no size is better than a wrong one.
    EXPECT_FALSE(readRegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"EstimatedSize").found);
    EXPECT_FALSE(readRegistryValue(HKEY_CURRENT_USER, product::kRunKey, L"Quor").found)
        << "the product's own auto-start is written on request only";
}

TEST_F(RegistryWriter, HomePageAddressHasRootPath) {
    std::wstring home = quor::web::officialHomePage();
    // The address must begin with the https scheme, and the first slash after its eight characters
    // must be the last character.
    ASSERT_EQ(home.rfind(L"https://", 0), 0u);
    EXPECT_EQ(home.find(L'/', 8), home.size() - 1) << "the path is \"/\"";
}

TEST_F(RegistryWriter, ReinstallReplacesEveryValue) {
    QuorRegistryWriter(L"D:\\old place\\").writeRegedit();
    // The second write must overwrite each value and leave nothing from the first directory.
    QuorRegistryWriter(kDir).writeRegedit();
    expectStringValue({product::kProductKey, L"InstallDir", kDir});
    expectStringValue({product::kProductKey, L"RootPath", kDir});
    expectStringValue({product::kRunKey, L"QuorAssistant", kDir + L"8.17.0.0\\quorassistant.exe"});
    expectStringValue({kUninstallKey, L"UninstallString", kDir + L"Uninstall.exe"});
}

TEST_F(RegistryWriter, SetAutoRunWritesProductRunValue) {
    QuorRegistryWriter(kDir).setAutoRun();
    expectStringValue({product::kRunKey, L"Quor", kDir + L"Quor.exe"});
    EXPECT_NE(logText().find(L"QuorSetupCore::setAutoRun, write REGEDIT (auto run Quor)."),
              std::wstring::npos);
}

// Without the Run key the assistant's step fails with its log line; the other
// steps still write their values, and setAutoRun creates nothing.
TEST_F(RegistryWriter, MissingRunKeyFailsOnlyThatStep) {
    // Keep whatever the prefix had under Run and put it back afterwards.
    const wchar_t* backupKey = L"Software\\QuorTestRunBackup";
    // Clears any backup left by an earlier run before Run is copied into it.
    RegDeleteTreeW(HKEY_CURRENT_USER, backupKey);
    HKEY run = nullptr, backup = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, product::kRunKey, 0, KEY_READ, &run), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, backupKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &backup,
                              nullptr),
              ERROR_SUCCESS);
    // RegCopyTreeW copies every value and subkey of Run, so they can be put back after the key is
    // deleted.
    ASSERT_EQ(RegCopyTreeW(run, nullptr, backup), ERROR_SUCCESS);
    RegCloseKey(run);
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, product::kRunKey), ERROR_SUCCESS);
    HKEY probe = nullptr;
    bool gone = RegOpenKeyExW(HKEY_CURRENT_USER, product::kRunKey, 0, KEY_READ, &probe) != ERROR_SUCCESS;
    if (!gone)
        RegCloseKey(probe);
    ASSERT_TRUE(gone);

    // Both calls run with the Run key gone; only the assistant's step logs an error.
    QuorRegistryWriter(kDir).writeRegedit();
    QuorRegistryWriter(kDir).setAutoRun();

    EXPECT_NE(logText().find(
                  L"QuorAssistant: QuorSetupCore::_writeRegistForQuorAssistant, write error !!! strPath:" +
                  kDir + L"8.17.0.0\\quorassistant.exe"),
              std::wstring::npos);
    expectStringValue({product::kProductKey, L"InstallDir", kDir});
    expectStringValue({product::kProductKey, L"RootPath", kDir});
    expectStringValue({kUninstallKey, L"DisplayVersion", L"8.17.0.0"});
    gone = RegOpenKeyExW(HKEY_CURRENT_USER, product::kRunKey, 0, KEY_READ, &probe) != ERROR_SUCCESS;
    if (!gone)
        RegCloseKey(probe);
    EXPECT_TRUE(gone) << "the writer opens the Run key, it never creates it";

    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, product::kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &run, nullptr),
              ERROR_SUCCESS);
    // Restores the Run key's former values from the backup before the backup key is deleted.
    EXPECT_EQ(RegCopyTreeW(backup, nullptr, run), ERROR_SUCCESS);
    RegCloseKey(run);
    RegCloseKey(backup);
    RegDeleteTreeW(HKEY_CURRENT_USER, backupKey);
}

TEST_F(RegistryWriter, EmptyInstallDirectoryWritesNothing) {
    // With an empty directory, neither call writes any value, and the writer logs that nothing was
    // written.
    QuorRegistryWriter(L"").writeRegedit();
    QuorRegistryWriter(L"").setAutoRun();
    EXPECT_FALSE(readRegistryValue(HKEY_CURRENT_USER, product::kProductKey, L"InstallDir").found);
    EXPECT_FALSE(readRegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"UninstallString").found);
    EXPECT_FALSE(readRegistryValue(HKEY_CURRENT_USER, product::kRunKey, L"Quor").found);
    EXPECT_NE(logText().find(L"QuorSetupCore::_writeRegedit, install directory is empty, nothing written."),
              std::wstring::npos);
}
