/*
 * Runs QuorSetupCore's runtime-install step and checks what it writes to the process log. Each
 * test measures the log before acting and reads only the text added after that offset, so earlier
 * output in the same shared log cannot match.
 */
#include "setup/app/QuorSetupCore.h"

#include "base/KnownFolders.h"
#include "base/LogFile.h"

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Reads the whole log again as UTF-16 text and drops the first start characters. start must come
// from logSize taken before the action.
std::wstring logSince(size_t start) {
    return utf16Text(readFileBytes(quor::processLog().path())).substr(start);
}
size_t logSize() {
    return utf16Text(readFileBytes(quor::processLog().path())).size();
}

} // namespace

// Extraction has only begun: the runtime folder is not there yet.
TEST(CoreRuntimeThread, MissingRuntimeFolderEndsWithMinusOne) {
    TempDir dir;
    QuorSetupCore core(nullptr);
    core.setSetupPath(dir.path() + L"not yet written");
    size_t start = logSize();
    core._installCrt();
    // The install runs apart from the caller, so the test waits for it before reading the log.
    core.waitCrt();
    std::wstring log = logSince(start);
    size_t begin = log.find(L"----------------begin install crt----------------------");
    size_t result = log.find(L"QuorSetupCore::_installCrt, installAsm return-value is -1.");
    size_t end = log.find(L"----------------end install crt----------------------");
    ASSERT_NE(begin, std::wstring::npos);
    ASSERT_NE(result, std::wstring::npos);
    ASSERT_NE(end, std::wstring::npos);
    // The begin marker, the -1 result and the end marker must appear in this order.
    EXPECT_LT(begin, result);
    EXPECT_LT(result, end);
    EXPECT_NE(log.find(L"crt dir:" + dir.path() + L"not yet written\\Microsoft.VC90.CRT; exe_file:" +
                       dir.path() + L"not yet written\\quor.exe"),
              std::wstring::npos);
}

// setSetupPath is never called, so the core has no install folder. The missing begin marker shows
// that the install never started.
TEST(CoreRuntimeThread, NoInstallDirectoryStartsNothing) {
    QuorSetupCore core(nullptr);
    size_t start = logSize();
    core._installCrt();
    core.waitCrt();
    std::wstring log = logSince(start);
    EXPECT_NE(log.find(L"QuorSetupCore::_installCrt, no install directory, nothing to install."),
              std::wstring::npos);
    EXPECT_EQ(log.find(L"begin install crt"), std::wstring::npos);
}
