/*
 * Tests the record of installed names, a file InstalledNames.txt in the given folder whose first
 * line is "quor-install-record 1", followed by one name per line. readInstallRecord always empties
 * the output vector first. It returns false when there is no file and true, with an empty list,
 * when the file lacks that first line. Otherwise it hands out only the lines that isPlainEntryName
 * accepts. writeInstallRecord fails for a missing folder or an empty path, and it must leave no
 * "InstalledNames.txt.new" beside the record.
 */
#include "base/InstallRecordFile.h"

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const wchar_t* name;
    bool plain;
};

class PlainEntryName : public testing::TestWithParam<NameCase> {};

TEST_P(PlainEntryName, OnlyOneNameInsideAFolderIsPlain) {
    EXPECT_EQ(quor::isPlainEntryName(GetParam().name), GetParam().plain)
        << testing::PrintToString(GetParam().name);
}

// By these rows, a plain name is exactly one entry name. It is not empty, "." or "..", and has no
// separator, colon, wildcard, quote, pipe, angle bracket or control character. Blanks, dots and
// non-ASCII letters are allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainEntryName,
    testing::Values(NameCase{L"Quor.exe", true}, NameCase{L"8.17.0.0", true},
                    NameCase{L"Microsoft.VC90.CRT", true}, NameCase{L"\x8bf4\x660e.txt", true},
                    NameCase{L"name with blanks", true}, NameCase{L"", false}, NameCase{L".", false},
                    NameCase{L"..", false}, NameCase{L"a\\b", false}, NameCase{L"a/b", false},
                    NameCase{L"C:", false}, NameCase{L"*.*", false}, NameCase{L"a?", false},
                    NameCase{L"a\tb", false}, NameCase{L"a\nb", false}, NameCase{L"\"q\"", false},
                    NameCase{L"a|b", false}, NameCase{L"<a>", false}));

TEST(InstallRecordFile, WrittenNamesReadBackInOrder) {
    TempDir temp;
    std::vector<std::wstring> names = {L"Quor.exe", L"8.17.0.0", L"\x8bf4\x660e.txt", L"Launcher.xml"};
    ASSERT_TRUE(quor::writeInstallRecord(temp.path(), names));
    // The "stale" entry shows that reading replaces the vector's contents rather than appending to
    // them.
    std::vector<std::wstring> read = {L"stale"};
    ASSERT_TRUE(quor::readInstallRecord(temp.path(), &read));
    EXPECT_EQ(read, names);
    EXPECT_FALSE(fileExists(temp.path() + L"InstalledNames.txt.new")) << "no temporary file stays";
}

TEST(InstallRecordFile, NoFileMeansNoRecord) {
    TempDir temp;
    std::vector<std::wstring> read = {L"stale"};
    EXPECT_FALSE(quor::readInstallRecord(temp.path(), &read));
    EXPECT_TRUE(read.empty());
    // An empty folder path also reads as having no record.
    EXPECT_FALSE(quor::readInstallRecord(L"", &read));
}

// A record edited by someone may name anything: only plain names come out, so
// nothing it says can lead out of the install directory.
TEST(InstallRecordFile, LinesThatAreNoPlainNamesAreSkipped) {
    TempDir temp;
    // After the first line, the lines "..", "..\\..\\Windows", "C:\\Users", the empty line and "*"
    // are dropped. "Launcher.xml" ends with a bare LF and "last" has no line end at all, and both
    // are still kept.
    ASSERT_TRUE(writeFileBytes(temp.path() + L"InstalledNames.txt",
                               "quor-install-record 1\r\nQuor.exe\r\n..\r\n..\\..\\Windows\r\nC:\\Users\r\n"
                               "\r\nLauncher.xml\n*\r\nlast"));
    std::vector<std::wstring> read;
    ASSERT_TRUE(quor::readInstallRecord(temp.path(), &read));
    EXPECT_EQ(read, (std::vector<std::wstring>{L"Quor.exe", L"Launcher.xml", L"last"}));
}

// A file of that name without the record's first line is there, so names were
// recorded, but none of its lines can be trusted.
TEST(InstallRecordFile, AFileWithoutTheFirstLineIsARecordOfNothing) {
    TempDir temp;
    ASSERT_TRUE(writeFileBytes(temp.path() + L"InstalledNames.txt", "Quor.exe\r\nbudget.xls\r\n"));
    std::vector<std::wstring> read = {L"stale"};
    EXPECT_TRUE(quor::readInstallRecord(temp.path(), &read));
    EXPECT_TRUE(read.empty());
}

TEST(InstallRecordFile, WritingIntoAMissingFolderFails) {
    TempDir temp;
    // The write does not create the missing folder; it fails instead.
    EXPECT_FALSE(quor::writeInstallRecord(temp.path() + L"missing\\", {L"Quor.exe"}));
    EXPECT_FALSE(quor::writeInstallRecord(L"", {L"Quor.exe"}));
}

} // namespace
