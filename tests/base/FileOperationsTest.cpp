/*
 * Exercises quor's directory emptying and file moving on real folders inside a TempDir.
 * emptyDirectory must delete everything below a folder but keep the folder itself, do nothing when
 * the folder is missing, refuse relative and root paths, and delete linked folders without
 * entering them. The choice made for each entry is checked on its own through
 * directoryEntryAction, fed attribute masks instead of real entries. moveFile returns 0 on success
 * and a Windows error code otherwise; it creates the target's folder and will not shorten a target
 * that is too long.
 */
#include "base/FileOperations.h"

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnixLink.h"

#include <gtest/gtest.h>

TEST(EmptyDirectory, RemovesEverythingInsideButKeepsTheDirectory) {
    TempDir dir;
    // The root is kept without a trailing backslash so the checks below can name it either way;
    // emptyDirectory itself gets it with one.
    std::wstring root = dir.path() + L"install";
    ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((root + L"\\sub").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((root + L"\\sub\\deeper").c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(root + L"\\a.txt", "a"));
    ASSERT_TRUE(writeFileBytes(root + L"\\sub\\b.txt", "b"));
    ASSERT_TRUE(writeFileBytes(root + L"\\sub\\deeper\\c.dat", "c"));
    ASSERT_TRUE(writeFileBytes(root + L"\\noextension", "d"));

    quor::emptyDirectory(root + L"\\");

    EXPECT_TRUE(directoryExists(root));
    EXPECT_FALSE(fileExists(root + L"\\a.txt"));
    EXPECT_FALSE(fileExists(root + L"\\noextension"));
    // Only "sub" is checked, because "sub" cannot be gone while "sub\\deeper" or its file still
    // exist.
    EXPECT_FALSE(directoryExists(root + L"\\sub"));
}

TEST(EmptyDirectory, MissingDirectoryIsNothingToDo) {
    TempDir dir;
    // This path has no trailing backslash and does not exist; the call must neither create it nor
    // touch its parent.
    quor::emptyDirectory(dir.path() + L"missing");
    EXPECT_FALSE(directoryExists(dir.path() + L"missing"));
    EXPECT_TRUE(directoryExists(dir.path()));
}

// On a drive of its own, so that a missing guard empties the test's folder and
// nothing else: each argument names the current folder or the whole drive.
TEST(EmptyDirectory, RefusesRootsAndRelativePaths) {
    TempDir dir;
    ASSERT_TRUE(writeFileBytes(dir.path() + L"keep.txt", "k"));
    ASSERT_TRUE(CreateDirectoryW((dir.path() + L"current").c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(dir.path() + L"current\\keep.txt", "k"));
    // From here "X:\\" is the test's folder, so any of the paths below that got past the guard
    // would delete keep.txt.
    DriveMapping drive(L'X', dir.path());
    ASSERT_TRUE(drive.made()) << "X: is mapped to the test's folder";
    // The current directory belongs to the whole process, so it is saved and put back for the
    // tests that follow.
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // With this current directory, "", "." and the drive-relative "X:" all resolve to X:\\current,
    // and "\\" and the "X:\\" spellings resolve to the drive root.
    ASSERT_TRUE(SetCurrentDirectoryW(L"X:\\current"));
    for (const wchar_t* path : {L"", L".", L"current", L"\\", L"X:", L"X:\\", L"X:/", L"X:\\\\"})
        quor::emptyDirectory(path);
    SetCurrentDirectoryW(previous);
    // Both files survive only if every one of the eight calls was refused.
    EXPECT_TRUE(fileExists(dir.path() + L"keep.txt"));
    EXPECT_TRUE(fileExists(dir.path() + L"current\\keep.txt"));
}

// One table row: an attribute mask as FindFirstFile reports it, and the action expected for an
// entry that has it.
struct EntryActionCase {
    unsigned long attributes;
    quor::DirectoryEntryAction action;
};

class DirectoryEntryActionTable : public testing::TestWithParam<EntryActionCase> {};

// Wine makes no junctions, and its links are Unix links: the decision is
// tested here for every kind of entry the platform can list.
TEST_P(DirectoryEntryActionTable, NeverEntersALink) {
    // On failure the mask is printed in hex, which identifies the row.
    EXPECT_EQ(quor::directoryEntryAction(GetParam().attributes), GetParam().action)
        << std::hex << GetParam().attributes;
}

// Going by the rows, the reparse bit counts only together with the directory bit. A directory
// without it is emptied and removed, whatever its hidden, system or read-only bits. A directory
// with it is only unlinked. An entry without the directory bit is removed as a file, even when it
// is a link.
INSTANTIATE_TEST_SUITE_P(
    Attributes, DirectoryEntryActionTable,
    testing::Values(
        EntryActionCase{FILE_ATTRIBUTE_DIRECTORY, quor::DirectoryEntryAction::EmptyAndRemove},
        EntryActionCase{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                        quor::DirectoryEntryAction::EmptyAndRemove},
        EntryActionCase{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY,
                        quor::DirectoryEntryAction::EmptyAndRemove},
        // A junction or directory symbolic link (Wine shows a Unix link as 0x410).
        EntryActionCase{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT,
                        quor::DirectoryEntryAction::RemoveLinkOnly},
        EntryActionCase{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY,
                        quor::DirectoryEntryAction::RemoveLinkOnly},
        EntryActionCase{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_HIDDEN,
                        quor::DirectoryEntryAction::RemoveLinkOnly},
        EntryActionCase{FILE_ATTRIBUTE_NORMAL, quor::DirectoryEntryAction::RemoveFile},
        EntryActionCase{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY,
                        quor::DirectoryEntryAction::RemoveFile},
        // A file symbolic link: the link is deleted, not what it leads to.
        EntryActionCase{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT,
                        quor::DirectoryEntryAction::RemoveFile}));

// A linked folder inside is unlinked, never entered; a linked folder given
// itself is not entered either.
TEST(EmptyDirectory, LinkedFoldersAreNotFollowed) {
    TempDir dir;
    std::wstring outside = dir.path() + L"outside\\";
    std::wstring tree = dir.path() + L"tree\\";
    ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(tree.c_str(), nullptr));
    ASSERT_TRUE(writeFileBytes(outside + L"precious.txt", "mine"));
    ASSERT_TRUE(writeFileBytes(tree + L"a.txt", "a"));
    // A link inside the tree that leads to "outside", which holds the file that must survive.
    FolderLink inside(tree + L"link", outside);
    ASSERT_TRUE(inside.made());
    // A second link to "outside", which is passed to emptyDirectory directly below.
    FolderLink top(dir.path() + L"top", outside);
    ASSERT_TRUE(top.made());

    quor::emptyDirectory(tree);
    // The path passed here is the link itself; emptying it would reach precious.txt through the
    // link.
    quor::emptyDirectory(dir.path() + L"top");

    EXPECT_FALSE(fileExists(tree + L"a.txt"));
    // precious.txt surviving shows that neither call went through a link, while a.txt going shows
    // that the tree was still emptied.
    EXPECT_TRUE(fileExists(outside + L"precious.txt"));
}

TEST(MovingFiles, RenamesAFileAndCreatesTheTargetFolder) {
    TempDir dir;
    ASSERT_TRUE(writeFileBytes(dir.path() + L"from.txt", "payload"));
    // The "new" folder does not exist yet; moveFile must create it before it renames the file.
    EXPECT_EQ(quor::moveFile(dir.path() + L"from.txt", dir.path() + L"new\\to.txt"), 0u);
    EXPECT_FALSE(fileExists(dir.path() + L"from.txt"));
    EXPECT_EQ(readFileBytes(dir.path() + L"new\\to.txt"), "payload");
}

TEST(MovingFiles, MissingSourceReportsAnError) {
    TempDir dir;
    // A missing source gives a nonzero error code, and no target file is left behind.
    EXPECT_NE(quor::moveFile(dir.path() + L"missing.txt", dir.path() + L"to.txt"), 0u);
    EXPECT_FALSE(fileExists(dir.path() + L"to.txt"));
}

TEST(MovingFiles, RefusesPathsItWouldHaveToCut) {
    TempDir dir;
    std::wstring source = dir.path() + L"from.txt";
    ASSERT_TRUE(writeFileBytes(source, "x"));
    // The test folder plus 260 characters goes beyond MAX_PATH, so the target could only be
    // reached in cut-off form.
    std::wstring longTarget = dir.path() + std::wstring(260, L'a');
    // Instead of cutting the name, moveFile returns ERROR_FILENAME_EXCED_RANGE and leaves the
    // source where it was.
    EXPECT_EQ(quor::moveFile(source, longTarget), static_cast<unsigned long>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_TRUE(fileExists(source));
}
