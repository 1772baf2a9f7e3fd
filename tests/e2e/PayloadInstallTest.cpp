// The real installer, silent, under Wine: where the payload's entries land, how
// files in use, running product programs, broken payloads and leftovers of an
// earlier installation are handled.
#include "base/KnownFolders.h"
#include "base/ProductPaths.h"
#include "base/ProductRegistry.h"

#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/Payloads.h"
#include "tests/support/Process.h"
#include "tests/support/Registry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

namespace {

// Exit codes the tests expect from the silent installer. kProductRunning is expected when the
// product runs from the target directory. kExtractionFailed is expected for every payload that
// cannot be written: damaged, truncated, climbing out of its directory or carrying an unstorable
// name.
constexpr int kProductRunning = -4;
constexpr int kExtractionFailed = -5;

// Both folders sit one level above the test binaries' folder and end with a backslash, so entry
// names are appended directly. sampleTree is the staged tree that the real installer's payload is
// compared against.
std::wstring testsDirectory() {
    return testBinDirectory() + L"..\\tests\\";
}
std::wstring sampleTree() {
    return testBinDirectory() + L"..\\payload\\tree\\";
}
// The BZQ root maps to this folder below roaming AppData. Like tempDirectory, it ends with a
// backslash.
std::wstring bzqDirectory() {
    return quor::roamingAppDataFolder() + L"\\belvane\\quor\\business\\quorpip\\";
}
// Reads TEMP into a MAX_PATH buffer and appends a backslash, giving the folder that mappedPath
// sends TEMP entries to.
std::wstring tempDirectory() {
    wchar_t temp[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH);
    return std::wstring(temp) + L"\\";
}

// Returns the whole text of the setup log. Tests that search it delete the log before their run,
// so only that run's lines are found.
std::wstring logText() {
    return logFileText(setupLogPath());
}

// The mapped place of a staged entry ("InstallDir\..." and so on).
std::wstring mappedPath(const std::wstring& entry, const std::wstring& installDirectory) {
    // Only the first path component is treated as a root. For example, "AppData\\lang.config"
    // becomes setupDataDir(install) + "lang.config", and "loose.txt" (no backslash) becomes
    // install + "loose.txt". "X\\a.txt" with an unknown root X falls through to install + "a.txt",
    // the same as InstallDir.
    size_t slash = entry.find(L'\\');
    if (slash == std::wstring::npos)
        return installDirectory + entry;
    std::wstring root = entry.substr(0, slash);
    std::wstring rest = entry.substr(slash + 1);
    if (root == L"AppData")
        return quor::setupDataDir(installDirectory) + rest;
    if (root == L"TEMP")
        return tempDirectory() + rest;
    if (root == L"BZQ")
        return bzqDirectory() + rest;
    return installDirectory + rest;
}

// Every file of the staged tree is at its mapped place with the same bytes;
// folders exist. Returns how many files matched.
size_t expectTreeInstalled(const std::wstring& tree, const std::wstring& installDirectory, bool all = true) {
    size_t matched = 0;
    for (const TreeFile& f : listTree(tree)) {
        // The bare root folders have no mapped place and are skipped. mappedPath would send them
        // to install + their own name, which the tests require not to exist.
        bool isRoot = f.relative == L"InstallDir" || f.relative == L"AppData" || f.relative == L"TEMP" ||
                      f.relative == L"BZQ";
        if (isRoot)
            continue;
        std::wstring target = mappedPath(f.relative, installDirectory);
        if (f.isDirectory) {
            // With all false, missing folders and differing or missing files are not failures.
            // Only the count of intact files is returned, which the broken-payload test uses to
            // show that part of the payload was written.
            if (all) {
                EXPECT_TRUE(directoryExists(target)) << "missing folder for an entry";
            }
            continue;
        }
        bool ok = false;
        // ok reports whether the installed file could be read, so a missing file never counts as a
        // match even if its staged bytes compare equal.
        std::string installed = readFileBytes(target, &ok);
        if (ok && installed == readFileBytes(tree + f.relative))
            ++matched;
        else if (all)
            ADD_FAILURE() << "file differs or is missing at its mapped place";
    }
    return matched;
}

// Owns a started process. The destructor terminates it, waits up to 5 seconds and closes both
// handles, so a test that stops at a failed ASSERT leaves no program running. Nothing happens if
// CreateProcessW failed.
struct RunningProgram {
    PROCESS_INFORMATION pi = {};
    bool started = false;
    explicit RunningProgram(const std::wstring& path) {
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        // CreateProcessW may modify its command line, so a writable copy is passed. The quotes
        // keep a path with spaces as one argument.
        std::wstring commandLine = L"\"" + path + L"\"";
        started = CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &si, &pi);
    }
    ~RunningProgram() {
        if (!started)
            return;
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // A zero-timeout wait returns WAIT_TIMEOUT only while the process runs. endsWithin is true
    // only if the process exits within ms. Both are false for a program that never started.
    bool alive() const { return started && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
    bool endsWithin(DWORD ms) const {
        return started && WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0;
    }
};

// Enumerates top-level windows, passing the Search through LPARAM. The callback returns FALSE at
// the first window owned by processId with the product's main window class, which stops the
// enumeration. found stays null when nothing matches.
HWND findWindowOf(DWORD processId) {
    struct Search {
        DWORD id;
        HWND found;
    } search = {processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM p) -> BOOL {
            Search* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[300] = {};
            GetClassNameW(window, name, 300);
            if (owner == s->id &&
                std::wstring(name) == L"BELVANE SPEAK MAIN FRAME | 4D1BB563-E5FC-4771-AD17-6442A4147044") {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits until the product stand-in shows its main window, so it surely runs.
bool waitForProductWindow(const RunningProgram& product) {
    // Polls up to 500 times at 20 ms, about 10 seconds in all. It returns false early as soon as
    // the process has exited.
    for (int i = 0; i < 500 && product.alive(); ++i) {
        if (findWindowOf(product.pi.dwProcessId))
            return true;
        Sleep(20);
    }
    return false;
}

// First creates the parent folder of `to` (everything before its last backslash), then copies from
// the test binaries' folder, overwriting any existing file.
bool copyProgram(const wchar_t* program, const std::wstring& to) {
    quor::createDirectoryTree(to.substr(0, to.find_last_of(L'\\')));
    return CopyFileW((testBinDirectory() + program).c_str(), to.c_str(), FALSE) != 0;
}

} // namespace

TEST(PayloadInstall, SamplePayloadArrivesByteIdenticalAtItsMappedPlaces) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    // The log is deleted first so the output lines counted below come from this run only. The file
    // count compares against files only, while the log count includes folders.
    DeleteFileW(setupLogPath().c_str());
    ProcessResult run = installSilently(testBinDirectory() + L"QuorSetup.exe", install);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.code(), 0);
    size_t files = 0;
    for (const TreeFile& f : listTree(sampleTree()))
        files += f.isDirectory ? 0 : 1;
    EXPECT_EQ(expectTreeInstalled(sampleTree(), install), files) << "every file of the staged tree";
    // The staged root names must not reappear as folders, either in the install directory or in
    // the setup data directory.
    EXPECT_FALSE(directoryExists(install + L"InstallDir"));
    EXPECT_FALSE(directoryExists(install + L"AppData"));
    EXPECT_FALSE(directoryExists(quor::setupDataDir(install) + L"AppData"));
    // One output line per entry, folders included.
    std::wstring log = logText();
    size_t outputs = 0;
    // Each search restarts one character after the previous hit, so every occurrence is counted
    // exactly once.
    for (size_t at = log.find(L"CDiskOutputer::output, file is "); at != std::wstring::npos;
         at = log.find(L"CDiskOutputer::output, file is ", at + 1))
        ++outputs;
    EXPECT_EQ(outputs, listTree(sampleTree()).size());
}

TEST(PayloadInstall, EveryRootOfATestPayloadLandsInItsDirectory) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    std::wstring tree = testPayloadDirectory() + L"roots\\";
    // The TEMP and BZQ entries land outside the install directory. Deleting them before the run
    // means that finding them afterwards proves this run wrote them. They are removed again at the
    // end.
    const std::wstring outside[] = {tempDirectory() + L"quor-e2e-roots-temp.txt",
                                    bzqDirectory() + L"quor-e2e-roots-bzq.txt"};
    for (const std::wstring& f : outside)
        DeleteFileW(f.c_str());
    ProcessResult run = installSilently(testsDirectory() + L"QuorSetupRoots.exe", install);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.code(), 0);
    expectTreeInstalled(tree, install);
    EXPECT_TRUE(fileExists(install + L"loose.txt"))
        << "a name without a folder goes to the install directory";
    EXPECT_TRUE(fileExists(install + L"other-root.txt")) << "an unknown root is dropped like InstallDir";
    EXPECT_TRUE(directoryExists(install + L"empty-folder"));
    // The expected size works out to 81 × 65536 + 20 + 213 = 5,308,649 bytes.
    EXPECT_EQ(readFileBytes(install + L"8.17.0.0\\big.dat").size(), 81u * 65536u + 10u * 2u + 71u * 3u)
        << "a file larger than one write chunk";
    // It came in pieces: logged as any entry, and no temporary file of it is left.
    EXPECT_NE(logText().find(L"CDiskOutputer::_tryToDecompressItem, strFilePath=" + install +
                             L"8.17.0.0\\big.dat, nTryCount=0, bResult=1"),
              std::wstring::npos);
    EXPECT_FALSE(fileExists(install + L"8.17.0.0\\~quor0.part"));
    for (const wchar_t* root : {L"InstallDir", L"AppData", L"TEMP", L"BZQ"})
        EXPECT_FALSE(directoryExists(install + root));
    for (const std::wstring& f : outside) {
        EXPECT_TRUE(fileExists(f));
        DeleteFileW(f.c_str());
    }
}

TEST(PayloadInstall, FileHeldOpenIsMovedAsideAndReplacesAnOlderOldFile) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    quor::createDirectoryTree(install);
    std::wstring target = install + L"Quor.exe";
    ASSERT_TRUE(writeFileBytes(target, "the previous product"));
    ASSERT_TRUE(writeFileBytes(target + L".old", "an even older product"));
    // The handle shares read and delete but not write. The installer therefore cannot overwrite
    // Quor.exe in place but can still rename it. The held file is expected to become Quor.exe.old,
    // replacing the older .old content, with the new Quor.exe in its place.
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ProcessResult run = installSilently(testBinDirectory() + L"QuorSetup.exe", install);
    // The handle is closed only after the installer has ended, so the file stayed held for the
    // whole run.
    CloseHandle(held);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    EXPECT_EQ(readFileBytes(target + L".old"), "the previous product");
    EXPECT_EQ(readFileBytes(target), readFileBytes(sampleTree() + L"InstallDir\\Quor.exe"));
}

TEST(PayloadInstall, ProductRunningFromTheInstallDirectoryStopsTheSilentRun) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    // The product program is copied into the install directory and run, and its window is awaited
    // so the installer surely finds it running.
    ASSERT_TRUE(copyProgram(L"Quor.exe", install + L"Quor.exe"));
    RunningProgram product(install + L"Quor.exe");
    ASSERT_TRUE(waitForProductWindow(product));
    ProcessResult run = installSilently(testBinDirectory() + L"QuorSetup.exe", install);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), kProductRunning);
    EXPECT_TRUE(product.alive()) << "a silent run closes nothing";
    // Only the copied Quor.exe may be in the install directory, so one entry shows that the
    // installer wrote nothing there. lang.config in the setup data directory is checked
    // separately.
    std::vector<TreeFile> files = listTree(install);
    ASSERT_EQ(files.size(), 1u) << "nothing written";
    EXPECT_FALSE(fileExists(quor::setupDataDir(install) + L"lang.config"));
}

TEST(PayloadInstall, ProductRunningElsewhereDoesNotStopTheInstallation) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    // The same program running from a sibling of the install directory must not count as running.
    // The installation succeeds, the program keeps running and Quor.exe is written.
    ASSERT_TRUE(copyProgram(L"Quor.exe", temp.path() + L"elsewhere\\Quor.exe"));
    RunningProgram product(temp.path() + L"elsewhere\\Quor.exe");
    ASSERT_TRUE(waitForProductWindow(product));
    ProcessResult run = installSilently(testBinDirectory() + L"QuorSetup.exe", install);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    EXPECT_TRUE(product.alive());
    EXPECT_TRUE(fileExists(install + L"Quor.exe"));
}

TEST(PayloadInstall, AssistantAnywhereAndProgramsOfTheVersionDirectoryAreEnded) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    ASSERT_TRUE(copyProgram(L"quorassistant.exe", temp.path() + L"elsewhere\\quorassistant.exe"));
    // Stays alive like the assistant but has another name: only its place can end it.
    ASSERT_TRUE(copyProgram(L"quorassistant.exe", install + L"8.17.0.0\\lingering.exe"));
    ASSERT_TRUE(copyProgram(L"quorassistant.exe", install + L"8.17.0.0\\sub\\deeper.exe"));
    RunningProgram assistant(temp.path() + L"elsewhere\\quorassistant.exe");
    RunningProgram lingering(install + L"8.17.0.0\\lingering.exe");
    RunningProgram deeper(install + L"8.17.0.0\\sub\\deeper.exe");
    ASSERT_TRUE(assistant.alive() && lingering.alive() && deeper.alive());
    Sleep(300);
    // The log is deleted only after the programs have started, so the two termination lines
    // searched below come from this run.
    DeleteFileW(setupLogPath().c_str());
    ProcessResult run = installSilently(testBinDirectory() + L"QuorSetup.exe", install);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    // Each endsWithin waits up to 5 seconds, so a termination that completes shortly after the
    // installer ended still passes.
    EXPECT_TRUE(assistant.endsWithin(5000));
    EXPECT_TRUE(lingering.endsWithin(5000));
    EXPECT_TRUE(deeper.alive()) << "a sub-directory of the version directory is not matched";
    std::wstring log = logText();
    // The expected line carries the assistant's process id, which ties the termination to this
    // very process.
    EXPECT_NE(log.find(L"QuorAssistant: QuorSetupDecompressor::_quitQuorAssistant, terminate process:" +
                       std::to_wstring(assistant.pi.dwProcessId) + L"."),
              std::wstring::npos);
    EXPECT_NE(log.find(L"Terminate " + install + L"8.17.0.0\\lingering.exe success.\n"), std::wstring::npos);
}

TEST(PayloadInstall, BrokenPayloadsFailWithMinusFiveAndKeepWhatWasWritten) {
    TempDir temp;
    std::wstring tree = testPayloadDirectory() + L"roots\\";
    std::wstring damaged = temp.path() + L"damaged\\";
    // The damaged payload has the same entries as the roots tree. expectTreeInstalled with all
    // false therefore counts how many of its files were written intact before extraction failed.
    ProcessResult run = installSilently(testsDirectory() + L"QuorSetupDamaged.exe", damaged);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), kExtractionFailed);
    size_t written = expectTreeInstalled(tree, damaged, false);
    EXPECT_GT(written, 0u) << "the blocks before the damaged one stay on disk";
    EXPECT_FALSE(fileExists(damaged + L"loose.txt")) << "the damaged last block is not written";

    std::wstring truncated = temp.path() + L"truncated\\";
    // The truncated payload must fail with the same code, and its Quor.exe must not exist.
    run = installSilently(testsDirectory() + L"QuorSetupTruncated.exe", truncated);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), kExtractionFailed);
    EXPECT_FALSE(fileExists(truncated + L"Quor.exe"));
    // A failed run can still have written the TEMP and BZQ files of the roots tree. They are
    // removed so that the roots test's check that they were written is not fooled by leftovers.
    DeleteFileW((tempDirectory() + L"quor-e2e-roots-temp.txt").c_str());
    DeleteFileW((bzqDirectory() + L"quor-e2e-roots-bzq.txt").c_str());
}

TEST(PayloadInstall, EntryClimbingOutOfItsDirectoryFailsAndLandsNowhere) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    DeleteFileW(setupLogPath().c_str());
    ProcessResult run = installSilently(testsDirectory() + L"QuorSetupEscape.exe", install);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), kExtractionFailed);
    // The climbing entry must land neither in the folder above the install directory nor inside
    // it, and the log must state the reason.
    EXPECT_FALSE(fileExists(temp.path() + L"escaped.txt"));
    EXPECT_FALSE(fileExists(install + L"escaped.txt"));
    EXPECT_NE(logText().find(L"it leaves its target directory."), std::wstring::npos);
}

// Every entry's place is decided before the first file: a name no Windows file
// system can hold, even the last one of the payload, ends the run with nothing
// written and nothing registered, where it used to leave a half product behind.
TEST(PayloadInstall, EntryWithAnUnstorableNameEndsTheRunBeforeAnythingIsWritten) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    const std::wstring productKey = quor::product::kProductKey;
    // The stored install directory is deleted before the run, so its absence afterwards shows that
    // the failed run registered nothing.
    deleteRegistryValue(HKEY_CURRENT_USER, productKey, quor::product::kInstallDirValue);
    DeleteFileW(setupLogPath().c_str());
    ProcessResult run = installSilently(testsDirectory() + L"QuorSetupBadName.exe", install);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), kExtractionFailed);
    // Passes if the install directory was never created or is empty.
    EXPECT_TRUE(!directoryExists(install) || listTree(install).empty()) << "nothing in the install directory";
    EXPECT_FALSE(fileExists(quor::setupDataDir(install) + L"lang.config"));
    EXPECT_FALSE(readRegistryValue(HKEY_CURRENT_USER, productKey, quor::product::kInstallDirValue).found);
    const std::wstring log = logText();
    EXPECT_NE(log.find(L"zz*bad.txt: the file system cannot hold its name."), std::wstring::npos);
    EXPECT_NE(log.find(L"the payload cannot be installed here; nothing written."), std::wstring::npos);
    // No output line at all shows that the name check ran before the first entry was begun.
    EXPECT_EQ(log.find(L"CDiskOutputer::output, file is"), std::wstring::npos) << "no entry was begun";
}

TEST(PayloadInstall, ReinstallRemovesTheVersionDirectoriesOfTheOldLauncherList) {
    TempDir temp;
    std::wstring install = temp.path() + L"inst\\";
    ASSERT_EQ(installSilently(testBinDirectory() + L"QuorSetup.exe", install).code(), 0);
    ASSERT_TRUE(writeFileBytes(install + L"8.17.0.0\\stale.txt", "left by the old version"));
    quor::createDirectoryTree(install + L"8.16.0.0\\image");
    ASSERT_TRUE(writeFileBytes(install + L"8.16.0.0\\image\\old.ico", "old"));
    quor::createDirectoryTree(temp.path() + L"outside");
    ASSERT_TRUE(writeFileBytes(temp.path() + L"outside\\keep.txt", "not the product's"));
    ASSERT_TRUE(writeFileBytes(
        install + L"Launcher.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LauncherInfo>\n"
        "<VersionInfo No=\"8.16.0.0\" quorPath=\"8.16.0.0\" Enable=\"0\" First=\"0\" Index=\"0\"/>\n"
        "<VersionInfo No=\"8.17.0.0\" quorPath=\"8.17.0.0\" Enable=\"1\" First=\"0\" Index=\"1\"/>\n"
        "<VersionInfo No=\"0\" quorPath=\"..\\outside\" Enable=\"0\" First=\"0\" Index=\"2\"/>\n"
        "<VersionInfo No=\"0\" quorPath=\"\" Enable=\"0\" First=\"0\" Index=\"3\"/>\n"
        "<VersionInfo No=\"8.15.0.0\" quorPath=\"8.15.0.0\" Enable=\"0\" First=\"0\" Index=\"4\"/>\n"
        "</LauncherInfo>\n"));
    ProcessResult run = installSilently(testBinDirectory() + L"QuorSetup.exe", install);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    EXPECT_FALSE(fileExists(install + L"8.17.0.0\\stale.txt"));
    EXPECT_FALSE(directoryExists(install + L"8.16.0.0"));
    EXPECT_EQ(readFileBytes(temp.path() + L"outside\\keep.txt"), "not the product's")
        << "a listed path outside the install directory is never removed";
    expectTreeInstalled(sampleTree(), install);
}
