// The extraction records the names it writes at the top of the install
// directory, in the per-installation data directory, for the uninstaller.
#include "setup/extraction/InstallRecord.h"
#include "setup/extraction/CDiskOutputer.h"

#include "base/InstallRecordFile.h"
#include "base/ProductPaths.h"

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Views the string's bytes as the unsigned data that the outputer takes; the string must outlive
// the use of the pointer.
const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Reads the record saved in the data directory; a failed read fails the test through EXPECT and
// returns whatever names were filled in.
std::vector<std::wstring> recordOf(const std::wstring& dataDirectory) {
    std::vector<std::wstring> names;
    EXPECT_TRUE(quor::readInstallRecord(dataDirectory, &names));
    return names;
}

class InstallRecordTest : public testing::Test {
protected:
    // Only the data directory is created, because the record is written there; the install
    // directory is never made.
    void SetUp() override {
        install = temp.path() + L"inst\\";
        data = temp.path() + L"data\\";
        ASSERT_TRUE(CreateDirectoryW(data.c_str(), nullptr));
    }
    TempDir temp;
    std::wstring install, data;
};

TEST_F(InstallRecordTest, RecordsTheFirstNameOfEachTargetInTheInstallDirectoryOnce) {
    InstallRecord record;
    record.setDirectories(install, data);
    for (const wchar_t* target : {L"Quor.exe", L"8.17.0.0\\quorrun.exe", L"8.17.0.0\\image\\a.ico",
                                  L"QUOR.EXE", L"Microsoft.VC90.CRT\\msvcr90.dll"})
        record.noteTarget(install + target);
    // Elsewhere, or no name below the install directory at all.
    record.noteTarget(data + L"lang.config");
    // inst-other starts with the same text as inst but is a sibling directory, so nothing is
    // recorded for it.
    record.noteTarget(temp.path() + L"inst-other\\x.txt");
    // The install directory itself has no name below it, so it adds nothing.
    record.noteTarget(install);
    const std::vector<std::wstring> expected = {L"Quor.exe", L"8.17.0.0", L"Microsoft.VC90.CRT"};
    EXPECT_EQ(record.names(), expected);
    EXPECT_EQ(recordOf(data), expected) << "saved as each name came";
}

TEST_F(InstallRecordTest, KeepsWhatAnEarlierInstallationRecorded) {
    // An earlier list is kept in its order and new names are appended; Quor.DLL matches quor.dll
    // without case and is not added again.
    ASSERT_TRUE(quor::writeInstallRecord(data, {L"8.15.0.0", L"quor.dll"}));
    InstallRecord record;
    record.setDirectories(install, data);
    record.noteTarget(install + L"Quor.DLL");
    record.noteTarget(install + L"Quor.exe");
    EXPECT_EQ(recordOf(data), (std::vector<std::wstring>{L"8.15.0.0", L"quor.dll", L"Quor.exe"}));
}

TEST_F(InstallRecordTest, WithoutADataDirectoryNothingIsRecorded) {
    InstallRecord record;
    // An empty data directory turns recording off, even for targets under the install directory.
    record.setDirectories(install, L"");
    record.noteTarget(install + L"Quor.exe");
    EXPECT_TRUE(record.names().empty());
}

// Both ways an entry reaches the disk, whole or in pieces, are recorded before
// its file is written; root folder entries and other roots are not.
TEST(DiskOutputerRecord, EntriesWrittenToTheInstallDirectoryAreRecorded) {
    TempDir temp;
    const std::wstring install = temp.path() + L"inst\\";
    const std::wstring data = quor::setupDataDir(install);
    ASSERT_FALSE(data.empty());
    // Any record already in the data directory is deleted first so the list starts empty; the
    // record, the AppData file and the directory are removed again at the end.
    DeleteFileW((data + quor::kInstallRecordFile).c_str());
    {
        CDiskOutputer outputer(install, nullptr);
        const std::string bytes = "x";
        ASSERT_TRUE(outputer.output(L"InstallDir", true, nullptr, 0));
        ASSERT_TRUE(outputer.output(L"InstallDir/Quor.exe", false, bytesOf(bytes), 1));
        ASSERT_TRUE(outputer.output(L"InstallDir\\8.17.0.0", true, nullptr, 0));
        ASSERT_TRUE(outputer.output(L"InstallDir\\8.17.0.0\\quorrun.exe", false, bytesOf(bytes), 1));
        ASSERT_TRUE(outputer.output(L"AppData\\lang.config", false, bytesOf(bytes), 1));
        ASSERT_TRUE(outputer.output(L"loose.txt", false, bytesOf(bytes), 1));
        ASSERT_TRUE(outputer.output(L"Other\\o.txt", false, bytesOf(bytes), 1));
        ASSERT_TRUE(outputer.beginEntry(L"InstallDir\\big.bin", 2));
        ASSERT_TRUE(outputer.writePart(bytesOf(bytes), 1));
        ASSERT_TRUE(outputer.writePart(bytesOf(bytes), 1));
        ASSERT_TRUE(outputer.endEntry(true));
    }
    // The InstallDir folder entries themselves and the AppData file are not listed. loose.txt and
    // Other\o.txt are listed by their file names, and big.bin, written in two parts, is listed
    // once.
    EXPECT_EQ(recordOf(data),
              (std::vector<std::wstring>{L"Quor.exe", L"8.17.0.0", L"loose.txt", L"o.txt", L"big.bin"}));
    EXPECT_TRUE(fileExists(install + L"big.bin"));
    DeleteFileW((data + quor::kInstallRecordFile).c_str());
    DeleteFileW((data + L"lang.config").c_str());
    RemoveDirectoryW(data.c_str());
}

} // namespace
