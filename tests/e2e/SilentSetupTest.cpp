// Silent installer runs: the real QuorSetup.exe under Wine, judged by its exit
// code, its log and the files it leaves.
#include "base/KnownFolders.h"

#include "tests/support/Drives.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/Payloads.h"
#include "tests/support/Process.h"
#include "tests/support/ProductJournal.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

namespace {

// Named mutex the installer checks for another running instance; a test holds it to stand in for
// one.
const wchar_t* kSetupMutex = L"{0980E678-72D2-484b-B983-D4E17598D5B7}";

// The result of one installer run: its exit code and the part of the shared setup log written by
// that run.
struct SetupRun {
    int code = 99;
    std::wstring log; // this run's records only
    // Matches whole records only: the message must follow the "] " that ends a record's prefix and
    // run up to the CRLF. So has(L"Check result is CR_SetupExist") matches no record that merely
    // starts with that text.
    bool has(const std::wstring& message) const {
        return log.find(L"] " + message + L"\r\n") != std::wstring::npos;
    }
};

SetupRun runSilentSetup(const std::wstring& arguments) {
    SetupRun run;
    // A run that turns out interactive shows its windows; they are closed at once.
    ProcessResult process = runProgramClosingWindows(testBinDirectory() + L"QuorSetup.exe", arguments, 60000);
    // EXPECT rather than ASSERT, so the log is still read and reported when the process did not
    // end.
    EXPECT_TRUE(process.ended) << "QuorSetup.exe " << testing::PrintToString(arguments);
    run.code = process.code();
    std::wstring text = utf16Text(readFileBytes(setupLogPath()));
    // The log collects every run. Searching back for the banner that carries these exact arguments
    // keeps records of earlier runs out of run.log.
    size_t start = text.rfind(L"Setup start, command line is " + arguments + L" ---");
    EXPECT_NE(start, std::wstring::npos) << "no start banner for " << testing::PrintToString(arguments);
    // Without a banner run.log stays empty, so every has() check of this run fails.
    if (start != std::wstring::npos)
        run.log = text.substr(start);
    return run;
}

// Everything below `directory`, as relative paths.
std::vector<std::wstring> treeOf(const std::wstring& directory) {
    std::vector<std::wstring> entries;
    // listTree takes the directory with its trailing separator; only the relative paths are kept
    // for counting and comparing.
    for (const TreeFile& entry : listTree(directory + L"\\"))
        entries.push_back(entry.relative);
    return entries;
}

// Sets HKCU\Software\belvane\quor "RootPath" for one test (an empty value removes
// it) and puts back what was there.
class RootPathOverride {
public:
    // The old key and value are saved first, so the destructor can restore the registry whatever
    // the test sets.
    explicit RootPathOverride(const std::wstring& value) {
        HKEY key;
        m_keyExisted = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (m_keyExisted) {
            wchar_t buffer[1024] = {};
            // One wchar_t short of the buffer, so the zero-initialised buffer keeps a terminator
            // even when the stored string fills it.
            DWORD size = sizeof buffer - sizeof(wchar_t), type = 0;
            m_hadValue = RegQueryValueExW(key, L"RootPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                                          &size) == ERROR_SUCCESS;
            m_type = type;
            // Keeps the raw bytes and the byte count the query reported, so the destructor writes
            // back exactly what was read.
            m_old.assign(reinterpret_cast<const char*>(buffer), size);
            RegCloseKey(key);
        }
        // An empty value only removes RootPath and leaves the key as it was.
        if (value.empty()) {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"RootPath");
            return;
        }
        // Creates the key when it is absent. The size passed includes the terminating null.
        RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        RegSetValueExW(key, L"RootPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    // Three cases. If the key did not exist, both the value and the key go. If only the value was
    // absent, the value goes. Otherwise the saved bytes and type are written back.
    ~RootPathOverride() {
        if (!m_keyExisted) {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"RootPath");
            RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
        } else if (!m_hadValue) {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"RootPath");
        } else {
            HKEY key;
            RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_WRITE, &key);
            RegSetValueExW(key, L"RootPath", 0, m_type, reinterpret_cast<const BYTE*>(m_old.data()),
                           static_cast<DWORD>(m_old.size()));
            RegCloseKey(key);
        }
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\belvane\\quor";
    bool m_keyExisted = false;
    bool m_hadValue = false;
    // The saved type is restored as read, so a value that was not REG_SZ is put back with its own
    // type.
    DWORD m_type = REG_SZ;
    std::string m_old;
};

// The records every successful silent install must contain. has() checks each one's presence, not
// their order.
void expectSuccessfulRun(const SetupRun& run, const std::wstring& setupPath) {
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.has(L"QuorSetupControl::startSetup, install model is 1."));
    EXPECT_TRUE(run.has(L"Check step finish, return [CR_Success]."));
    EXPECT_TRUE(run.has(L"Check result is CR_Success, and then prepare to decompress."));
    EXPECT_TRUE(run.has(L"QuorSetupControl::continueSilently, setup path is " + setupPath + L"."));
    EXPECT_TRUE(run.has(L"QuorSetupControl::onDecompressFinish, success."));
    EXPECT_TRUE(run.has(L"Quit application, exit code is 0"));
    // The end banner is not a "] "-prefixed record, so it is found as a plain substring.
    EXPECT_NE(run.log.find(L"-------------------------------------end install---"), std::wstring::npos);
}

} // namespace

// The command line is before + target + after. For "quotedWithBlanks" that gives -silence
// "<temp>my quor dir".
struct TokenCase {
    const char* name;
    const wchar_t* before; // text before the directory
    const wchar_t* after;  // text after it
    const wchar_t* leaf;   // the directory's own name under the temp folder
};

class SilentSetupTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(SilentSetupTokens, ValidDirectoryEndsWithZero) {
    TempDir dir;
    std::wstring target = dir.path() + GetParam().leaf;
    SetupRun run = runSilentSetup(GetParam().before + target + GetParam().after);
    expectSuccessfulRun(run, target);
    // The run may write only inside the chosen directory.
    EXPECT_EQ(treeOf(dir.path()).size(), treeOf(target).size() + (directoryExists(target) ? 1 : 0));
}

// Each case is named by its name field through the lambda, so failures read as
// Variants/SilentSetupTokens.blank and so on.
INSTANTIATE_TEST_SUITE_P(
    Variants, SilentSetupTokens,
    testing::Values(TokenCase{"blank", L"-silence ", L"", L"quor"},
                    TokenCase{"equals", L"-silence=", L"", L"quor"},
                    TokenCase{"quotedWithBlanks", L"-silence \"", L"\"", L"my quor dir"},
                    TokenCase{"amongOtherTokens", L"/x -silence ", L" trailing", L"quor"}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// With "-silence" as the last token there is no directory argument, so the installer falls back to
// its default path.
TEST(SilentSetup, SwitchAsLastTokenUsesTheDefaultDirectory) {
    TempDir dir;
    // The stored root of an earlier installation is the default; pointing it at a
    // temp folder keeps the run away from the real program-files folder.
    std::wstring root = dir.path() + L"previous";
    RootPathOverride override(root);
    SetupRun run = runSilentSetup(L"-silence");
    // The log must show the stored root being taken as the setup path.
    EXPECT_TRUE(run.has(L"Initialized setup path is " + root));
    expectSuccessfulRun(run, root);
}

namespace {

// The machine field of a program's PE header (IMAGE_FILE_MACHINE_I386 or _AMD64).
WORD machineOf(const std::wstring& program) {
    // Reads the PE header: offset 0x3c holds the PE header's offset, and the machine WORD follows
    // the 4-byte signature there. A file too short for either read gives 0, which fails the ASSERT
    // in the caller.
    std::string image = readFileBytes(program);
    if (image.size() < 0x40)
        return 0;
    DWORD peOffset = *reinterpret_cast<const DWORD*>(image.data() + 0x3c);
    // peOffset + 6 covers the 4-byte signature and the 2-byte machine field.
    if (image.size() < peOffset + 6)
        return 0;
    return *reinterpret_cast<const WORD*>(image.data() + peOffset + 4);
}

std::wstring knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    // On failure result stays empty. The path is freed on both paths, and CoTaskMemFree accepts
    // null.
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        result = path;
    CoTaskMemFree(path);
    return result;
}

} // namespace

// Without a stored root the installer proposes the program-files folder that
// Windows gives a program of its kind: "Program Files (x86)" for the 32-bit
// release build on 64-bit Windows, "Program Files" for a 64-bit build.
TEST(SilentSetup, WithoutAStoredRootInstallsIntoTheProgramFilesFolderOfItsKind) {
    WORD machine = machineOf(testBinDirectory() + L"QuorSetup.exe");
    ASSERT_TRUE(machine == IMAGE_FILE_MACHINE_I386 || machine == IMAGE_FILE_MACHINE_AMD64) << machine;
    std::wstring programFiles = knownFolder(FOLDERID_ProgramFiles);
    std::wstring expected =
        machine == IMAGE_FILE_MACHINE_I386 ? knownFolder(FOLDERID_ProgramFilesX86) : programFiles;
    ASSERT_FALSE(expected.empty());
    // On 32-bit Windows the x86 and plain program-files folders are the same, so the test would
    // not tell the two kinds apart.
    if (machine == IMAGE_FILE_MACHINE_I386) {
        ASSERT_NE(expected, programFiles) << "this test runs on 64-bit Windows";
    }
    const std::wstring maker = expected + L"\\belvane";
    const std::wstring install = maker + L"\\quor";
    // The test removes this folder at its end, so it refuses to start if the folder already
    // exists.
    ASSERT_FALSE(directoryExists(install)) << "the folder belongs to someone else";
    // The maker folder is removed afterwards only if this test created it.
    bool makerExisted = directoryExists(maker);
    // An empty value removes RootPath, so the installer has no stored root to prefer.
    RootPathOverride noRoot(L"");

    // The journal count before the run; the wait below looks for kToolsStarted new entries beyond
    // it.
    const size_t journalBefore = productJournal(install + L"\\").size();
    SetupRun run = runSilentSetup(L"-silence");
    // Read before cleanup, because the comparison with the payload is made only after the folder
    // has been removed.
    std::string installed = readFileBytes(install + L"\\Quor.exe");
    // The tools started and not waited for are ended once they are there.
    waitForProductJournal(install + L"\\", journalBefore + kToolsStarted);
    // Running programs from the folder are ended first, since Windows will not delete the image of
    // a running process.
    endProcessesUnder(install + L"\\");
    TempDir::removeTree(install);
    if (!makerExisted)
        RemoveDirectoryW(maker.c_str());
    EXPECT_FALSE(directoryExists(install));
    EXPECT_TRUE(run.has(L"Initialized setup path is " + install));
    expectSuccessfulRun(run, install);
    EXPECT_EQ(installed, readFileBytes(testBinDirectory() + L"..\\payload\\tree\\InstallDir\\Quor.exe"));
}

TEST(SilentSetup, SecondInstanceWhileTheMutexIsHeldEndsWithMinusOne) {
    // Not owned (FALSE): the open handle keeps the named mutex in existence for the installer to
    // find.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kSetupMutex);
    ASSERT_NE(mutex, nullptr);
    // ERROR_ALREADY_EXISTS means another process already made the mutex, and an installer may be
    // running.
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS))
        << "no installer may run during this test";
    TempDir dir;
    std::wstring target = dir.path() + L"quor";
    SetupRun run = runSilentSetup(L"-silence " + target);
    // Released before the checks, so later tests find the mutex free even if a check fails.
    CloseHandle(mutex);
    EXPECT_EQ(run.code, -1);
    EXPECT_TRUE(run.has(L"Check step, _isSetupExist return false [CR_SetupExist]."));
    EXPECT_TRUE(run.has(L"Check result is CR_SetupExist"));
    EXPECT_TRUE(run.has(L"Quit application, exit code is -1"));
    EXPECT_FALSE(run.has(L"QuorSetupControl::onDecompressFinish, success."));
    // The target folder was never created, so the temp folder stays empty.
    EXPECT_TRUE(treeOf(dir.path()).empty()) << "nothing is written besides the log";
}

TEST(SilentSetup, MutexIsFreeAgainAfterARun) {
    TempDir dir;
    SetupRun first = runSilentSetup(L"-silence " + dir.path() + L"one");
    // The second run succeeds only if the first released the mutex when it ended.
    SetupRun second = runSilentSetup(L"-silence " + dir.path() + L"two");
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(second.code, 0) << "an ended installer no longer holds the mutex";
}

// Builds the full argument string from the temp folder path; an empty string means the case cannot
// be set up.
struct BadPathCase {
    const char* name;
    std::wstring (*arguments)(const std::wstring& temp);
};

class SilentSetupBadPath : public testing::TestWithParam<BadPathCase> {};

TEST_P(SilentSetupBadPath, EndsWithMinusThreeBeforeWritingAnything) {
    TempDir dir;
    std::wstring arguments = GetParam().arguments(dir.path());
    // An empty string from the builder, such as when missingDrive() returns empty, stops the case
    // here.
    ASSERT_FALSE(arguments.empty());
    SetupRun run = runSilentSetup(arguments);
    EXPECT_EQ(run.code, -3);
    // The environment check passes; the bad path is rejected only afterwards, with -3 and before
    // any decompression.
    EXPECT_TRUE(run.has(L"Check result is CR_Success, and then prepare to decompress."));
    EXPECT_TRUE(run.has(L"Quit application, exit code is -3"));
    EXPECT_FALSE(run.has(L"QuorSetupControl::onDecompressFinish, success."));
    EXPECT_TRUE(treeOf(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SilentSetupBadPath,
    testing::Values(
        BadPathCase{"missingDrive",
                    [](const std::wstring&) {
                        std::wstring drive = missingDrive();
                        // Passes an empty drive through unchanged so the assert above catches it.
                        return drive.empty() ? drive : L"-silence " + drive + L"\\Quor";
                    }},
        BadPathCase{"asteriskAfterRoot", [](const std::wstring& t) { return L"-silence " + t + L"qu*or"; }},
        BadPathCase{"questionMark", [](const std::wstring& t) { return L"-silence=" + t + L"quor?"; }},
        BadPathCase{"blankMiddleComponent",
                    [](const std::wstring& t) { return L"-silence \"" + t + L"a\\   \\quor\""; }},
        BadPathCase{"relative", [](const std::wstring&) { return std::wstring(L"-silence quor\\here"); }}),
    [](const testing::TestParamInfo<BadPathCase>& info) { return std::string(info.param.name); });

TEST(SilentSetup, SwitchInOtherSpellingsStaysInteractive) {
    TempDir dir;
    // The switch must be matched exactly: an uppercase spelling or a slash prefix leaves the run
    // interactive (install model 0).
    for (const wchar_t* spelling : {L"-SILENCE ", L"/silence "}) {
        SetupRun run = runSilentSetup(spelling + dir.path() + L"quor");
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(run.has(L"QuorSetupControl::startSetup, install model is 0.")) << spelling;
        EXPECT_TRUE(run.has(L"Async check environment."));
        // The interactive run never reaches the silent continuation with this path.
        EXPECT_FALSE(run.has(L"QuorSetupControl::continueSilently, setup path is " + dir.path() + L"quor."));
    }
}
