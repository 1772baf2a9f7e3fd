/*
 * Tests QuorFileCleaner, which checks that a folder is a product installation, refuses while an
 * installer holds the installation mutex, runs the installation's tools, ends processes running
 * from inside it and deletes its files, reporting each step to a listener. The fixture builds an
 * installation in a temporary directory, with recorder programs that write a journal line when
 * started, so tests can see which tools ran, in what order and with which command line. Other
 * tests cover the filter that the installation's record of names applies (isProductTopLevelName),
 * the two marker files and place rules of checkProductInstallation, and how setPath treats an
 * empty path. Several tests read only the log text written after a recorded offset, so earlier
 * runs do not affect them.
 */
#include "uninstall/QuorFileCleaner.h"

#include "base/InstallRecordFile.h"
#include "base/InstallationLock.h"
#include "base/LogFile.h"
#include "base/ProductInfo.h"
#include "base/ProductPaths.h"
#include "tests/support/ToolJournal.h"
#include "tests/support/UnixLink.h"
#include "tests/uninstall/UninstallFixtures.h"
#include "uninstall/ProductInstallation.h"

#include <shlobj.h>

#include <gtest/gtest.h>

namespace {

// An installation as the installer leaves it, with recorder programs for the tools.
class FileCleaner : public testing::Test {
protected:
    void SetUp() override {
        // The installation has the version folder named by quor::product::kVersion, an image
        // folder, plain files, and recorder copies for the product and its two tools.
        install = temp.path() + L"Quor 8 Install\\";
        version = install + quor::product::kVersion + L"\\";
        ASSERT_TRUE(CreateDirectoryW(install.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(version.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((version + L"image").c_str(), nullptr));
        ASSERT_TRUE(writeFileBytes(install + L"Launcher.xml", "<LauncherInfo/>"));
        ASSERT_TRUE(writeFileBytes(install + L"Uninstall.exe", "MZ"));
        ASSERT_TRUE(writeFileBytes(version + L"image\\game.ico", "ico"));
        ASSERT_TRUE(copyRecorder(install + L"Quor.exe"));
        ASSERT_TRUE(copyRecorder(version + L"installstat.exe"));
        ASSERT_TRUE(copyRecorder(version + L"quorrun.exe"));
        // Removing the journal means it holds only the programs this test starts.
        DeleteFileW(toolJournalPath().c_str());
        productInfo = quor::setupDataDir(install) + L"ProductInfo.txt";
        // The count 7 written here after a UTF-8 byte order mark reappears in the command line
        // expected for installstat.exe.
        ASSERT_TRUE(writeFileBytes(productInfo, "\xEF\xBB\xBFinstallcount=7\r\n"));
    }
    // ProductInfo is removed explicitly, since the tests expect the cleaner to leave it in place.
    void TearDown() override { DeleteFileW(productInfo.c_str()); }

    TempDir temp;
    std::wstring install, version, productInfo;
};

TEST_F(FileCleaner, RunsTheToolsEndsTheProductAndDeletesTheInstallation) {
    RunningProgram quor(install + L"Quor.exe");
    ASSERT_TRUE(quor.started());
    // The product writes its journal line when it has started; until then the
    // cleaner could end it first, or its line could follow the tools' lines.
    std::wstring product = install + L"Quor.exe";
    // Polls the journal until the product's own line appears, so the cleaner cannot run before the
    // product has started.
    ASSERT_TRUE(waitFor([&] {
        for (const ToolRun& run : readToolJournal())
            if (run.program == product)
                return true;
        return false;
    })) << "the product stand-in has started";
    RecordingListener listener;
    QuorFileCleaner cleaner(&listener);
    cleaner.setPath(install);
    // The progress count is static and shared across cleaners, so step numbers are checked
    // relative to its value before this run.
    unsigned int before = QuorFileCleaner::progressCount();
    cleaner.execute();

    EXPECT_FALSE(cleaner.refused());
    EXPECT_TRUE(quor.endsWithin(3000)) << "the product running from the install directory is ended";
    EXPECT_FALSE(directoryExists(install));
    EXPECT_TRUE(fileExists(productInfo)) << "the product's data directory stays";
    EXPECT_EQ(listener.finished, 1);

    // The cleaner waits for each tool, so the tools' lines follow the product's, in order.
    std::vector<ToolRun> runs = readToolJournal();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].program, product);
    EXPECT_EQ(runs[1].program, version + L"installstat.exe");
    // The tool receives one quoted argument of version, install count and "u" between bars.
    EXPECT_EQ(runs[1].commandLine, L"\"|8.17.0.0|7|u|\"");
    EXPECT_EQ(runs[2].program, version + L"quorrun.exe");
    EXPECT_EQ(runs[2].commandLine, L"-unreg");

    // One step for the uninstaller's name, one per tool, one per deleted file.
    ASSERT_EQ(listener.steps.size(), 3u + 6u);
    // The expected name is spelled "UnInstall.exe", unlike the "Uninstall.exe" file created in
    // SetUp.
    EXPECT_EQ(listener.steps[0].name, install + L"UnInstall.exe");
    EXPECT_EQ(listener.steps[1].name, version + L"installstat.exe");
    EXPECT_EQ(listener.steps[2].name, version + L"quorrun.exe");
    for (size_t i = 0; i < listener.steps.size(); ++i) {
        // Steps are numbered on from the shared count with a total of 200 each; if the count was 5
        // before, the nine steps are 6 to 14.
        EXPECT_EQ(listener.steps[i].step, before + 1 + i);
        EXPECT_EQ(listener.steps[i].total, 200u);
    }
    EXPECT_EQ(QuorFileCleaner::progressCount(), before + listener.steps.size());
}

TEST_F(FileCleaner, WithoutListenerNothingIsReportedAndTheCounterStays) {
    // With no listener the files are still deleted, but no step is counted.
    QuorFileCleaner cleaner(nullptr);
    cleaner.setPath(install);
    unsigned int before = QuorFileCleaner::progressCount();
    cleaner.execute();
    EXPECT_FALSE(directoryExists(install));
    EXPECT_EQ(QuorFileCleaner::progressCount(), before);
}

bool journalHas(const std::wstring& program) {
    for (const ToolRun& run : readToolJournal())
        if (run.program == program)
            return true;
    return false;
}

// The assistant runs from the version folder, helpers may run deeper: whatever
// runs from inside the installation holds its files and is ended. A program in
// a folder whose name merely starts like the installation's is not.
TEST_F(FileCleaner, EndsEveryProcessUnderTheInstallDirectoryAndNoOther) {
    // The stand-ins stay alive only under the product's name.
    std::wstring inVersion = version + L"Quor.exe";
    std::wstring deeper = version + L"image\\Quor.exe";
    // This folder's name begins with the installation folder's name, so only a comparison that
    // respects folder boundaries keeps its program running.
    std::wstring neighbour = temp.path() + L"Quor 8 Install Old\\Quor.exe";
    ASSERT_TRUE(CreateDirectoryW((temp.path() + L"Quor 8 Install Old").c_str(), nullptr));
    for (const std::wstring& program : {inVersion, deeper, neighbour})
        ASSERT_TRUE(copyRecorder(program));
    RunningProgram versionProgram(inVersion), deeperProgram(deeper), outside(neighbour);
    ASSERT_TRUE(versionProgram.started() && deeperProgram.started() && outside.started());
    ASSERT_TRUE(waitFor([&] { return journalHas(inVersion) && journalHas(deeper) && journalHas(neighbour); }))
        << "the stand-ins have started";

    QuorFileCleaner cleaner(nullptr);
    cleaner.setPath(install);
    cleaner.execute();
    EXPECT_TRUE(versionProgram.endsWithin(3000));
    EXPECT_TRUE(deeperProgram.endsWithin(3000));
    EXPECT_TRUE(outside.alive()) << "a folder beside the installation is not inside it";
    EXPECT_FALSE(directoryExists(install)) << "nothing holds the installation's folders any more";
    EXPECT_TRUE(fileExists(neighbour));
}

TEST_F(FileCleaner, ReadOnlyFilesStay) {
    std::wstring readOnly = install + L"config.dat";
    ASSERT_TRUE(writeFileBytes(readOnly, "keep"));
    // The read-only file is not deleted while the other files are; the attribute is cleared
    // afterwards so the read-only flag does not stand in the way of removing the temporary
    // directory.
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    QuorFileCleaner cleaner(nullptr);
    cleaner.setPath(install);
    cleaner.execute();
    EXPECT_TRUE(fileExists(readOnly));
    EXPECT_FALSE(fileExists(install + L"Launcher.xml"));
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// With the installation's record of its names, only those, the product's own
// names and its version folders go; the rest is someone's and stays, named in the log.
TEST_F(FileCleaner, WithARecordKeepsWhatTheInstallationDidNotWrite) {
    const std::wstring record = quor::setupDataDir(install) + quor::kInstallRecordFile;
    // The record lists six names; the checks below show that matching is case-insensitive, that a
    // ".old" copy and "~quor" plus digits ".part" files also go, and that unrecorded version
    // folders go too.
    ASSERT_TRUE(quor::writeInstallRecord(
        quor::setupDataDir(install),
        {L"Launcher.xml", L"Quor.exe", L"8.17.0.0", L"Microsoft.VC90.CRT", L"quor.dll", L"Uninstall.exe"}));
    ASSERT_TRUE(CreateDirectoryW((install + L"Microsoft.VC90.CRT").c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(install + L"Microsoft.VC90.CRT\\msvcr90.dll", "MZ"));
    ASSERT_TRUE(writeFileBytes(install + L"QUOR.dll", "MZ"));
    ASSERT_TRUE(writeFileBytes(install + L"quor.dll.old", "MZ"));
    ASSERT_TRUE(writeFileBytes(install + L"~quor3.part", "half"));
    // An earlier version's folder, never recorded.
    ASSERT_TRUE(CreateDirectoryW((install + L"8.15.0.0").c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(install + L"8.15.0.0\\old.dll", "MZ"));
    // These six names are neither recorded, the product's own, nor version folders, so each must
    // stay and be named in the log exactly once.
    const std::vector<std::wstring> kept = {L"budget.xls",   L"Mine",        L"8.17",
                                            L"8.17.0.0.txt", L"~quorx.part", L"my-notes.txt"};
    ASSERT_TRUE(writeFileBytes(install + L"budget.xls", "sums"));
    ASSERT_TRUE(CreateDirectoryW((install + L"Mine").c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(install + L"Mine\\notes.txt", "notes"));
    ASSERT_TRUE(CreateDirectoryW((install + L"8.17").c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(install + L"8.17.0.0.txt", "text"));
    ASSERT_TRUE(writeFileBytes(install + L"~quorx.part", "text"));
    ASSERT_TRUE(writeFileBytes(install + L"my-notes.txt", "notes"));
    const std::wstring logPath = quor::processLog().path();
    // Log length before the run, so that only this run's lines are searched.
    const size_t before = logText(logPath).size();

    RecordingListener listener;
    QuorFileCleaner cleaner(&listener);
    cleaner.setPath(install);
    cleaner.execute();

    EXPECT_FALSE(cleaner.refused());
    EXPECT_EQ(listener.finished, 1);
    for (const wchar_t* gone : {L"Launcher.xml", L"Quor.exe", L"Uninstall.exe", L"8.17.0.0", L"8.15.0.0",
                                L"Microsoft.VC90.CRT", L"QUOR.dll", L"quor.dll.old", L"~quor3.part"})
        EXPECT_FALSE(fileExists(install + gone) || directoryExists(install + gone))
            << testing::PrintToString(std::wstring(gone));
    EXPECT_EQ(readFileBytes(install + L"budget.xls"), "sums");
    EXPECT_EQ(readFileBytes(install + L"Mine\\notes.txt"), "notes");
    EXPECT_TRUE(directoryExists(install + L"8.17")) << "not a version folder's name";
    EXPECT_TRUE(fileExists(install + L"8.17.0.0.txt"));
    EXPECT_TRUE(fileExists(install + L"~quorx.part"));
    EXPECT_TRUE(directoryExists(install)) << "it still holds what is kept";
    const std::wstring log = logText(logPath).substr(before);
    for (const std::wstring& name : kept) {
        const std::wstring line = L"QuorFileCleaner::execute, keep " + install + name + L":";
        const size_t at = log.find(line);
        EXPECT_NE(at, std::wstring::npos) << testing::PrintToString(name);
        EXPECT_EQ(log.find(line, at + 1), std::wstring::npos)
            << "named once: " << testing::PrintToString(name);
    }
    // The summary line counts the six kept names.
    EXPECT_NE(log.find(L"holds 6 names the installation did not write."), std::wstring::npos) << log;
    DeleteFileW(record.c_str());
}

TEST_F(FileCleaner, WithARecordAndNothingElseTheDirectoryGoes) {
    const std::wstring record = quor::setupDataDir(install) + quor::kInstallRecordFile;
    // Whatever the record leaves out here is either the product's own files or the version folder,
    // so the whole directory goes.
    ASSERT_TRUE(quor::writeInstallRecord(quor::setupDataDir(install), {L"Quor.exe", L"Launcher.xml"}));
    QuorFileCleaner cleaner(nullptr);
    cleaner.setPath(install);
    cleaner.execute();
    EXPECT_FALSE(directoryExists(install)) << "the version folder and the product's own files were all of it";
    DeleteFileW(record.c_str());
}

struct TopLevelCase {
    const wchar_t* name;
    bool isDirectory;
    bool product;
};

class ProductTopLevelNames : public testing::TestWithParam<TopLevelCase> {};

TEST_P(ProductTopLevelNames, AreTheRecordedTheProductsOwnAndVersionFolders) {
    const TopLevelCase& c = GetParam();
    // Each name is judged against the recorded set {quor.dll, Res}, and whether it is a directory
    // matters.
    EXPECT_EQ(QuorFileCleaner::isProductTopLevelName(c.name, c.isDirectory, {L"quor.dll", L"Res"}), c.product)
        << testing::PrintToString(std::wstring(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProductTopLevelNames,
    testing::Values(TopLevelCase{L"quor.dll", false, true}, TopLevelCase{L"QUOR.DLL", false, true},
                    TopLevelCase{L"quor.dll.old", false, true}, TopLevelCase{L"res", true, true},
                    TopLevelCase{L"Uninstall.exe", false, true},
                    TopLevelCase{L"uninstall.exe.old", false, true}, TopLevelCase{L"Quor.exe", false, true},
                    TopLevelCase{L"Launcher.xml", false, true}, TopLevelCase{L"8.17.0.0", true, true},
                    TopLevelCase{L"10.0.123.4", true, true}, TopLevelCase{L"~quor0.part", false, true},
                    TopLevelCase{L"~quor17.part", false, true}, TopLevelCase{L"8.17.0.0", false, false},
                    TopLevelCase{L"8.17.0", true, false}, TopLevelCase{L"8.17.0.0.0", true, false},
                    TopLevelCase{L"8..17.0", true, false}, TopLevelCase{L".8.17.0", true, false},
                    TopLevelCase{L"8.17.0.", true, false}, TopLevelCase{L"v8.17.0.0", true, false},
                    TopLevelCase{L"~quor.part", false, false}, TopLevelCase{L"~quorx.part", false, false},
                    TopLevelCase{L"quor.dll.bak", false, false}, TopLevelCase{L"budget.xls", false, false},
                    TopLevelCase{L"My Documents", true, false}));

TEST_F(FileCleaner, LinkedFolderInsideTheInstallationIsNotFollowed) {
    std::wstring outside = temp.path() + L"outside\\";
    ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(outside + L"precious.txt", "mine"));
    // A link inside the version folder points to a folder outside the installation; the cleaner
    // deletes the rest but not the target's contents.
    FolderLink link(version + L"link", outside);
    ASSERT_TRUE(link.made());
    QuorFileCleaner cleaner(nullptr);
    cleaner.setPath(install);
    cleaner.execute();
    EXPECT_TRUE(fileExists(outside + L"precious.txt"));
    EXPECT_FALSE(fileExists(install + L"Launcher.xml")) << "the rest of the installation is deleted";
    EXPECT_FALSE(fileExists(version + L"image\\game.ico"));
}

// An installer holding its mutex is changing the installation: the deletion
// run changes nothing, and lets an installer in again once it is done.
TEST_F(FileCleaner, DeletesNothingWhileAnInstallerHoldsItsMutex) {
    HANDLE installer = CreateMutexW(nullptr, FALSE, quor::kInstallationMutexName);
    ASSERT_NE(installer, nullptr);
    // An existing mutex would mean another holder, and then the refusal could not be credited to
    // this test's handle.
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "no other holder in this test";
    RecordingListener listener;
    QuorFileCleaner cleaner(&listener);
    cleaner.setPath(install);
    cleaner.execute();
    EXPECT_TRUE(cleaner.refused());
    // A refused run still reports its end once, deletes no file and starts no tool.
    EXPECT_EQ(listener.finished, 1) << "the window still learns that the run is over";
    for (const std::wstring& file :
         {install + L"Launcher.xml", install + L"Uninstall.exe", install + L"Quor.exe",
          version + L"installstat.exe", version + L"image\\game.ico"})
        EXPECT_TRUE(fileExists(file)) << std::string(file.begin(), file.end());
    EXPECT_TRUE(readToolJournal().empty()) << "no tool was run either";
    // Closing the handle ends the test's hold, so the same cleaner object can run again.
    CloseHandle(installer);

    // Without the installer the same run deletes, and gives the mutex back at its end.
    cleaner.execute();
    EXPECT_FALSE(cleaner.refused());
    EXPECT_FALSE(directoryExists(install));
    // Creating the mutex anew without ERROR_ALREADY_EXISTS shows that no handle to it is open
    // after the cleaner's run.
    HANDLE after = CreateMutexW(nullptr, FALSE, quor::kInstallationMutexName);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "released at the end of the run";
    CloseHandle(after);
}

// The folder has an uninstaller and a version folder with a tool, but lacks Launcher.xml and
// Quor.exe, so the cleaner refuses it: no tool starts, no step is reported, and the end is still
// reported once.
TEST(FileCleanerDecoy, FolderOfOwnFilesWithACopiedUninstallerIsRefused) {
    TempDir temp;
    std::wstring decoy = temp.path() + L"My Files\\";
    ASSERT_TRUE(CreateDirectoryW(decoy.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((decoy + L"photos").c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(decoy + L"notes.txt", "notes"));
    ASSERT_TRUE(writeFileBytes(decoy + L"photos\\a.jpg", "jpg"));
    ASSERT_TRUE(writeFileBytes(decoy + L"Uninstall.exe", "MZ"));
    ASSERT_TRUE(CreateDirectoryW((decoy + quor::product::kVersion).c_str(), nullptr));
    ASSERT_TRUE(copyRecorder(decoy + quor::product::kVersion + L"\\installstat.exe"));
    DeleteFileW(toolJournalPath().c_str());

    RecordingListener listener;
    QuorFileCleaner cleaner(&listener);
    cleaner.setPath(decoy);
    cleaner.execute();
    EXPECT_TRUE(cleaner.refused());
    EXPECT_TRUE(fileExists(decoy + L"notes.txt"));
    EXPECT_TRUE(fileExists(decoy + L"photos\\a.jpg"));
    EXPECT_TRUE(fileExists(decoy + L"Uninstall.exe"));
    EXPECT_TRUE(readToolJournal().empty()) << "no program of the folder is started";
    EXPECT_TRUE(listener.steps.empty());
    EXPECT_EQ(listener.finished, 1) << "the progress window still learns that the run is over";
}

struct MarkerCase {
    const char* name;
    std::vector<const wchar_t*> files; // created in the directory
    bool installation;
};

class ProductInstallationMarkers : public testing::TestWithParam<MarkerCase> {};

TEST_P(ProductInstallationMarkers, NeedsBothOfTheProductsOwnFiles) {
    TempDir temp;
    std::wstring dir = temp.path() + L"Folder";
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    for (const wchar_t* file : GetParam().files)
        ASSERT_TRUE(writeFileBytes(dir + L"\\" + file, "x"));
    InstallationCheck expected =
        GetParam().installation ? InstallationCheck::Installation : InstallationCheck::NotProduct;
    EXPECT_EQ(checkProductInstallation(dir), expected);
    // A trailing backslash does not change the result.
    EXPECT_EQ(checkProductInstallation(dir + L"\\"), expected);
}

// Only the case with both Launcher.xml and Quor.exe counts as an installation; either file alone,
// or Quor.exe with the uninstaller, does not.
INSTANTIATE_TEST_SUITE_P(
    Files, ProductInstallationMarkers,
    testing::Values(MarkerCase{"nothing", {}, false}, MarkerCase{"uninstaller", {L"Uninstall.exe"}, false},
                    MarkerCase{"userFile", {L"notes.txt"}, false},
                    MarkerCase{"launcherOnly", {L"Launcher.xml"}, false},
                    MarkerCase{"productOnly", {L"Quor.exe"}, false},
                    MarkerCase{"productAndUninstaller", {L"Quor.exe", L"Uninstall.exe"}, false},
                    MarkerCase{"both", {L"Launcher.xml", L"Quor.exe"}, true}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

// Returns an empty string when the folder cannot be looked up; the buffer is freed in both cases,
// and CoTaskMemFree accepts null.
std::wstring knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        result = path;
    CoTaskMemFree(path);
    return result;
}

std::wstring parentOf(const std::wstring& path) {
    // Cuts at the last backslash: "C:\Users\a\AppData\Roaming" gives "C:\Users\a\AppData"; without
    // a backslash npos keeps the whole string.
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring upperCase(std::wstring path) {
    // Uppercases the buffer in place up to its terminator; an empty string is left as it is.
    CharUpperW(&path[0]);
    return path;
}

// Places that are never an installation, whatever they hold, and paths that do
// not name one folder for sure. The test's folder (mapped as X: and the current
// folder) and its "sub" hold both of the product's files, so only the rule under
// test refuses them.
struct PlaceCase {
    const char* name;
    // Builds the path to check from the temporary directory's path, which lets cases name folders
    // inside it.
    std::wstring (*path)(const std::wstring& temp);
    InstallationCheck check;
};

class ProductInstallationPlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(ProductInstallationPlaces, RefusesWhatIsNoInstallation) {
    TempDir temp;
    std::wstring sub = temp.path() + L"sub";
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
    for (const std::wstring& dir : {temp.path(), sub + L"\\"})
        for (const wchar_t* file : {L"Launcher.xml", L"Quor.exe"})
            ASSERT_TRUE(writeFileBytes(dir + file, "x"));
    // Maps X: to the temporary directory, so the drive cases resolve there.
    DriveMapping drive(L'X', temp.path());
    ASSERT_TRUE(drive.made());
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // The current directory is set to the temporary directory so relative paths resolve there, and
    // it is restored right after the check, before the assertion.
    ASSERT_TRUE(SetCurrentDirectoryW(temp.path().c_str()));
    std::wstring path = GetParam().path(temp.path());
    InstallationCheck check = checkProductInstallation(path);
    SetCurrentDirectoryW(previous);
    // Compared as int so a mismatch prints the enum values as numbers.
    EXPECT_EQ(static_cast<int>(check), static_cast<int>(GetParam().check)) << testing::PrintToString(path);
}

using Check = InstallationCheck;

// "sub\..\sub\" resolves to sub, an installation, while "X:\sub\.." resolves to the drive root;
// substr(2) drops the drive letter and colon, leaving a root-relative path; "X:sub" is
// drive-relative; the uppercase Program Files case shows that system folders are matched without
// regard to case.
INSTANTIATE_TEST_SUITE_P(
    Places, ProductInstallationPlaces,
    testing::Values(
        PlaceCase{"installed", [](const std::wstring& t) { return t + L"sub"; }, Check::Installation},
        PlaceCase{"installedByDots", [](const std::wstring& t) { return t + L"sub\\..\\sub\\"; },
                  Check::Installation},
        PlaceCase{"dot", [](const std::wstring&) { return std::wstring(L"."); }, Check::NotAbsolute},
        PlaceCase{"sub", [](const std::wstring&) { return std::wstring(L"sub"); }, Check::NotAbsolute},
        PlaceCase{"dotBackslash", [](const std::wstring&) { return std::wstring(L".\\"); },
                  Check::NotAbsolute},
        PlaceCase{"driveRelative", [](const std::wstring&) { return std::wstring(L"X:sub"); },
                  Check::NotAbsolute},
        PlaceCase{"rootRelative", [](const std::wstring& t) { return t.substr(2) + L"sub"; },
                  Check::NotAbsolute},
        PlaceCase{"empty", [](const std::wstring&) { return std::wstring(); }, Check::NotAbsolute},
        PlaceCase{"missing", [](const std::wstring&) { return std::wstring(L"Q:\\nowhere\\"); },
                  Check::Missing},
        PlaceCase{"driveRoot", [](const std::wstring&) { return std::wstring(L"X:\\"); }, Check::DriveRoot},
        PlaceCase{"driveRootByDots", [](const std::wstring&) { return std::wstring(L"X:\\sub\\.."); },
                  Check::DriveRoot},
        PlaceCase{"profile", [](const std::wstring&) { return knownFolder(FOLDERID_Profile); },
                  Check::SystemOrUserFolder},
        PlaceCase{"desktop", [](const std::wstring&) { return knownFolder(FOLDERID_Desktop); },
                  Check::SystemOrUserFolder},
        PlaceCase{"documents", [](const std::wstring&) { return knownFolder(FOLDERID_Documents) + L"\\"; },
                  Check::SystemOrUserFolder},
        PlaceCase{"roamingAppData", [](const std::wstring&) { return knownFolder(FOLDERID_RoamingAppData); },
                  Check::SystemOrUserFolder},
        PlaceCase{"localAppData", [](const std::wstring&) { return knownFolder(FOLDERID_LocalAppData); },
                  Check::SystemOrUserFolder},
        PlaceCase{"aboveAppData",
                  [](const std::wstring&) { return parentOf(knownFolder(FOLDERID_RoamingAppData)); },
                  Check::SystemOrUserFolder},
        PlaceCase{"profiles", [](const std::wstring&) { return knownFolder(FOLDERID_UserProfiles); },
                  Check::SystemOrUserFolder},
        PlaceCase{"windows", [](const std::wstring&) { return knownFolder(FOLDERID_Windows); },
                  Check::SystemOrUserFolder},
        PlaceCase{"system", [](const std::wstring&) { return knownFolder(FOLDERID_System); },
                  Check::SystemOrUserFolder},
        PlaceCase{"programFiles", [](const std::wstring&) { return knownFolder(FOLDERID_ProgramFiles); },
                  Check::SystemOrUserFolder},
        PlaceCase{"programFilesUpperCase",
                  [](const std::wstring&) { return upperCase(knownFolder(FOLDERID_ProgramFiles)); },
                  Check::SystemOrUserFolder}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// Without a path nothing is deleted, and yet the end is reported: a progress
// window waiting for it would otherwise keep the user from closing it.
TEST(FileCleanerPath, RunWithoutPathDeletesNothingAndStillReportsItsEnd) {
    RecordingListener listener;
    // No setPath call: the cleaner runs with no path at all.
    QuorFileCleaner cleaner(&listener);
    std::wstring logPath = quor::processLog().path();
    size_t before = logText(logPath).size();
    cleaner.execute();
    EXPECT_TRUE(cleaner.refused());
    EXPECT_EQ(listener.finished, 1);
    std::wstring log = logText(logPath).substr(before);
    // The log has the exception line and never the line that starts deletion.
    EXPECT_NE(log.find(L"Exception case."), std::wstring::npos);
    EXPECT_EQ(log.find(L"Begin delete files"), std::wstring::npos);
}

TEST(FileCleanerPath, EmptyPathKeepsTheOldValue) {
    QuorFileCleaner cleaner(nullptr);
    cleaner.setPath(L"C:\\a\\");
    // An empty path is ignored, so the earlier path remains.
    cleaner.setPath(L"");
    EXPECT_EQ(cleaner.path(), L"C:\\a\\");
}

} // namespace
