/*
 * Checks how chooseUninstallRun turns a tokenized command line into a mode and an optional path,
 * using a table of argument strings whose placeholders are swapped for real temporary directories.
 * It also checks that the text relaunchParameters builds is read back as the matching deletion
 * run. The table shows that flags are case-sensitive, that a path must name an existing directory,
 * and that a rejected combination falls back to the interactive mode with no path.
 */
#include "uninstall/UninstallMode.h"

#include "base/CommandLine.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct ModeCase {
    const wchar_t* arguments; // "DIR" stands for an existing directory with a blank in its name
    int mode;
    // Only the delete and silent-delete cases expect a directory; every silent and interactive
    // case expects an empty path.
    bool pathGiven;
};

std::wstring replaceDir(std::wstring text, const std::wstring& dir) {
    // Each pass searches again from the start, so every placeholder in the text is replaced.
    for (size_t at; (at = text.find(L"DIR")) != std::wstring::npos;)
        text.replace(at, 3, dir);
    return text;
}

class UninstallModeTable : public testing::TestWithParam<ModeCase> {};

TEST_P(UninstallModeTable, ChoosesTheMode) {
    TempDir temp;
    std::wstring dir = temp.path() + L"my quor";
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    std::wstring noBlank = temp.path() + L"quor";
    ASSERT_TRUE(CreateDirectoryW(noBlank.c_str(), nullptr));
    std::wstring arguments = replaceDir(GetParam().arguments, dir);
    // PLAIN becomes a directory without a blank, so it can be passed unquoted.
    for (size_t at; (at = arguments.find(L"PLAIN")) != std::wstring::npos;)
        arguments.replace(at, 5, noBlank);
    // A quoted program path containing a blank stands first, as in a real launch, so the parser
    // must skip it as one token.
    std::wstring commandLine = L"\"C:\\x y\\Uninstall.exe\" " + arguments;
    UninstallRun run = chooseUninstallRun(quor::tokenizeCommandLine(commandLine.c_str()));
    EXPECT_EQ(run.mode, GetParam().mode) << commandLine;
    // The PLAIN cases yield the blank-free directory, so either directory is accepted.
    if (GetParam().pathGiven)
        EXPECT_TRUE(run.path == dir || run.path == noBlank) << run.path;
    else
        EXPECT_TRUE(run.path.empty()) << run.path;
}

// Read together, the cases show that -silence wins over -delete in either order and drops the
// path, and that -delete wins over -silencedelete. -path takes the next token or an = suffix, and
// a missing or nonexistent directory gives the interactive mode.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UninstallModeTable,
    testing::Values(ModeCase{L"", kUninstallInteractive, false},
                    ModeCase{L"-silence", kUninstallSilent, false},
                    ModeCase{L"-delete -path \"DIR\" -silence", kUninstallSilent, false},
                    ModeCase{L"-silence -delete -path \"DIR\"", kUninstallSilent, false},
                    ModeCase{L"-delete -path \"DIR\"", kUninstallDelete, true},
                    ModeCase{L"-silencedelete -path \"DIR\"", kUninstallSilentDelete, true},
                    ModeCase{L"-path \"DIR\" -silencedelete", kUninstallSilentDelete, true},
                    ModeCase{L"-delete -silencedelete -path \"DIR\"", kUninstallDelete, true},
                    ModeCase{L"-delete -path=\"DIR\"", kUninstallDelete, true},
                    ModeCase{L"-delete -path PLAIN", kUninstallDelete, true},
                    ModeCase{L"-delete -path=PLAIN", kUninstallDelete, true},
                    ModeCase{L"-Silence", kUninstallInteractive, false},
                    ModeCase{L"-Delete -path \"DIR\"", kUninstallInteractive, false},
                    ModeCase{L"-silenceDelete -path \"DIR\"", kUninstallInteractive, false},
                    ModeCase{L"-delete -Path \"DIR\"", kUninstallInteractive, false},
                    ModeCase{L"-silencedelete", kUninstallInteractive, false},
                    ModeCase{L"-delete -path", kUninstallInteractive, false},
                    ModeCase{L"-delete -path \"DIR\\missing\"", kUninstallInteractive, false},
                    ModeCase{L"-silencedelete -path \"Q:\\nowhere at all\"", kUninstallInteractive, false},
                    // Unquoted, a path with a blank is cut at the blank and names nothing.
                    ModeCase{L"-delete -path DIR", kUninstallInteractive, false}));

} // namespace

namespace {

// What the relaunch passes is read back by the copy as a deletion run of the
// same directory, whether or not a program name stands in front of it.
TEST(RelaunchParameters, TheCopyReadsThemAsADeletionRunOfTheInstallDirectory) {
    TempDir temp;
    std::wstring dir = temp.path() + L"my quor";
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    struct Case {
        bool silent;
        int mode;
        const wchar_t* text;
    } cases[] = {{false, kUninstallDelete, L"-delete -path \"DIR\""},
                 {true, kUninstallSilentDelete, L"-silencedelete -path \"DIR\""}};
    for (const Case& c : cases) {
        // The install path is passed with its trailing backslash, as setPath keeps it. Both the
        // expected text and the path read back have that backslash removed.
        std::wstring parameters = relaunchParameters(c.silent, dir + L"\\");
        EXPECT_EQ(parameters, replaceDir(c.text, dir));
        for (const std::wstring& commandLine : {parameters, L"\"C:\\x y\\uninstall.exe\" " + parameters}) {
            UninstallRun run = chooseUninstallRun(quor::tokenizeCommandLine(commandLine.c_str()));
            EXPECT_EQ(run.mode, c.mode) << commandLine;
            EXPECT_EQ(run.path, dir) << commandLine;
        }
    }
}

} // namespace
