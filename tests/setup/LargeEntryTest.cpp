// One entry of 64 MiB in a block whose dictionary is 4 MiB (the "large" test
// payload): it reaches the disk in pieces while it is decoded, the process never
// holds it whole, and a damaged one leaves the file it would replace untouched.
// A block of programs of 12 MiB behind the BCJ2 filter with a 1 MiB dictionary
// (the "bcj2" test payload) is not held whole either. Each memory case runs in
// a process of its own (ctest gives each a filter), since a peak only grows.
#include "base/Handles.h"
#include "setup/extraction/CDiskOutputer.h"
#include "setup/extraction/ExtractArchive.h"
#include "setup/extraction/PayloadArchive.h"

#include "tests/support/Payloads.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cstdio>

namespace {

constexpr size_t kLargeSize = 64u << 20;
constexpr size_t kBlockSize = 4096;

// Block `k` of the large entry, as tests/payloads/StageLargePayload.py writes it.
std::string expectedBlock(size_t k) {
    char head[16];
    snprintf(head, sizeof head, "%08u:", static_cast<unsigned>(k));
    std::string block(head);
    block.append(kBlockSize - block.size() - 1, static_cast<char>('a' + k % 26));
    block += '\n';
    return block;
}

// The index of the first block of `path` that differs from the large entry, or
// -1 when the file is the large entry.
long firstWrongBlock(const std::wstring& path) {
    quor::FileHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.valid())
        return 0;
    std::string block(kBlockSize, '\0');
    size_t k = 0;
    for (;; ++k) {
        DWORD read = 0;
        if (!ReadFile(file.get(), &block[0], kBlockSize, &read, nullptr))
            return static_cast<long>(k);
        if (read == 0)
            break;
        if (read != kBlockSize || block != expectedBlock(k))
            return static_cast<long>(k);
    }
    return k * kBlockSize == kLargeSize ? -1 : static_cast<long>(k);
}

size_t peakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

std::string largeArchive() {
    bool ok = false;
    std::string bytes = readFileBytes(testPayloadDirectory() + L"large.7z", &ok);
    EXPECT_TRUE(ok) << "missing test payload";
    return bytes;
}

// Where the packed bytes of the archive's only block lie.
bool packedRange(const std::string& archive, size_t* start, size_t* end) {
    PayloadArchive payload;
    UInt64 first = 0, last = 0;
    if (payload.open(archive.data(), archive.size(), L"test") != SZ_OK || payload.blockCount() != 1 ||
        !payload.packedRange(0, &first, &last))
        return false;
    *start = static_cast<size_t>(first);
    *end = static_cast<size_t>(last);
    return true;
}

// The temporary files of entries written in pieces left in `folder`.
int leftoverParts(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"~quor*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do
        ++count;
    while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

// Counts the writes that reach the disk.
class CountingOutputer : public CDiskOutputer {
public:
    explicit CountingOutputer(const std::wstring& root) : CDiskOutputer(root, nullptr) {}
    int writes = 0;
    size_t bytes = 0;

protected:
    bool _writeAll(HANDLE file, const unsigned char* data, size_t size) override {
        ++writes;
        bytes += size;
        return CDiskOutputer::_writeAll(file, data, size);
    }
};

} // namespace

TEST(LargeEntry, IsWrittenInPiecesHoldingFarLessThanItsSize) {
    std::string archive = largeArchive();
    ASSERT_FALSE(archive.empty());
    TempDir temp;
    CountingOutputer outputer(temp.path());
    const size_t before = peakWorkingSet();
    ASSERT_TRUE(extractArchive(archive.data(), archive.size(), outputer, nullptr));
    const size_t growth = peakWorkingSet() - before;
    printf("peak working set: %.1f MiB before, grew by %.1f MiB for an entry of %.1f MiB\n",
           before / 1048576.0, growth / 1048576.0, kLargeSize / 1048576.0);
    ASSERT_GT(before, 0u) << "the peak working set can be read";
    EXPECT_LT(growth, kLargeSize / 4) << "the entry is never held whole";

    EXPECT_EQ(firstWrongBlock(temp.path() + L"large.bin"), -1);
    EXPECT_EQ(readFileBytes(temp.path() + L"a-before.txt"), "before the large entry\n");
    EXPECT_EQ(readFileBytes(temp.path() + L"z-after.txt"), "after the large entry\n");
    EXPECT_GE(outputer.writes, 64 + 2) << "pieces of at most 1 MiB";
    EXPECT_EQ(outputer.bytes, kLargeSize + 23 + 22);
    EXPECT_EQ(leftoverParts(temp.path()), 0);
}

TEST(LargeEntry, DamagedEntryLeavesTheFileItWouldReplaceAsItWas) {
    std::string archive = largeArchive();
    size_t start = 0, end = 0;
    ASSERT_TRUE(packedRange(archive, &start, &end));
    ASSERT_GT(end - start, 1024u);
    // The middle of the packed bytes is the middle of the large entry.
    for (size_t i = start + (end - start) / 2; i < start + (end - start) / 2 + 16; ++i)
        archive[i] = static_cast<char>(archive[i] ^ 0x5A);

    TempDir temp;
    const std::string previous = "the previous installation's large.bin";
    ASSERT_TRUE(writeFileBytes(temp.path() + L"large.bin", previous));
    CountingOutputer outputer(temp.path());
    EXPECT_FALSE(extractArchive(archive.data(), archive.size(), outputer, nullptr));
    EXPECT_GT(outputer.bytes, 1u << 20) << "pieces went to disk before the damage showed";
    EXPECT_EQ(readFileBytes(temp.path() + L"large.bin"), previous);
    EXPECT_FALSE(fileExists(temp.path() + L"large.bin.old"));
    EXPECT_EQ(readFileBytes(temp.path() + L"a-before.txt"), "before the large entry\n");
    EXPECT_FALSE(fileExists(temp.path() + L"z-after.txt"));
    EXPECT_EQ(leftoverParts(temp.path()), 0);
}

TEST(LargeProgramBlock, IsWrittenHoldingFarLessThanTheBlock) {
    bool ok = false;
    std::string archive = readFileBytes(testPayloadDirectory() + L"bcj2.7z", &ok);
    ASSERT_TRUE(ok) << "missing test payload";
    std::string program = readFileBytes(testPayloadDirectory() + L"bcj2\\InstallDir\\Quor.exe");
    const size_t blockSize = program.size() * 65 + 24;
    TempDir temp;
    CountingOutputer outputer(temp.path());
    const size_t before = peakWorkingSet();
    ASSERT_TRUE(extractArchive(archive.data(), archive.size(), outputer, nullptr));
    const size_t growth = peakWorkingSet() - before;
    printf("peak working set: %.1f MiB before, grew by %.1f MiB for a block of programs of %.1f MiB\n",
           before / 1048576.0, growth / 1048576.0, blockSize / 1048576.0);
    EXPECT_LT(growth, blockSize / 2) << "the block is never held whole";
    std::string large;
    for (int i = 0; i < 64; ++i)
        large += program;
    EXPECT_TRUE(readFileBytes(temp.path() + L"large.exe") == large);
    EXPECT_EQ(readFileBytes(temp.path() + L"Quor.exe"), program);
    EXPECT_EQ(readFileBytes(temp.path() + L"z-after.txt"), "after the large program\n");
    EXPECT_EQ(leftoverParts(temp.path()), 0);
}
