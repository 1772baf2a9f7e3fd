#include "setup/extraction/BlockDecoder.h"
#include "setup/extraction/ExtractArchive.h"
#include "setup/extraction/PayloadArchive.h"

#include "tests/support/Files.h"
#include "tests/support/Payloads.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// An archive opened for its facts: which block holds which entry, where each
// block's packed bytes lie, and each block as the SDK's own decoder decodes it
// whole, to check the streaming engine against.
class OpenArchive {
public:
    explicit OpenArchive(const std::string& bytes)
        : ok(archive.open(bytes.data(), bytes.size(), L"test") == SZ_OK) {}
    UInt32 blockOf(UInt32 file) const { return archive.span(file).block; }
    UInt32 blockCount() const { return archive.blockCount(); }
    UInt32 entryCount() const { return archive.entryCount(); }
    // Offset of a block's first packed byte in the archive, and of the byte after its last.
    size_t packedStart(UInt32 block) const {
        UInt64 start = 0, end = 0;
        EXPECT_TRUE(archive.packedRange(block, &start, &end));
        return static_cast<size_t>(start);
    }
    size_t packedEnd(UInt32 block) const {
        UInt64 start = 0, end = 0;
        EXPECT_TRUE(archive.packedRange(block, &start, &end));
        return static_cast<size_t>(end);
    }
    std::string decodeWhole(UInt32 block) {
        std::string out(static_cast<size_t>(archive.blockSize(block)), '\0');
        BlockBytes bytes;
        EXPECT_TRUE(archive.mapBlock(block, &bytes));
        EXPECT_EQ(archive.decodeWhole(block, bytes, reinterpret_cast<Byte*>(&out[0]), out.size()), SZ_OK);
        return out;
    }

    PayloadArchive archive;
    bool ok = false;
};

struct Entry {
    std::wstring name;
    bool isDirectory;
    std::string data;
};

class RecordingOutput : public ExtractionOutput, public IDecompressCancel {
public:
    bool accept(const wchar_t*) override { return true; }
    bool output(const wchar_t* name, bool isDirectory, const unsigned char* data, size_t size) override {
        entries.push_back(
            {name, isDirectory, std::string(reinterpret_cast<const char*>(data), data ? size : 0)});
        return true;
    }
    bool shouldContinue() override { return true; }
    void progress(int index, int count) override { steps.push_back({index, count}); }
    bool isStopRequested() override { return !entries.empty() && entries.back().name == stopAfterName; }

    std::vector<Entry> entries;
    std::vector<std::pair<int, int>> steps;
    std::wstring stopAfterName;
};

std::string archiveBytes(const wchar_t* name) {
    bool ok = false;
    std::string bytes = readFileBytes(testPayloadDirectory() + name, &ok);
    EXPECT_TRUE(ok) << "missing test payload";
    return bytes;
}

std::wstring backslashed(std::wstring name) {
    for (wchar_t& c : name)
        if (c == L'/')
            c = L'\\';
    return name;
}

std::wstring fileName(const OpenArchive& facts, UInt32 index) {
    return facts.archive.entryName(index);
}

std::string treeFile(const std::wstring& name) {
    return readFileBytes(testPayloadDirectory() + L"blocks\\" + backslashed(name));
}

// Bytes `from` to `to` of a block, read forward in pieces of at most `piece` bytes.
std::string readBlock(BlockDecoder& decoder, UInt32 block, UInt64 from, UInt64 to,
                      size_t piece = BlockDecoder::kPiece) {
    std::string out;
    while (from < to) {
        const Byte* data = nullptr;
        size_t size = 0;
        const UInt64 left = to - from;
        EXPECT_EQ(decoder.read(block, from, left < piece ? static_cast<size_t>(left) : piece, &data, &size),
                  SZ_OK);
        if (size == 0)
            break;
        out.append(reinterpret_cast<const char*>(data), size);
        from += size;
    }
    return out;
}

} // namespace

struct PackingCase {
    const wchar_t* archive;
    UInt32 minBlocks;
    UInt32 maxBlocks;
};

class BlockPacking : public ::testing::TestWithParam<PackingCase> {};

// Many small files, empty files, the program's block and a large one: every
// entry arrives once, in archive order, byte-identical, with one progress step.
TEST_P(BlockPacking, EveryEntryArrivesInOrderByteIdentical) {
    std::string archive = archiveBytes(GetParam().archive);
    OpenArchive facts(archive);
    ASSERT_TRUE(facts.ok);
    EXPECT_GE(facts.blockCount(), GetParam().minBlocks);
    EXPECT_LE(facts.blockCount(), GetParam().maxBlocks);

    RecordingOutput out;
    ASSERT_TRUE(extractArchive(archive.data(), archive.size(), out, &out));
    ASSERT_EQ(out.entries.size(), facts.entryCount());
    ASSERT_EQ(out.steps.size(), out.entries.size());
    size_t empty = 0;
    for (UInt32 i = 0; i < facts.entryCount(); ++i) {
        const Entry& e = out.entries[i];
        EXPECT_EQ(e.name, fileName(facts, i));
        if (e.isDirectory)
            continue;
        EXPECT_EQ(e.data, treeFile(e.name)) << "entry " << i;
        if (e.data.empty())
            ++empty;
        EXPECT_EQ(out.steps[i], std::make_pair(static_cast<int>(i), static_cast<int>(facts.entryCount())));
    }
    EXPECT_EQ(empty, 10u);
    EXPECT_GE(facts.entryCount(), 250u);
}

INSTANTIATE_TEST_SUITE_P(Packings, BlockPacking,
                         ::testing::Values(PackingCase{L"blocks.7z", 10, 1000},
                                           PackingCase{L"blocks-one.7z", 1, 2}));

// Whatever the number of threads, each block comes out as the SDK decodes it.
TEST(BlockDecoder, AnyThreadCountGivesEveryBlockAsTheSdkDecodesIt) {
    std::string archive = archiveBytes(L"blocks.7z");
    OpenArchive facts(archive);
    ASSERT_TRUE(facts.ok);
    std::vector<std::string> expected;
    for (UInt32 f = 0; f < facts.blockCount(); ++f)
        expected.push_back(facts.decodeWhole(f));
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
        BlockDecoder decoder(facts.archive, threads);
        for (UInt32 f = 0; f < facts.blockCount(); ++f) {
            ASSERT_EQ(readBlock(decoder, f, 0, expected[f].size()), expected[f])
                << threads << " threads, block " << f;
            // Nothing follows the block's end.
            const Byte* data = nullptr;
            size_t size = 1;
            ASSERT_EQ(decoder.read(f, expected[f].size(), 1, &data, &size), SZ_OK);
            EXPECT_EQ(size, 0u);
        }
    }
}

// The writer may skip blocks (entries it does not accept); the later ones still come.
TEST(BlockDecoder, SkippedBlocksAreNotNeededForLaterOnes) {
    std::string archive = archiveBytes(L"blocks.7z");
    OpenArchive facts(archive);
    ASSERT_TRUE(facts.ok);
    const UInt32 last = facts.blockCount() - 1;
    std::string expected = facts.decodeWhole(last);
    BlockDecoder decoder(facts.archive, 2);
    EXPECT_EQ(readBlock(decoder, last, 0, expected.size()), expected);
    const Byte* data = nullptr;
    size_t size = 0;
    EXPECT_EQ(decoder.read(0, 0, 1, &data, &size), SZ_ERROR_FAIL) << "a released block is gone";
}

// A damaged second block: every entry of the first block is handed over intact;
// of the damaged block at most the entries decoded and checked before the damage,
// and those intact; nothing after it, even though later blocks were decoded
// ahead on other threads; the extraction fails.
TEST(BlockDecoder, DamagedSecondBlockKeepsTheFirstBlocksEntriesOnly) {
    std::string archive = archiveBytes(L"blocks.7z");
    OpenArchive facts(archive);
    ASSERT_TRUE(facts.ok);
    ASSERT_GE(facts.blockCount(), 3u);
    const size_t start = facts.packedStart(1), end = facts.packedEnd(1);
    ASSERT_GT(end - start, 32u);
    std::string damaged = archive;
    for (size_t i = start + (end - start) / 2; i < start + (end - start) / 2 + 16; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);

    RecordingOutput out;
    EXPECT_FALSE(extractArchive(damaged.data(), damaged.size(), out, nullptr));
    size_t firstBlockFiles = 0, damagedBlockFiles = 0, damagedBlockHanded = 0;
    for (UInt32 i = 0; i < facts.entryCount(); ++i) {
        const UInt32 block = facts.blockOf(i);
        const bool handed = i < out.entries.size();
        if (handed && !out.entries[i].isDirectory) {
            EXPECT_EQ(out.entries[i].data, treeFile(out.entries[i].name)) << "entry " << i;
        }
        if (block == 0) {
            EXPECT_TRUE(handed) << "entry " << i << " of the first block";
            ++firstBlockFiles;
        } else if (block == 1) {
            ++damagedBlockFiles;
            damagedBlockHanded += handed ? 1 : 0;
        } else if (block != static_cast<UInt32>(-1)) {
            EXPECT_FALSE(handed) << "entry " << i << " of block " << block;
        }
    }
    EXPECT_GT(firstBlockFiles, 0u);
    EXPECT_LT(damagedBlockHanded, damagedBlockFiles) << "the damaged entry itself is never handed over";
}

// A block can be read in parts of any size from any point on: each part is
// there once decoded, and it holds the bytes the SDK decodes.
TEST(BlockDecoder, PartOfABlockComesOutAsTheSdkDecodesIt) {
    std::string archive = archiveBytes(L"blocks-one.7z");
    OpenArchive facts(archive);
    ASSERT_TRUE(facts.ok);
    UInt32 largest = 0;
    for (UInt32 f = 1; f < facts.blockCount(); ++f)
        if (facts.archive.blockSize(f) > facts.archive.blockSize(largest))
            largest = f;
    std::string expected = facts.decodeWhole(largest);
    ASSERT_GT(expected.size(), 4u << 20);
    BlockDecoder decoder(facts.archive, 2);
    const size_t size = expected.size();
    for (size_t from : {size_t(0), size_t(1), size_t(4096), size / 2 + 3, size - 1}) {
        const size_t to = from + 70000 < size ? from + 70000 : size;
        EXPECT_EQ(readBlock(decoder, largest, from, to, 4099), expected.substr(from, to - from)) << from;
    }
}

// A stop requested while the large block is being decoded ends the extraction
// after the current entry, as failure, without handing over anything more.
TEST(BlockDecoder, StopDuringALargeBlockEndsAfterTheCurrentEntry) {
    std::string archive = archiveBytes(L"blocks.7z");
    OpenArchive facts(archive);
    ASSERT_TRUE(facts.ok);
    UInt32 large = facts.entryCount();
    for (UInt32 i = 0; i < facts.entryCount(); ++i)
        if (backslashed(fileName(facts, i)) == L"InstallDir\\large.dat")
            large = i;
    ASSERT_LT(large, facts.entryCount());
    ASSERT_GT(large, 0u) << "the large file must not be the first entry";

    RecordingOutput out;
    out.stopAfterName = fileName(facts, large - 1);
    EXPECT_FALSE(extractArchive(archive.data(), archive.size(), out, &out));
    ASSERT_EQ(out.entries.size(), large);
    EXPECT_EQ(out.entries.back().name, out.stopAfterName);
    EXPECT_EQ(out.steps.size(), out.entries.size());
}

// A block of programs larger than its dictionary is streamed through the BCJ2
// filter: read in pieces of any size, it holds the bytes the SDK decodes whole.
TEST(BlockDecoder, LargeProgramBlockComesOutAsTheSdkDecodesIt) {
    std::string archive = archiveBytes(L"bcj2.7z");
    OpenArchive facts(archive);
    ASSERT_TRUE(facts.ok);
    ASSERT_EQ(facts.blockCount(), 1u);
    std::string expected = facts.decodeWhole(0);
    ASSERT_GT(expected.size(), 8u << 20);
    for (size_t piece : {size_t(4099), BlockDecoder::kPiece}) {
        BlockDecoder decoder(facts.archive, 2);
        std::string read = readBlock(decoder, 0, 0, expected.size(), piece);
        EXPECT_EQ(read.size(), expected.size()) << "pieces of " << piece;
        EXPECT_TRUE(read == expected) << "pieces of " << piece;
    }
}

// Damage at the end of that block's main stream fails the extraction after the
// entries decoded before it, each of them intact.
TEST(BlockDecoder, DamagedLargeProgramBlockHandsOverOnlyIntactEntries) {
    std::string archive = archiveBytes(L"bcj2.7z");
    OpenArchive facts(archive);
    ASSERT_TRUE(facts.ok);
    const size_t start = facts.packedStart(0);
    PayloadArchive::Bcj2Layout layout;
    ASSERT_TRUE(facts.archive.bcj2Layout(0, &layout));
    ASSERT_EQ(layout.main.packedStart, start) << "the main stream comes first";
    const size_t end = static_cast<size_t>(layout.main.packedStart + layout.main.packedSize);
    ASSERT_GT(end - start, 1024u);
    // The first program takes nearly all of the stream's packed bytes; its copies
    // come last and cost little.
    const size_t at = end - 64;
    for (size_t i = at; i < at + 16; ++i)
        archive[i] = static_cast<char>(archive[i] ^ 0x5A);
    RecordingOutput out;
    EXPECT_FALSE(extractArchive(archive.data(), archive.size(), out, nullptr));
    size_t files = 0;
    for (const Entry& e : out.entries)
        if (!e.isDirectory) {
            ++files;
            EXPECT_TRUE(e.data == readFileBytes(testPayloadDirectory() + L"bcj2\\" + backslashed(e.name)));
        }
    EXPECT_GE(files, 1u) << "the program before the damage";
    EXPECT_LT(out.entries.size(), static_cast<size_t>(facts.entryCount()));
}

namespace {

// The archive inside a file behind `lead` bytes of something else, as the
// installer holds its payload: off the allocation granularity on purpose.
struct ArchiveInFile {
    explicit ArchiveInFile(const std::string& archive, size_t lead = 70001) : offset(lead) {
        path = dir.path() + L"installer.bin";
        EXPECT_TRUE(writeFileBytes(path, std::string(lead, 'x') + archive));
    }
    TempDir dir;
    std::wstring path;
    size_t offset;
};

} // namespace

// Read from the file a window at a time, a packed stream gives its bytes in
// order, in steps of any size, across every window's edge.
TEST(PackedStream, FileWindowsGiveTheStreamsBytesInOrder) {
    std::string archive = archiveBytes(L"noise.7z");
    ArchiveInFile file(archive);
    OpenArchive facts(archive);
    ASSERT_TRUE(facts.ok);
    ASSERT_TRUE(facts.archive.readBlocksFromFile(file.path, file.offset));
    const UInt64 start = 32, size = archive.size() - 64;
    ASSERT_GT(size, 3 * PackedStream::kWindow);
    for (size_t step : {size_t(1) << 16, size_t(4099), PackedStream::kWindow + 1}) {
        PackedStream stream;
        ASSERT_TRUE(facts.archive.openStream(start, size, &stream));
        std::string read;
        size_t count = 0;
        while (const Byte* bytes = stream.next(step, &count)) {
            ASSERT_GT(count, 0u);
            ASSERT_LE(count, step);
            // Half of each piece at a time, as a decoder that stops mid-piece does.
            const size_t taken = count > 1 ? count / 2 : 1;
            read.append(reinterpret_cast<const char*>(bytes), taken);
            stream.advance(taken);
        }
        EXPECT_EQ(stream.left(), 0u);
        EXPECT_TRUE(read == archive.substr(start, size)) << "steps of " << step;
    }
    PackedStream outside;
    EXPECT_FALSE(facts.archive.openStream(archive.size() - 10, 11, &outside));
}

// Blocks read from the installer's file, their packed bytes mapped a window or a
// block at a time, come out as the SDK decodes them from memory: large plain
// blocks and large blocks behind BCJ2, streamed, and many small blocks.
TEST(BlockDecoder, BlocksReadFromTheFileComeOutAsFromMemory) {
    for (const wchar_t* name : {L"noise.7z", L"noise-bcj2.7z", L"bcj2.7z", L"blocks-one.7z", L"blocks.7z"}) {
        std::string archive = archiveBytes(name);
        ArchiveInFile file(archive);
        OpenArchive inMemory(archive), fromFile(archive);
        ASSERT_TRUE(inMemory.ok && fromFile.ok);
        ASSERT_TRUE(fromFile.archive.readBlocksFromFile(file.path, file.offset));
        BlockDecoder decoder(fromFile.archive, 2);
        for (UInt32 block = 0; block < fromFile.blockCount(); ++block) {
            std::string expected = inMemory.decodeWhole(block);
            std::string read = readBlock(decoder, block, 0, expected.size(), 4099);
            EXPECT_TRUE(read == expected) << "block " << block << " of " << testing::PrintToString(name);
        }
    }
}
