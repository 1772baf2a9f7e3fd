/*
 * Table tests for the two checks on an entry path relative to its target folder: whether the path
 * stays inside that folder, and whether Windows can store each of its names as given.
 */
#include "setup/extraction/EntryPath.h"

#include <gtest/gtest.h>

struct EntryPathCase {
    const wchar_t* relative;
    bool contained;
};

class EntryPath : public testing::TestWithParam<EntryPathCase> {};

TEST_P(EntryPath, RefusesWhatWouldLeaveTheTargetDirectory) {
    EXPECT_EQ(isContainedEntryPath(GetParam().relative), GetParam().contained);
}

// Dots inside a name are allowed. A component made only of dots, or of dots followed by a space
// that Windows trims, counts as leaving the folder, and a single dot is refused too. Rooted, drive
// and drive-relative paths are refused, as is a colon that would name a stream; an empty path and
// a doubled backslash pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryPath,
    testing::Values(EntryPathCase{L"Quor.exe", true}, EntryPathCase{L"8.17.0.0\\image\\a.ico", true},
                    EntryPathCase{L"a..b\\..c\\d..", true}, EntryPathCase{L"sub\\\\x", true},
                    EntryPathCase{L"", true}, EntryPathCase{L"..", false}, EntryPathCase{L"..\\x", false},
                    EntryPathCase{L"a\\..\\..\\x", false}, EntryPathCase{L"a\\..", false},
                    EntryPathCase{L"a\\...\\x", false}, EntryPathCase{L"a\\.. \\x", false},
                    EntryPathCase{L".\\x", false}, EntryPathCase{L"\\Windows\\x", false},
                    EntryPathCase{L"C:\\x", false}, EntryPathCase{L"C:x", false},
                    EntryPathCase{L"a\\file.txt:stream", false}));

struct StorableCase {
    const wchar_t* relative;
    bool storable;
};

class StorableEntryPath : public testing::TestWithParam<StorableCase> {};

// A name Windows would store under another name, or not as a file at all, is
// refused before anything is written.
TEST_P(StorableEntryPath, RefusesNamesTheFileSystemCannotHold) {
    EXPECT_EQ(isStorableEntryPath(GetParam().relative), GetParam().storable) << GetParam().relative;
}

// Reserved device names are refused whatever their case, even with an extension or a space before
// it, and the superscript digit counts as a COM number; COM10, lpt and console.log are ordinary
// names. Trailing dots or spaces, wildcards, angle brackets, pipes, quotes and control characters
// are refused. The control-character literal is split so that the hex escape ends after 01 instead
// of taking b as a further digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorableEntryPath,
    testing::Values(StorableCase{L"Quor.exe", true}, StorableCase{L"8.17.0.0\\image\\a.ico", true},
                    StorableCase{L"Microsoft.VC90.CRT\\msvcr90.dll", true},
                    StorableCase{L"语音\\说明.txt", true}, StorableCase{L"console.log", true},
                    StorableCase{L"COM10", true}, StorableCase{L"lpt", true}, StorableCase{L".hidden", true},
                    StorableCase{L"", true}, StorableCase{L"a*b.txt", false},
                    StorableCase{L"sub\\what?.txt", false}, StorableCase{L"a<b", false},
                    StorableCase{L"a>b", false}, StorableCase{L"a|b", false}, StorableCase{L"\"q\"", false},
                    StorableCase{L"a\x01"
                                 L"b",
                                 false},
                    StorableCase{L"tab\there", false}, StorableCase{L"trail.", false},
                    StorableCase{L"dir \\x", false}, StorableCase{L"CON", false},
                    StorableCase{L"sub\\nul.txt", false}, StorableCase{L"Aux", false},
                    StorableCase{L"com1.log", false}, StorableCase{L"LPT9", false},
                    StorableCase{L"prn .txt", false}, StorableCase{L"COM\u00B9", false}));
