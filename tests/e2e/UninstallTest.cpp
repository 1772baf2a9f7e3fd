/*
 * End-to-end tests of the uninstaller, each run as a separate process against a fake installation
 * built in a temporary folder, per-user registry values and real shortcut files. Installed builds
 * that state in SetUp and removes it in TearDown, and each test runs the uninstaller and then
 * checks the disk, the registry, the uninstall log and the tool journal. The silent path is
 * checked through its relaunched copy under the product data directory, the interactive and
 * deletion paths by running a copy directly. GuardedDeletion points deletion runs at folders that
 * must never be emptied and expects a logged refusal, and UninstallEntry checks which mode each
 * command line selects.
 */
#include "base/KnownFolders.h"
#include "base/ProductInfo.h"
#include "base/ProductPaths.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/Process.h"
#include "tests/support/Registry.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolJournal.h"
#include "tests/support/UninstallerRun.h"
#include "tests/support/UnixLink.h"
#include "tests/support/Waiting.h"
#include "uninstall/UninstallMode.h"

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// All three keys are used under HKEY_CURRENT_USER; the values written to the Run key make Windows
// start the product at logon.
const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* kProductKey = L"Software\\belvane\\quor";
const wchar_t* kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quor8";

// Ends in a backslash, so callers append names directly.
std::wstring productDataDir() {
    return quor::roamingAppDataFolder() + L"\\belvane\\quor\\";
}
std::wstring uninstallLog() {
    return logFileText(uninstallLogPath());
}
// The recorder sits in a sibling tests folder next to the test binaries.
std::wstring recorder() {
    return testBinDirectory() + L"..\\tests\\product_recorder.exe";
}
std::wstring uninstaller() {
    return testBinDirectory() + L"Uninstall.exe";
}

// Where the uninstaller relaunches its copies.
std::wstring uninstallCopiesFolder() {
    return productDataDir() + L"setup\\uninstall\\";
}

std::wstring folderPath(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE makes the folder if it is missing; the zeroed buffer keeps the result
    // terminated.
    SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// The relaunched copies' folders under the product data directory.
std::vector<std::wstring> uninstallCopyFolders() {
    std::vector<std::wstring> folders;
    // Same folder as uninstallCopiesFolder; only sub-folders count, so a stray file there is not
    // taken for a copy.
    std::wstring base = productDataDir() + L"setup\\uninstall\\";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((base + L"*").c_str(), &data);
    // No folder yet means no copies: an empty list rather than a failure.
    if (find == INVALID_HANDLE_VALUE)
        return folders;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            folders.push_back(base + name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return folders;
}

// The log says that the files were deleted, then the registry entries and then the
// shortcuts removed; `shortcutsAt` receives where the last of these lines begins.
testing::AssertionResult removedAfterTheFiles(const std::wstring& log, size_t* shortcutsAt = nullptr) {
    // Each search takes the first occurrence, e.g. positions 120, 480 and 900 pass, while 120,
    // 900, 480 fail as out of order.
    size_t deleted = log.find(L"End delete files.");
    size_t registry = log.find(L"QuorUninstallCore::removeRegistry.");
    size_t shortcuts = log.find(L"QuorUninstallCore::removeShortcuts.");
    if (deleted == std::wstring::npos || registry == std::wstring::npos || shortcuts == std::wstring::npos)
        return testing::AssertionFailure()
               << "a step is missing from the log: " << deleted << ", " << registry << ", " << shortcuts;
    if (!(deleted < registry && registry < shortcuts))
        return testing::AssertionFailure()
               << "out of order: " << deleted << ", " << registry << ", " << shortcuts;
    if (shortcutsAt)
        *shortcutsAt = shortcuts;
    return testing::AssertionSuccess();
}

// What the installer leaves behind: the product's files with recorder programs
// for the product and its tools, the registry entries and the shortcuts.
class Installed : public testing::Test {
protected:
    // Order matters: the version folder lives inside the install folder, and the product info file
    // is placed with quor::setupDataDir, which lies outside the install folder and must outlive
    // its deletion.
    void SetUp() override {
        install = temp.path() + L"Quor Sample Install\\";
        version = install + quor::product::kVersion + L"\\";
        ASSERT_TRUE(CreateDirectoryW(install.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(version.c_str(), nullptr));
        // The uninstaller is run from inside the installation, as a real install would hold it.
        ASSERT_TRUE(CopyFileW(uninstaller().c_str(), (install + L"Uninstall.exe").c_str(), FALSE));
        ASSERT_TRUE(writeFileBytes(install + L"Launcher.xml", "<LauncherInfo/>"));
        // Each recorder copy appends its start to the tool journal, which is how the tests learn
        // which programs ran, with what command line and in which folder.
        ASSERT_TRUE(CopyFileW(recorder().c_str(), (install + L"Quor.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileW(recorder().c_str(), (version + L"installstat.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileW(recorder().c_str(), (version + L"quorrun.exe").c_str(), FALSE));
        ASSERT_TRUE(writeFileBytes(version + L"lang.dat", "data"));
        productInfo = quor::setupDataDir(install) + L"ProductInfo.txt";
        // A UTF-8 byte-order mark, then an install count of 4, which reappears as the second field
        // of the installstat.exe command line checked later.
        ASSERT_TRUE(writeFileBytes(productInfo, "\xEF\xBB\xBFinstallcount=4\r\n"));

        ASSERT_TRUE(setUserValue(kProductKey, L"InstallDir", install));
        ASSERT_TRUE(setUserValue(kProductKey, L"RootPath", install));
        ASSERT_TRUE(setUserValue(kUninstallKey, L"UninstallString", install + L"Uninstall.exe"));
        ASSERT_TRUE(setUserValue(kRunKey, L"QuorAssistant", version + L"quorassistant.exe"));
        ASSERT_TRUE(setUserValue(kRunKey, L"Quor", install + L"Quor.exe"));

        std::wstring desktop = folderPath(CSIDL_DESKTOPDIRECTORY);
        std::wstring maker = folderPath(CSIDL_PROGRAMS) + L"\\Belvane";
        // The result is ignored because the folder may already exist from an earlier run.
        CreateDirectoryW(maker.c_str(), nullptr);
        std::wstring pinned =
            folderPath(CSIDL_APPDATA) + L"\\Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar";
        // Creates every missing level of the pinned-taskbar path in one call.
        SHCreateDirectoryExW(nullptr, pinned.c_str(), nullptr);
        links = {desktop + L"\\Quor语音.lnk",
                 desktop + L"\\Quor游戏大厅.lnk",
                 desktop + L"\\看直播.lnk",
                 desktop + L"\\Fenlo-神秘聊天室.lnk",
                 maker + L"\\Quor语音.lnk",
                 maker + L"\\卸载Quor语音.lnk",
                 folderPath(CSIDL_STARTMENU) + L"\\Quor语音.lnk"};
        // Files the uninstall must leave alone: a favourite and a pinned taskbar link, even though
        // the pinned link has the same name as a removed shortcut.
        kept = {folderPath(CSIDL_FAVORITES) + L"\\Belvane游戏网.url", pinned + L"\\Quor语音.lnk"};
        for (const std::wstring& file : links)
            ASSERT_TRUE(writeFileBytes(file, "lnk")) << file;
        for (const std::wstring& file : kept)
            ASSERT_TRUE(writeFileBytes(file, "keep")) << file;

        // Starting without a log or journal means every find and every journal entry comes from
        // this test's own runs.
        DeleteFileW(uninstallLogPath().c_str());
        DeleteFileW(toolJournalPath().c_str());
    }
    void TearDown() override {
        // RegDeleteTreeW also removes subkeys, such as the plugins subkey one test adds; the
        // shared Run key itself is kept and only its two values are deleted.
        RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
        RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
        deleteUserValue(kRunKey, L"Quor");
        deleteUserValue(kRunKey, L"QuorAssistant");
        for (const std::wstring& file : links)
            DeleteFileW(file.c_str());
        for (const std::wstring& file : kept)
            DeleteFileW(file.c_str());
        // Removes the shortcut folder only if it is empty, i.e. when the uninstall has not already
        // removed it.
        RemoveDirectoryW((folderPath(CSIDL_PROGRAMS) + L"\\Belvane").c_str());
        // The product info file is outside the temporary folder, so TempDir does not clean it.
        DeleteFileW(productInfo.c_str());
    }

    // The install directory as the relaunch passes it: quoted, without its backslash.
    std::wstring quotedInstall() const { return L"\"" + install.substr(0, install.size() - 1) + L"\""; }

    // True only while every value SetUp wrote is still present; a refused run must leave all five.
    bool registryIntact() const {
        return userValueExists(kProductKey, L"InstallDir") && userValueExists(kProductKey, L"RootPath") &&
               userKeyExists(kUninstallKey) && userValueExists(kRunKey, L"Quor") &&
               userValueExists(kRunKey, L"QuorAssistant");
    }

    // Owns the folder that holds the fake installation; install and version end in a backslash.
    TempDir temp;
    std::wstring install, version, productInfo;
    std::vector<std::wstring> links, kept;
};

TEST_F(Installed, SilentUninstallRelaunchesFromTheDataDirectoryAndDeletesTheInstallation) {
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION quor = {};
    std::wstring quorPath = install + L"Quor.exe";
    std::wstring quorLine = L"\"" + quorPath + L"\"";
    // This start is recorded too, so it becomes the journal's first entry.
    ASSERT_TRUE(CreateProcessW(quorPath.c_str(), &quorLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &quor));
    // The process handle stays open for the check that the uninstall ended the product.
    CloseHandle(quor.hThread);

    // A copy left by an earlier uninstall goes when the next one prepares its own.
    std::wstring stale = productDataDir() + L"setup\\uninstall\\{stale}";
    ASSERT_TRUE(quor::createDirectoryTree(stale));
    ASSERT_TRUE(writeFileBytes(stale + L"\\uninstall.exe", "MZ"));

    // Runs with the install folder as working directory; the first process only prepares and
    // starts the copy, then exits.
    ProcessResult run = runProgram(install + L"Uninstall.exe", L"-silence", 60000, install.c_str());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    // The copy runs on its own; what it did is looked at once it has ended.
    ASSERT_TRUE(waitForProcessesUnder(uninstallCopiesFolder(), 45000)) << "the relaunched copy has ended";
    std::wstring log = uninstallLog();
    EXPECT_FALSE(directoryExists(install)) << "the install directory is deleted";
    EXPECT_EQ(WaitForSingleObject(quor.hProcess, 5000), WAIT_OBJECT_0) << "the running product was ended";
    CloseHandle(quor.hProcess);

    // Mode 1 is logged by the first process and mode 3 by the relaunched copy.
    EXPECT_NE(log.find(L"QuorUninstallControl::uninstall, run model is 1."), std::wstring::npos);
    EXPECT_NE(log.find(L"para is " + relaunchParameters(true, install)), std::wstring::npos);
    // The copy's command line is the parameter text alone, so the entry's text after
    // the "program name" starts after the switch.
    EXPECT_NE(log.find(L"Uninstall start, command line is -path " + quotedInstall()), std::wstring::npos);
    EXPECT_NE(log.find(L"QuorUninstallControl::uninstall, run model is 3."), std::wstring::npos);
    // As in the interactive run: the entries go after the files, then the shortcuts.
    EXPECT_TRUE(removedAfterTheFiles(log));

    // Exactly one copy (the earlier one was cleared), in a GUID-named folder.
    EXPECT_FALSE(directoryExists(stale));
    std::vector<std::wstring> copies = uninstallCopyFolders();
    ASSERT_EQ(copies.size(), 1u);
    // Takes the folder name after the last backslash; a braced GUID is 32 hex digits, 4 hyphens
    // and 2 braces, 38 characters.
    std::wstring guid = copies[0].substr(copies[0].find_last_of(L'\\') + 1);
    EXPECT_EQ(guid.size(), 38u);
    EXPECT_EQ(guid.front(), L'{');
    EXPECT_EQ(guid.back(), L'}');
    EXPECT_TRUE(fileExists(copies[0] + L"\\uninstall.exe"));

    // The tools ran from the copy's folder, with their arguments.
    std::vector<ToolRun> runs = readToolJournal();
    // The product start from this test, then the two tools the copy starts before deleting.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].program, quorPath);
    EXPECT_EQ(runs[1].program, version + L"installstat.exe");
    EXPECT_EQ(runs[1].commandLine, L"\"|8.17.0.0|4|u|\"");
    // The tools are started with the copy's folder as working directory, so none of them holds the
    // install folder open.
    EXPECT_EQ(runs[1].workingDirectory, copies[0]);
    EXPECT_EQ(runs[2].program, version + L"quorrun.exe");
    EXPECT_EQ(runs[2].commandLine, L"-unreg");
    EXPECT_EQ(runs[2].workingDirectory, copies[0]);

    EXPECT_FALSE(userKeyExists(kProductKey));
    EXPECT_FALSE(userKeyExists(kUninstallKey));
    EXPECT_FALSE(userValueExists(kRunKey, L"Quor"));
    EXPECT_FALSE(userValueExists(kRunKey, L"QuorAssistant"));
    for (const std::wstring& file : links)
        EXPECT_FALSE(fileExists(file)) << file;
    for (const std::wstring& file : kept)
        EXPECT_TRUE(fileExists(file)) << file;
    EXPECT_FALSE(directoryExists(folderPath(CSIDL_PROGRAMS) + L"\\Belvane"));
    // The product data directory is not part of the installation and survives the uninstall.
    EXPECT_TRUE(fileExists(productInfo)) << "the product data directory stays";
}

// The interactive path ends by starting the copy with the command line that
// relaunchParameters builds, as its whole command line: that copy deletes.
TEST_F(Installed, InteractiveRelaunchMakesTheCopyDeleteThenRemoveRegistryAndShortcuts) {
    // The folder name need not be a GUID; the copy is only expected to run from under the copies
    // folder.
    std::wstring copyFolder = uninstallCopiesFolder() + L"{relaunch-test}";
    ASSERT_TRUE(quor::createDirectoryTree(copyFolder));
    std::wstring copy = copyFolder + L"\\uninstall.exe";
    ASSERT_TRUE(CopyFileW(uninstaller().c_str(), copy.c_str(), FALSE));
    ProcessResult run = runUninstallerClosingItsWindow(copy, relaunchParameters(false, install),
                                                       CloseWhen::CleanFinished, uninstallLogPath());
    // Cleaned before the assertions so a failure does not leave the copy behind.
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(copyFolder.c_str());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    // A relaunch with a path argument and no silent switch logs mode 2.
    EXPECT_NE(uninstallLog().find(L"QuorUninstallControl::uninstall, run model is 2."), std::wstring::npos);
    EXPECT_FALSE(directoryExists(install));
    EXPECT_FALSE(userKeyExists(kProductKey));
    EXPECT_FALSE(userKeyExists(kUninstallKey));
    EXPECT_FALSE(userValueExists(kRunKey, L"Quor"));
    EXPECT_FALSE(userValueExists(kRunKey, L"QuorAssistant"));
    for (const std::wstring& file : links)
        EXPECT_FALSE(fileExists(file)) << file;
    for (const std::wstring& file : kept)
        EXPECT_TRUE(fileExists(file)) << file;
    EXPECT_FALSE(directoryExists(folderPath(CSIDL_PROGRAMS) + L"\\Belvane"));

    std::wstring log = uninstallLog();
    size_t shortcuts = 0;
    // Also takes where the shortcut removal starts in the log, to compare with the end of
    // progress.
    ASSERT_TRUE(removedAfterTheFiles(log, &shortcuts));
    // The progress window learns of the end only after the removals.
    size_t shown = log.find(L"Clean finish, stop timer.");
    ASSERT_NE(shown, std::wstring::npos);
    EXPECT_LT(shortcuts, shown);
}

TEST_F(Installed, DeletionRunKeepsAProductKeyWithASubkey) {
    // A subkey under the product key must keep the key and its values, while the uninstall entry
    // and Run values still go.
    ASSERT_TRUE(setUserValue(L"Software\\belvane\\quor\\plugins", L"x", L"1"));
    ProcessResult run = runUninstallerWithArgumentsClosingItsWindow(
        uninstaller(), L"-delete -path=" + quotedInstall(), CloseWhen::CleanFinished, uninstallLogPath());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    EXPECT_FALSE(directoryExists(install));
    EXPECT_TRUE(userValueExists(kProductKey, L"InstallDir"));
    EXPECT_FALSE(userKeyExists(kUninstallKey));
    EXPECT_FALSE(userValueExists(kRunKey, L"QuorAssistant"));
}

TEST_F(Installed, DecoyFolderWithACopiedUninstallerLosesNothing) {
    std::wstring decoy = temp.path() + L"My Own Files\\";
    ASSERT_TRUE(CreateDirectoryW(decoy.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((decoy + L"letters").c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(decoy + L"thesis.doc", "years of work"));
    ASSERT_TRUE(writeFileBytes(decoy + L"letters\\mum.txt", "hello"));
    ASSERT_TRUE(CopyFileW(uninstaller().c_str(), (decoy + L"Uninstall.exe").c_str(), FALSE));

    // Silent run of an uninstaller copied into a folder of the user's own files.
    ProcessResult run = runProgram(decoy + L"Uninstall.exe", L"-silence", 60000, decoy.c_str());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    // The refusal is logged by the relaunched copy after the first process has exited, so the log
    // is polled for up to 30 seconds.
    EXPECT_TRUE(waitUntil(
        [] {
            return uninstallLog().find(L"is not a product installation, nothing is deleted.") !=
                   std::wstring::npos;
        },
        30000));
    ASSERT_TRUE(waitForProcessesUnder(uninstallCopiesFolder(), 30000)) << "the relaunched copy has ended";
    EXPECT_TRUE(fileExists(decoy + L"thesis.doc"));
    EXPECT_TRUE(fileExists(decoy + L"letters\\mum.txt"));
    EXPECT_TRUE(fileExists(decoy + L"Uninstall.exe"));
    EXPECT_TRUE(registryIntact());
    // The registry still names the real installation, which must not be deleted in its place.
    EXPECT_TRUE(directoryExists(install)) << "the real installation is untouched";

    // Pointed at the folder directly, the deletion run refuses too and removes no entry.
    run = runUninstallerWithArgumentsClosingItsWindow(
        uninstaller(), L"-delete -path \"" + decoy.substr(0, decoy.size() - 1) + L"\"",
        CloseWhen::CleanFinished, uninstallLogPath());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    EXPECT_TRUE(fileExists(decoy + L"thesis.doc"));
    EXPECT_TRUE(registryIntact());
    for (const std::wstring& file : links)
        EXPECT_TRUE(fileExists(file)) << file;
}

std::wstring knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    // An empty string means the folder is unknown; CoTaskMemFree accepts a null pointer.
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        result = path;
    CoTaskMemFree(path);
    return result;
}

// Folders a deletion run is pointed at that are no installation of the product.
enum class Place {
    ProfileWithAStrayProduct,  // the user's profile, holding a stray "Quor.exe"
    DocumentsWithProductFiles, // the user's documents, holding both of the product's files
    UserFilesWithALauncherXml, // a folder of the user's files with a "Launcher.xml" only
    DriveRoot,                 // a whole drive holding both of the product's files
    RelativeDot,               // "." from an uninstaller in a folder that looks installed
    RelativeSub                // "sub" from there, a sub-folder that looks installed too
};

struct GuardCase {
    const char* name;
    Place place;
    // Compared with the path after a trailing backslash is added.
    const wchar_t* shownPath; // the path as the log shows it; null: the folder itself
    const wchar_t* reason;
};

// The Installed fixture keeps a real installation in place, so a refused run can also be checked
// to leave its registry entries and shortcuts.
class GuardedDeletion : public Installed, public testing::WithParamInterface<GuardCase> {
protected:
    // Only files planted in the user's real folders are listed here; files in the temporary folder
    // go with it.
    void TearDown() override {
        for (const std::wstring& file : planted)
            DeleteFileW(file.c_str());
        Installed::TearDown();
    }

    // Puts `names` into `folder`; they must all be there after the run.
    void plant(const std::wstring& folder, std::initializer_list<const wchar_t*> names, bool removeAfter) {
        for (const wchar_t* name : names) {
            std::wstring file = folder + L"\\" + name;
            // Refuses to overwrite a file that already exists, since those folders are the user's
            // own.
            ASSERT_FALSE(fileExists(file)) << testing::PrintToString(file) << " belongs to someone else";
            ASSERT_TRUE(writeFileBytes(file, "mine"));
            mustStay.push_back(file);
            if (removeAfter)
                planted.push_back(file);
        }
    }

    std::vector<std::wstring> planted, mustStay;
};

TEST_P(GuardedDeletion, DeletesNothingAndSaysWhy) {
    std::wstring program = uninstaller(), folder, pathArgument;
    const wchar_t* workingDirectory = nullptr;
    // Keeps the mapped drive for the whole test, until after the uninstaller has run.
    std::unique_ptr<DriveMapping> drive;
    switch (GetParam().place) {
    case Place::ProfileWithAStrayProduct:
        folder = knownFolder(FOLDERID_Profile);
        plant(folder, {L"Quor.exe", L"quor-guard-notes.txt"}, true);
        break;
    case Place::DocumentsWithProductFiles:
        folder = knownFolder(FOLDERID_Documents);
        plant(folder, {L"Quor.exe", L"Launcher.xml", L"quor-guard-notes.txt"}, true);
        break;
    case Place::UserFilesWithALauncherXml:
        folder = temp.path() + L"My Files";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        plant(folder, {L"Launcher.xml", L"thesis.doc"}, false);
        break;
    case Place::DriveRoot:
        ASSERT_TRUE(CreateDirectoryW((temp.path() + L"drive").c_str(), nullptr));
        plant(temp.path() + L"drive", {L"Quor.exe", L"Launcher.xml", L"thesis.doc"}, false);
        // The temporary folder is mapped as drive X, so the uninstaller sees a real drive root.
        drive.reset(new DriveMapping(L'X', temp.path() + L"drive"));
        ASSERT_TRUE(drive->made());
        folder = L"X:\\";
        break;
    case Place::RelativeDot:
    case Place::RelativeSub:
        folder = temp.path() + L"Looks Installed";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((folder + L"\\sub").c_str(), nullptr));
        plant(folder, {L"Quor.exe", L"Launcher.xml", L"thesis.doc"}, false);
        plant(folder + L"\\sub", {L"Quor.exe", L"Launcher.xml", L"letter.txt"}, false);
        // Relative paths only mean something for an uninstaller started in that folder with it as
        // working directory.
        program = folder + L"\\Uninstall.exe";
        ASSERT_TRUE(CopyFileW(uninstaller().c_str(), program.c_str(), FALSE));
        mustStay.push_back(program);
        workingDirectory = folder.c_str();
        // "sub" points at a folder that also looks installed, so only the relative form can cause
        // the refusal.
        pathArgument = GetParam().place == Place::RelativeDot ? L"." : L"sub";
        break;
    }
    ASSERT_FALSE(folder.empty());
    if (pathArgument.empty())
        pathArgument = L"\"" + folder + L"\"";

    ProcessResult run = runUninstallerWithArgumentsClosingItsWindow(program, L"-delete -path " + pathArgument,
                                                                    CloseWhen::CleanFinished,
                                                                    uninstallLogPath(), workingDirectory);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    std::wstring shown = GetParam().shownPath ? std::wstring(GetParam().shownPath) : folder;
    if (shown.back() != L'\\')
        shown += L'\\';
    std::wstring line =
        L"QuorFileCleaner::execute, " + shown + L" " + GetParam().reason + L", nothing is deleted.";
    EXPECT_NE(uninstallLog().find(line), std::wstring::npos) << testing::PrintToString(line);
    for (const std::wstring& file : mustStay)
        EXPECT_TRUE(fileExists(file)) << testing::PrintToString(file);
    EXPECT_TRUE(registryIntact()) << "a refused run removes no registry entry";
    for (const std::wstring& file : links)
        EXPECT_TRUE(fileExists(file)) << testing::PrintToString(file);
    // A refused run starts no program from the folder, not even the planted Quor.exe.
    EXPECT_TRUE(readToolJournal().empty()) << "no program of the folder is started";
}

// Each case is named after its name field, so failures show the place.
INSTANTIATE_TEST_SUITE_P(
    Places, GuardedDeletion,
    testing::Values(GuardCase{"profileWithAStrayProduct", Place::ProfileWithAStrayProduct, nullptr,
                              L"is or holds a folder of the system or of the user"},
                    GuardCase{"documentsWithProductFiles", Place::DocumentsWithProductFiles, nullptr,
                              L"is or holds a folder of the system or of the user"},
                    GuardCase{"userFilesWithALauncherXml", Place::UserFilesWithALauncherXml, nullptr,
                              L"is not a product installation"},
                    GuardCase{"driveRoot", Place::DriveRoot, nullptr, L"is a drive root"},
                    GuardCase{"relativeDot", Place::RelativeDot, L".", L"is not an absolute path"},
                    GuardCase{"relativeSub", Place::RelativeSub, L"sub", L"is not an absolute path"}),
    [](const testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

struct EntryCase {
    const wchar_t* arguments;
    // The run model number the log must show.
    int mode;
};

class UninstallEntry : public testing::TestWithParam<EntryCase> {};

// Command lines that come down to the interactive mode show the prompt; closed,
// it ends the run with exit code 0.
TEST_P(UninstallEntry, LogsTheModeAndExitsZero) {
    DeleteFileW(uninstallLogPath().c_str());
    // The window is closed as soon as it is shown, which ends the run.
    ProcessResult run = runUninstallerWithArgumentsClosingItsWindow(uninstaller(), GetParam().arguments,
                                                                    CloseWhen::Shown, uninstallLogPath());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    std::wstring log = uninstallLog();
    EXPECT_NE(log.find(std::wstring(L"Uninstall start, command line is ") + GetParam().arguments),
              std::wstring::npos);
    wchar_t line[80];
    // The longest expected line is about 50 characters, well inside the 80-character buffer.
    swprintf(line, 80, L"QuorUninstallControl::uninstall, run model is %d.", GetParam().mode);
    EXPECT_NE(log.find(line), std::wstring::npos) << log;
}

// Each of these ends in mode 0: no arguments, a switch in other case, an unknown switch, and a
// deletion path that does not exist.
INSTANTIATE_TEST_SUITE_P(CommandLines, UninstallEntry,
                         testing::Values(EntryCase{L"", 0}, EntryCase{L"-Silence", 0},
                                         EntryCase{L"-silencedelete", 0},
                                         EntryCase{L"-delete -path \"Q:\\no such dir\"", 0}));

} // namespace
