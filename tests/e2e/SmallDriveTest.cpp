// The real installer under Wine onto drive S:, a small tmpfs that the test's
// fixture mounts (tests/e2e/small-drive.sh): a payload that does not fit ends
// -5 before its first file, and one that fits is installed.
#include "base/ProductRegistry.h"
#include "setup/extraction/CDiskOutputer.h"
#include "setup/extraction/ExtractArchive.h"
#include "setup/extraction/ExtractionCheck.h"

#include "tests/support/Files.h"
#include "tests/support/Payloads.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const std::wstring kDrive = L"S:\\";

bool driveFree(ULONGLONG* available) {
    ULARGE_INTEGER free = {}, total = {}, all = {};
    if (!GetDiskFreeSpaceExW(kDrive.c_str(), &free, &total, &all))
        return false;
    *available = free.QuadPart;
    return true;
}

// What the sample payload puts into the install directory, in bytes, and how many files.
ULONGLONG installDirBytes(size_t* files) {
    std::wstring tree = testBinDirectory() + L"..\\payload\\tree\\";
    ULONGLONG bytes = 0;
    *files = 0;
    for (const TreeFile& f : listTree(tree)) {
        if (f.isDirectory || f.relative.compare(0, 11, L"InstallDir\\") != 0)
            continue;
        bytes += readFileBytes(tree + f.relative).size();
        ++*files;
    }
    return bytes;
}

std::vector<std::wstring> namesOnDrive() {
    std::vector<std::wstring> names;
    for (const TreeFile& f : listTree(kDrive))
        names.push_back(f.relative);
    return names;
}

class SmallDrive : public testing::Test {
protected:
    void SetUp() override {
        ULONGLONG free = 0;
        if (!driveFree(&free))
            GTEST_SKIP() << "no drive S: (small-drive.sh could not mount a tmpfs here)";
        ASSERT_TRUE(namesOnDrive().empty()) << "S: must be empty when the test begins";
    }
    void TearDown() override {
        endProcessesUnder(kDrive);
        for (int i = 0; i < 50 && !namesOnDrive().empty(); ++i) {
            TempDir::removeTree(kDrive + L"quor");
            DeleteFileW(filler().c_str());
            Sleep(50);
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, quor::product::kProductKey);
    }
    static std::wstring filler() { return kDrive + L"filler.bin"; }

    // Writes a file that leaves `leave` bytes free and less than 64 KiB more.
    static bool leaveFree(ULONGLONG leave) {
        ULONGLONG free = 0;
        if (!driveFree(&free) || free < leave)
            return false;
        ULONGLONG fill = (free - leave) / 65536 * 65536;
        HANDLE file = CreateFileW(filler().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        // Real bytes: a sparse file would take no room on a tmpfs.
        std::string chunk(1048576, 'f');
        bool ok = true;
        for (ULONGLONG done = 0; ok && done < fill;) {
            DWORD part = static_cast<DWORD>(fill - done < chunk.size() ? fill - done : chunk.size());
            DWORD written = 0;
            ok = WriteFile(file, chunk.data(), part, &written, nullptr) && written == part;
            done += part;
        }
        CloseHandle(file);
        return ok;
    }
};

} // namespace

TEST_F(SmallDrive, PayloadThatDoesNotFitEndsWithMinusFiveAndWritesNothing) {
    size_t files = 0;
    ULONGLONG need = installDirBytes(&files);
    // Half of it free (and less than 64 KiB more) is clearly too little.
    ASSERT_GT(need, 512u * 1024u);
    ASSERT_TRUE(leaveFree(need / 2));
    ULONGLONG before = 0;
    ASSERT_TRUE(driveFree(&before));
    ProcessResult run = runProgram(testBinDirectory() + L"QuorSetup.exe", L"-silence S:\\quor", 120000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), -5);
    EXPECT_EQ(namesOnDrive(), std::vector<std::wstring>{L"filler.bin"}) << "nothing written";
    ULONGLONG after = 0;
    ASSERT_TRUE(driveFree(&after));
    EXPECT_EQ(after, before) << "free space as before";
}

TEST_F(SmallDrive, PayloadThatFitsIsInstalled) {
    size_t files = 0;
    ULONGLONG need = installDirBytes(&files);
    // Room for every file rounded up to whole clusters, and a little more.
    ASSERT_TRUE(leaveFree(need + files * 65536 + 2 * 1048576));
    ProcessResult run = runProgram(testBinDirectory() + L"QuorSetup.exe", L"-silence S:\\quor", 120000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.code(), 0);
    EXPECT_EQ(readFileBytes(L"S:\\quor\\Quor.exe"),
              readFileBytes(testBinDirectory() + L"..\\payload\\tree\\InstallDir\\Quor.exe"));
}

// A large entry is written beside the file it replaces and takes its place only
// when whole, so both need room at once: the check asks for it, and without it
// the extraction fails leaving the old file as it was.
TEST_F(SmallDrive, LargeEntryOverAnExistingFileNeedsRoomForBoth) {
    bool ok = false;
    std::string archive = readFileBytes(testPayloadDirectory() + L"bcj2.7z", &ok);
    ASSERT_TRUE(ok) << "missing test payload";
    std::string program = readFileBytes(testPayloadDirectory() + L"bcj2\\InstallDir\\Quor.exe");
    const std::string previous(program.size() * 64, 'p');
    ASSERT_TRUE(CreateDirectoryW(L"S:\\quor", nullptr));
    ASSERT_TRUE(writeFileBytes(L"S:\\quor\\large.exe", previous));
    ULONGLONG free = 0;
    ASSERT_TRUE(driveFree(&free));
    ASSERT_LT(free, previous.size()) << "room for the new program, not for both";
    ASSERT_GT(free, 2u * program.size()) << "room for everything else";

    CDiskOutputer outputer(L"S:\\quor\\", nullptr);
    ExtractionPlan plan;
    EXPECT_FALSE(checkBeforeExtraction(archive.data(), archive.size(), outputer, &plan));
    EXPECT_FALSE(extractArchive(archive.data(), archive.size(), outputer, nullptr));
    EXPECT_TRUE(readFileBytes(L"S:\\quor\\large.exe") == previous);
    ULONGLONG after = 0;
    ASSERT_TRUE(driveFree(&after));
    EXPECT_GE(after + 2 * program.size(), free) << "no partial file holds the room";
}
