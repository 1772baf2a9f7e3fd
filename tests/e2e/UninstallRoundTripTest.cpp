// The installer's own payload, installed silently and then removed by the
// Uninstall.exe it brought: the sample product's programs write their lines to
// the product journal, so the test sees which tools the uninstaller ran, how and where.
#include "base/KnownFolders.h"
#include "base/ProductPaths.h"
#include "base/ProductRegistry.h"
#include "base/ProductShortcuts.h"
#include "base/Utf8.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/Process.h"
#include "tests/support/ProductEntries.h"
#include "tests/support/Registry.h"
#include "tests/support/ShellLink.h"
#include "tests/support/TempDir.h"
#include "tests/support/UninstallerRun.h"
#include "tests/support/Waiting.h"
#include "uninstall/UninstallMode.h"

#include <windows.h>

#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace product = quor::product;

// Computed once, at static initialisation.
const std::wstring kUninstallKey = productUninstallKey();
// Neighbours of the product's entries that belong to someone else.
const wchar_t* kOtherRunValue = L"QuorRoundTripNeighbour";
const wchar_t* kOtherLinkName = L"QuorRoundTripNeighbour.lnk";

std::wstring dataDir() {
    return quor::roamingAppDataFolder() + L"\\belvane\\quor\\";
}
std::wstring journalPath() {
    return dataDir() + L"product-journal.txt";
}
std::wstring uninstallLog() {
    return logFileText(uninstallLogPath());
}

struct JournalLine {
    std::wstring program, commandLine, workingDirectory;
};

// Splits the journal on CRLF. The program is the text before the first tab, the working directory
// the text after the last tab, and the command line everything between. "a\tb\tc" gives a, b, c.
// Lines with fewer than two tabs are skipped.
std::vector<JournalLine> readJournal() {
    std::vector<JournalLine> lines;
    std::wstring text = quor::fromUtf8(readFileBytes(journalPath()));
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(L"\r\n", at);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(at, end - at);
        size_t a = line.find(L'\t'), b = line.rfind(L'\t');
        if (a != std::wstring::npos && b != a)
            lines.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
        // Skips the CRLF; for a last line without one, at passes text.size() and ends the loop.
        at = end + 2;
    }
    return lines;
}

// A handle (to wait on) of the process that runs `program`, or null.
HANDLE openProcessOf(const std::wstring& program) {
    HANDLE found = nullptr;
    forEachProcessImage(SYNCHRONIZE, [&](HANDLE process, const std::wstring& image) {
        if (CompareStringOrdinal(image.c_str(), static_cast<int>(image.size()), program.c_str(),
                                 static_cast<int>(program.size()), TRUE) != CSTR_EQUAL)
            return true;
        DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &found, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        return false;
    });
    return found;
}

class RoundTrip : public testing::Test {
protected:
    void SetUp() override {
        desktop = productShellFolder(CSIDL_DESKTOPDIRECTORY);
        makerFolder = productMakerFolder();
        startMenu = productShellFolder(CSIDL_STARTMENU);
        favourite = productShellFolder(CSIDL_FAVORITES) + L"\\" + product::kFavouriteFile;
        taskBar = quor::roamingAppDataFolder() +
                  L"\\Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar";
        // Removes any leftovers first, so the install starts from a clean state.
        cleanUp();
        install = temp.path() + L"Quor Round Trip\\";
        DeleteFileW(journalPath().c_str());
        ProcessResult setup =
            installSilently(testBinDirectory() + L"QuorSetup.exe", install.substr(0, install.size() - 1));
        ASSERT_TRUE(setup.ended);
        ASSERT_EQ(setup.code(), 0);
        ASSERT_TRUE(fileExists(install + L"Uninstall.exe"));
        ASSERT_TRUE(fileExists(install + L"Quor.exe"));
        // The product keeps its installation count beside its other per-installation data.
        productInfo = quor::setupDataDir(install) + L"ProductInfo.txt";
        // Starts with a UTF-8 BOM; the file must survive the uninstall as kept product data.
        ASSERT_TRUE(writeFileBytes(productInfo, "\xEF\xBB\xBFinstallcount=3\r\n"));
        // The installer's four tools start without being waited for; their lines
        // must be in before the journal is cleared, and the assistant stays up.
        ASSERT_TRUE(waitUntil([&] { return readJournal().size() >= 4; }, 30000))
            << "the installer's tools ran";
        // The handle lets the test later wait for the assistant to be ended.
        assistant = openProcessOf(install + L"8.17.0.0\\quorassistant.exe");
        ASSERT_NE(assistant, nullptr) << "the installation left its assistant running";
        // A zero timeout that returns WAIT_TIMEOUT shows the assistant is still running.
        ASSERT_EQ(WaitForSingleObject(assistant, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        // What is not the installation's: the user's file beside it and the
        // product data that the uninstaller keeps.
        userFile = temp.path() + L"notes beside Quor.txt";
        ASSERT_TRUE(writeFileBytes(userFile, "mine"));
        keptData = {productInfo, quor::setupDataDir(install) + L"lang.config",
                    quor::setupDataDir(install) + L"ReleaseNotes.txt"};
        for (const std::wstring& file : keptData)
            ASSERT_TRUE(fileExists(file)) << testing::PrintToString(file);
        // Cleared again, so the journal then holds only lines written during the uninstall.
        DeleteFileW(journalPath().c_str());
        DeleteFileW((dataDir() + L"setup\\unistV2.log").c_str());
    }
    void TearDown() override {
        if (assistant)
            CloseHandle(assistant);
        // Deleted explicitly because the uninstaller keeps it.
        DeleteFileW(productInfo.c_str());
        // Running programs are ended before cleanUp removes the entries and folders.
        endProcessesUnder(install);
        cleanUp();
    }

    // Everything an installation (or this test) writes outside its own directories.
    void cleanUp() {
        RegDeleteTreeW(HKEY_CURRENT_USER, product::kProductKey);
        RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey.c_str());
        for (const wchar_t* name : {product::kAssistantRunValue, product::kProductRunValue, kOtherRunValue})
            deleteRegistryValue(HKEY_CURRENT_USER, product::kRunKey, name);
        for (const wchar_t* name :
             {product::kProductLinkName, product::kLobbyLinkName, product::kGlimmerLinkName,
              product::kFenloLinkName, product::kGameBoxLinkName, product::kObsoleteLinkName})
            DeleteFileW(productLinkIn(desktop, name).c_str());
        DeleteFileW((desktop + L"\\" + kOtherLinkName).c_str());
        DeleteFileW(productLinkIn(startMenu, product::kProductLinkName).c_str());
        DeleteFileW(favourite.c_str());
        TempDir::removeTree(makerFolder);
        TempDir::removeTree(taskBar);
    }

    // The links the installation made (the first three lead to the product).
    std::vector<std::wstring> installerLinks() const { return productInstallerLinks(); }

    void expectInstallerEntriesInPlace() const {
        EXPECT_EQ(
            readRegistryValue(HKEY_CURRENT_USER, product::kProductKey, product::kInstallDirValue).text(),
            install);
        EXPECT_EQ(readRegistryValue(HKEY_CURRENT_USER, product::kProductKey, product::kRootPathValue).text(),
                  install);
        EXPECT_EQ(readRegistryValue(HKEY_CURRENT_USER, product::kRunKey, product::kAssistantRunValue).text(),
                  install + L"8.17.0.0\\quorassistant.exe");
        EXPECT_EQ(readRegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"UninstallString").text(),
                  install + L"Uninstall.exe");
        std::vector<std::wstring> links = installerLinks();
        for (size_t i = 0; i < links.size(); ++i) {
            ShellLinkInfo info = readShellLink(links[i]);
            EXPECT_TRUE(info.loaded) << testing::PrintToString(links[i]);
            // Only the first three links are expected to point at the product executable.
            if (i < 3) {
                EXPECT_EQ(info.target, install + L"Quor.exe") << testing::PrintToString(links[i]);
            }
        }
        EXPECT_TRUE(directoryExists(makerFolder));
    }

    void expectInstallerEntriesGone() const {
        EXPECT_FALSE(userKeyExists(product::kProductKey));
        EXPECT_FALSE(userKeyExists(kUninstallKey.c_str()));
        EXPECT_FALSE(userValueExists(product::kRunKey, product::kAssistantRunValue));
        EXPECT_FALSE(userValueExists(product::kRunKey, product::kProductRunValue));
        for (const std::wstring& link : installerLinks())
            EXPECT_FALSE(fileExists(link)) << testing::PrintToString(link);
        EXPECT_FALSE(directoryExists(makerFolder)) << "the emptied maker folder goes";
    }

    // A user who uninstalls expects the product gone: its running programs and
    // the whole install directory; nothing else.
    void expectProductGoneAndTheRestKept() const {
        // The handle must become signalled within 5 s, which shows the uninstall ended the
        // assistant.
        EXPECT_EQ(WaitForSingleObject(assistant, 5000), static_cast<DWORD>(WAIT_OBJECT_0))
            << "the assistant running from the version folder was ended";
        EXPECT_FALSE(directoryExists(install)) << "the install directory is gone completely";
        EXPECT_EQ(readFileBytes(userFile), "mine") << "the user's file beside the installation stays";
        for (const std::wstring& file : keptData)
            EXPECT_TRUE(fileExists(file)) << testing::PrintToString(file);
        EXPECT_TRUE(fileExists(dataDir() + L"setup\\unistV2.log"));
    }

    TempDir temp;
    HANDLE assistant = nullptr;
    std::wstring userFile;
    std::vector<std::wstring> keptData;
    std::wstring install, productInfo;
    std::wstring desktop, makerFolder, startMenu, favourite, taskBar;
};

TEST_F(RoundTrip, SilentUninstallFromTheInstallDirectoryRemovesTheSample) {
    std::wstring quorPath = install + L"Quor.exe";
    std::wstring quorLine = L"\"" + quorPath + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION quor = {};
    ASSERT_TRUE(CreateProcessW(quorPath.c_str(), &quorLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               install.c_str(), &si, &quor));
    CloseHandle(quor.hThread);
    // Waiting for the product's journal line makes it lines[0] below.
    ASSERT_TRUE(waitUntil([] { return !readJournal().empty(); }, 10000)) << "the product started";

    expectInstallerEntriesInPlace();

    ProcessResult run = runProgram(install + L"Uninstall.exe", L"-silence", 60000, install.c_str());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    // The copy runs on its own; what it did is looked at once it has ended.
    ASSERT_TRUE(waitForProcessesUnder(dataDir() + L"setup\\uninstall\\", 45000)) << "the copy has ended";
    // The product started at the top of this test must have been ended by the uninstall.
    EXPECT_EQ(WaitForSingleObject(quor.hProcess, 5000), WAIT_OBJECT_0) << "the running product was ended";
    CloseHandle(quor.hProcess);
    expectProductGoneAndTheRestKept();

    std::wstring log = uninstallLog();
    EXPECT_NE(log.find(L"para is " + relaunchParameters(true, install)), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"QuorUninstallControl::uninstall, run model is 3."), std::wstring::npos);

    std::vector<JournalLine> lines = readJournal();
    // Three lines: the product's own start, then the two tools the uninstaller ran.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].program, quorPath);
    std::wstring version = install + L"8.17.0.0\\";
    EXPECT_EQ(lines[1].program, version + L"installstat.exe");
    EXPECT_EQ(lines[1].commandLine, L"\"|8.17.0.0|3|u|\"");
    EXPECT_EQ(lines[2].program, version + L"quorrun.exe");
    EXPECT_EQ(lines[2].commandLine, L"-unreg");
    // The tools ran while the relaunched copy's folder was the current directory.
    std::wstring copies = dataDir() + L"setup\\uninstall\\";
    ASSERT_EQ(lines[1].workingDirectory.compare(0, copies.size(), copies), 0) << lines[1].workingDirectory;
    std::wstring copyFolder = lines[1].workingDirectory;
    // 38 characters is the length of a braced GUID string, 36 plus two braces.
    EXPECT_EQ(copyFolder.size(), copies.size() + 38) << "a GUID-named folder";
    EXPECT_TRUE(fileExists(copyFolder + L"\\uninstall.exe"));
    EXPECT_EQ(lines[2].workingDirectory, copyFolder);

    // A silent run removes the registry entries and shortcuts as the interactive one does.
    expectInstallerEntriesGone();
    EXPECT_TRUE(fileExists(productInfo)) << "the product data directory stays";
}

// The product is not started here, so only the uninstaller's two tool lines are expected.
TEST_F(RoundTrip, DeletionRunRemovesTheInstallation) {
    expectInstallerEntriesInPlace();
    // What the last page makes on request and what the user pinned or owns.
    ASSERT_TRUE(setUserValue(product::kRunKey, product::kProductRunValue, install + L"Quor.exe"));
    ASSERT_TRUE(setUserValue(product::kRunKey, kOtherRunValue, L"C:\\other.exe"));
    ASSERT_TRUE(
        writeShellLink(productLinkIn(desktop, product::kGameBoxLinkName), L"C:\\gamebox.exe", L"C:\\"));
    ASSERT_TRUE(writeShellLink(desktop + L"\\" + kOtherLinkName, L"C:\\other.exe", L"C:\\"));
    ASSERT_TRUE(writeFileBytes(favourite, "favourite"));
    ASSERT_TRUE(quor::createDirectoryTree(taskBar));
    const std::wstring pinned = taskBar + L"\\Quor.lnk";
    ASSERT_TRUE(writeShellLink(pinned, install + L"Quor.exe", quor::productDataDir()));

    // Started as the interactive path starts its copy.
    ProcessResult run = runUninstallerClosingItsWindow(
        testBinDirectory() + L"Uninstall.exe", relaunchParameters(false, install), CloseWhen::CleanFinished,
        dataDir() + L"setup\\unistV2.log", nullptr, 120000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    expectProductGoneAndTheRestKept();
    std::vector<JournalLine> lines = readJournal();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].commandLine, L"\"|8.17.0.0|3|u|\"");
    EXPECT_EQ(lines[1].commandLine, L"-unreg");
    EXPECT_NE(uninstallLog().find(L"QuorUninstallCore::removeShortcuts."), std::wstring::npos);

    expectInstallerEntriesGone();
    EXPECT_FALSE(fileExists(productLinkIn(desktop, product::kGameBoxLinkName)));

    EXPECT_TRUE(userValueExists(product::kRunKey, kOtherRunValue));
    EXPECT_TRUE(fileExists(desktop + L"\\" + kOtherLinkName));
    EXPECT_EQ(readFileBytes(favourite), "favourite");
    // The pinned link is left in place with its target unchanged, even though that target no
    // longer exists.
    EXPECT_EQ(readShellLink(pinned).target, install + L"Quor.exe") << "a pinned link stays";
}

} // namespace
