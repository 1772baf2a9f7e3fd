// The finish page's operations, driven through the setup controller as the main
// window calls them, against a prepared install directory in the test prefix.
#include "setup/app/QuorSetupControl.h"

#include "base/KnownFolders.h"
#include "base/ProductPaths.h"
#include "base/ProductRegistry.h"
#include "setup/integration/QuorWebAddresses.h"

#include "tests/support/BrowserStandIn.h"
#include "tests/support/Files.h"
#include "tests/support/Journal.h"
#include "tests/support/Process.h"
#include "tests/support/Registry.h"
#include "tests/support/ShellLink.h"
#include "tests/support/TempDir.h"

#include <shlobj.h>

#include <gtest/gtest.h>

namespace {

namespace product = quor::product;

// The recorder is found relative to testBinDirectory(). Each start of a copy of it is expected to
// add an entry to the journal named by QUOR_RECORDER_LOG.
std::wstring recorderProgram() {
    return testBinDirectory() + L"..\\tests\\tool_recorder.exe";
}

// The HRESULT is not checked, so a failed lookup leaves the zero-filled buffer and returns an
// empty string.
std::wstring shellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

class FinishPageActions : public testing::Test {
protected:
    // The version image folder must exist before setSetupPath gets the same directory without its
    // trailing backslash. cleanUp runs last so that a link, favourite or Run value left by an
    // earlier run cannot satisfy this run's assertions.
    void SetUp() override {
        installDir = root.path() + L"Quor Dir\\";
        journal = root.path() + L"journal.log";
        ASSERT_TRUE(quor::createDirectoryTree(installDir + L"8.17.0.0\\image"));
        // Recorder copies started during a test write their entries to this file; TearDown clears
        // the variable again.
        SetEnvironmentVariableW(L"QUOR_RECORDER_LOG", journal.c_str());
        control.setSetupPath(root.path() + L"Quor Dir");
        gameBoxLink = shellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Tessel游戏.lnk";
        favourite = shellFolder(CSIDL_FAVORITES) + L"\\Belvane游戏网.url";
        cleanUp();
    }
    void TearDown() override {
        cleanUp();
        SetEnvironmentVariableW(L"QUOR_RECORDER_LOG", nullptr);
    }
    // Results are ignored, since a missing value or file is the usual case.
    void cleanUp() {
        deleteRegistryValue(HKEY_CURRENT_USER, product::kRunKey, product::kProductRunValue);
        DeleteFileW(gameBoxLink.c_str());
        DeleteFileW(favourite.c_str());
    }

    TempDir root;
    // installDir ends with a backslash, so file names are appended to it directly.
    std::wstring installDir, journal, gameBoxLink, favourite;
    QuorSetupControl control;
};

} // namespace

// Quor.exe here is a copy of the recorder, so its start shows up in the journal. The test expects
// exactly one entry with no arguments, run from productDataDir(). Trailing backslashes are
// stripped on both sides because either path may end with one.
TEST_F(FinishPageActions, RunQuorStartsTheProductInTheDataDirectory) {
    ASSERT_TRUE(CopyFileW(recorderProgram().c_str(), (installDir + L"Quor.exe").c_str(), FALSE));
    control.runQuor();
    std::vector<JournalEntry> ran = waitForJournal(journal, 1);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].program, L"Quor.exe");
    EXPECT_TRUE(argumentsOf(ran[0].commandLine).empty());
    EXPECT_EQ(withoutTrailingBackslash(ran[0].currentDir), withoutTrailingBackslash(quor::productDataDir()));
}

TEST_F(FinishPageActions, SetAutoRunWritesTheProductRunValue) {
    HKEY run = nullptr;
    // The Run key is created beforehand, so setAutoRun only has to write the value into an
    // existing key.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, product::kRunKey, 0, nullptr, 0, KEY_WRITE, nullptr, &run,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(run);
    control.setAutoRun();
    RegistryValue value = readRegistryValue(HKEY_CURRENT_USER, product::kRunKey, L"Quor");
    ASSERT_TRUE(value.found);
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(value.text(), installDir + L"Quor.exe");
    // The byte count equals two bytes per UTF-16 character of the path, so no terminating null is
    // counted in the value as readRegistryValue returns it.
    EXPECT_EQ(value.bytes.size(), (installDir + L"Quor.exe").size() * 2);
}

TEST_F(FinishPageActions, CollectBelvaneWritesTheFavourite) {
    control.collectBelvane();
    std::string bytes = readFileBytes(favourite);
    std::wstring expected = L"[InternetShortcut]\nURL=" + quor::web::portalFavouritePage();
    // The favourite must be raw UTF-16 with no byte-order mark, an LF line break and nothing after
    // the URL. Only then is its size exactly twice the expected character count.
    ASSERT_EQ(bytes.size(), expected.size() * 2);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), expected.size()), expected);
}

TEST_F(FinishPageActions, GameBoxShortcutNeedsItsIcon) {
    // Without tessel.ico no link may be made. After any content is written to that file, the
    // second call must create a link that uses it as its icon.
    control.createGameBoxShortcut();
    EXPECT_FALSE(fileExists(gameBoxLink));
    std::wstring icon = installDir + L"8.17.0.0\\image\\tessel.ico";
    ASSERT_TRUE(writeFileBytes(icon, "icon"));
    control.createGameBoxShortcut();
    ShellLinkInfo info = readShellLink(gameBoxLink);
    ASSERT_TRUE(info.loaded);
    // The target is compared through sameLinkAddress rather than plain string equality.
    EXPECT_TRUE(sameLinkAddress(
        info.target, L"quor://gamebox/6C61756E63685F747970653A747970655E3D5E71756F726465736B6C6E6B"));
    EXPECT_EQ(info.icon, icon);
}

TEST_F(FinishPageActions, WebPagesOpenInTheDefaultBrowserEitherWay) {
    // The journal keeps earlier entries, so the second wait asks for two and reads index 1. The
    // other-browser case only checks the first argument, while the built-in case requires the
    // portal page to be the only argument.
    BrowserStandIn browser(root.path());
    ASSERT_TRUE(browser.useOtherBrowser(recorderProgram()));
    control.viewReleaseNote();
    std::vector<JournalEntry> ran = waitForJournal(journal, 1, 10000);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].program, L"browser.exe");
    ASSERT_FALSE(argumentsOf(ran[0].commandLine).empty());
    EXPECT_EQ(argumentsOf(ran[0].commandLine)[0], quor::web::releaseNotesPage());

    ASSERT_TRUE(browser.useBuiltInBrowser(recorderProgram()));
    control.openBelvanePage();
    ran = waitForJournal(journal, 2, 10000);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1].program, L"iexplore.exe");
    EXPECT_EQ(argumentsOf(ran[1].commandLine), std::vector<std::wstring>{quor::web::portalPage()});
}
