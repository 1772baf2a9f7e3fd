/*
 * Wraps the SDK's 7z database for a payload held in memory. open reads the directory through a
 * look buffer, and the accessors turn entries and blocks into names, spans, CRC checks and packed
 * ranges. plainLzmaLayout and bcj2Layout recognise the two coder arrangements that can be decoded
 * as streams, while decodeWhole hands any block to the SDK. Once readBlocksFromFile has mapped the
 * installer's file, mapRange and PackedStream read packed bytes through views cut at the
 * allocation granularity. When a view fails they fall back to the in-memory image.
 */
#include "setup/extraction/PayloadArchive.h"

#include "base/LogFile.h"
#include "setup/extraction/CMemoryInStream.h"
#include "setup/extraction/SdkAllocator.h"

#include <7z.h>
#include <7zCrc.h>

namespace {

// Compared with each coder's MethodID to recognise the two layouts that can be decoded as streams.
constexpr UInt64 kLzmaMethod = 0x30101;
constexpr UInt64 kBcj2Method = 0x303011B;

// The SDK reads the directory through a look buffer; the bytes are in memory
// already, so a small one is enough.
constexpr size_t kLookBufferSize = 1 << 14;

// The SDK's look-to-read stream over bytes in memory that stand at archive
// offset `first` on.
class LookStream {
public:
    // The look buffer lives inside this object, so the SDK's stream points into it: copying is
    // deleted and the object must stay put while stream() is used.
    LookStream(const Byte* bytes, size_t size, UInt64 first) : m_memory(bytes, size, first) {
        LookToRead2_CreateVTable(&m_look, False);
        m_look.buf = m_buffer;
        m_look.bufSize = kLookBufferSize;
        m_look.realStream = &m_memory.vt;
        LookToRead2_INIT(&m_look);
    }
    LookStream(const LookStream&) = delete;
    LookStream& operator=(const LookStream&) = delete;
    ILookInStreamPtr stream() { return &m_look.vt; }

private:
    CMemoryInStream m_memory;
    CLookToRead2 m_look;
    Byte m_buffer[kLookBufferSize];
};

// The coders of `block` as the archive's directory describes them.
bool blockCoders(const CSzAr& ar, UInt32 block, CSzFolder* coders) {
    // A block's coder record runs from its own offset to the next block's. Parsing succeeds only
    // when it uses every byte, so trailing bytes reject the block.
    CSzData data;
    data.Data = ar.CodersData + ar.FoCodersOffsets[block];
    data.Size = ar.FoCodersOffsets[block + 1] - ar.FoCodersOffsets[block];
    return SzGetNextFolderItem(coders, &data) == SZ_OK && data.Size == 0;
}

} // namespace

struct PayloadArchive::Database {
    // Freed with the same allocator that SzArEx_Open was given.
    Database() { SzArEx_Init(&db); }
    ~Database() { SzArEx_Free(&db, &kSdkHeapAlloc); }
    CSzArEx db;
};

PayloadArchive::PayloadArchive() : m_db(std::make_unique<Database>()) {}

PayloadArchive::~PayloadArchive() = default;

SRes PayloadArchive::open(const void* bytes, size_t size, const wchar_t* caller) {
    m_bytes = static_cast<const Byte*>(bytes);
    m_size = size;
    // The SDK's CRC table is built before SzArEx_Open, which checks CRCs as it reads the
    // directory.
    CrcGenerateTable();
    auto look = std::make_unique<LookStream>(m_bytes, m_size, 0);
    const SRes result = SzArEx_Open(&m_db->db, look->stream(), &kSdkHeapAlloc, &kSdkHeapAlloc);
    if (result != SZ_OK) {
        quor::logMessage(L"%s, SzArEx_Open fail, error is %d.", caller, static_cast<int>(result));
        return result;
    }
    // m_open stays false after a failed open.
    m_open = true;
    return SZ_OK;
}

bool PayloadArchive::readBlocksFromFile(const std::wstring& file, UInt64 offset) {
    quor::FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        quor::logMessage(L"PayloadArchive::readBlocksFromFile, cannot open %s, last error is %d.",
                         file.c_str(), static_cast<int>(GetLastError()));
        return false;
    }
    LARGE_INTEGER fileSize = {};
    // The file must reach at least offset plus the archive's size, so that every archive offset
    // maps inside it.
    if (!GetFileSizeEx(handle.get(), &fileSize) ||
        static_cast<UInt64>(fileSize.QuadPart) < offset + static_cast<UInt64>(m_size)) {
        quor::logMessage(L"PayloadArchive::readBlocksFromFile, %s does not hold the payload.", file.c_str());
        return false;
    }
    // Sizes 0, 0 map the whole file; mapView cuts the views for each block from it.
    quor::KernelHandle mapping(CreateFileMappingW(handle.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) {
        quor::logMessage(L"PayloadArchive::readBlocksFromFile, cannot map %s, last error is %d.",
                         file.c_str(), static_cast<int>(GetLastError()));
        return false;
    }
    // Only a successful mapping replaces the source; on any failure m_mapping stays as it was.
    m_mapping = std::move(mapping);
    m_fileOffset = offset;
    return true;
}

UInt32 PayloadArchive::entryCount() const {
    return m_db->db.NumFiles;
}

void PayloadArchive::entryName(UInt32 index, std::wstring* name) const {
    const CSzArEx& db = m_db->db;
    // Offsets count UTF-16 units; the stored name ends with its terminator.
    const size_t first = db.FileNameOffsets[index];
    const size_t length = db.FileNameOffsets[index + 1] - first;
    const Byte* bytes = db.FileNames + first * 2;
    // The length counts the terminator, so a name of 3 units has length 4; a length of 0 gives an
    // empty name.
    name->resize(length ? length - 1 : 0);
    for (size_t i = 0; i < name->size(); ++i)
        (*name)[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

std::wstring PayloadArchive::entryName(UInt32 index) const {
    std::wstring name;
    entryName(index, &name);
    return name;
}

bool PayloadArchive::isDirectory(UInt32 index) const {
    return SzArEx_IsDir(&m_db->db, index);
}

UInt64 PayloadArchive::entrySize(UInt32 index) const {
    // A directory reports size 0 whatever the database holds for it.
    return isDirectory(index) ? 0 : SzArEx_GetFileSize(&m_db->db, index);
}

PayloadArchive::Span PayloadArchive::span(UInt32 index) const {
    const CSzArEx& db = m_db->db;
    Span span = {db.FileToFolder[index], 0, 0};
    if (span.block == kNoBlock)
        return span;
    const UInt64 start = db.UnpackPositions[index];
    // The offset is the entry's unpack position minus that of the block's first entry. For
    // example, positions 100 and 160 give offset 60.
    span.offset = start - db.UnpackPositions[db.FolderToFile[span.block]];
    span.size = db.UnpackPositions[index + 1] - start;
    // A zero-size entry gets kNoBlock, so it is read as having no data even when the archive
    // placed it in a block.
    if (span.size == 0)
        span.block = kNoBlock;
    return span;
}

bool PayloadArchive::entryHasCrc(UInt32 index) const {
    return SzBitWithVals_Check(&m_db->db.CRCs, index);
}

bool PayloadArchive::entryCrcMatches(UInt32 index, UInt32 crc) const {
    // An entry without a CRC passes any value; CRC_GET_DIGEST finishes the running CRC before it
    // is compared.
    return !entryHasCrc(index) || CRC_GET_DIGEST(crc) == m_db->db.CRCs.Vals[index];
}

UInt32 PayloadArchive::blockCount() const {
    return m_db->db.db.NumFolders;
}

UInt64 PayloadArchive::blockSize(UInt32 block) const {
    return SzAr_GetFolderUnpackSize(&m_db->db.db, block);
}

UInt32 PayloadArchive::firstEntryOfBlock(UInt32 block) const {
    return m_db->db.FolderToFile[block];
}

UInt32 PayloadArchive::endEntryOfBlock(UInt32 block) const {
    return m_db->db.FolderToFile[block + 1];
}

bool PayloadArchive::blockHasCrc(UInt32 block) const {
    return SzBitWithVals_Check(&m_db->db.db.FolderCRCs, block) != 0;
}

bool PayloadArchive::blockCrcMatches(UInt32 block, UInt32 crc) const {
    const CSzAr& ar = m_db->db.db;
    // The same rule for blocks: a block without a CRC passes.
    return !SzBitWithVals_Check(&ar.FolderCRCs, block) || CRC_GET_DIGEST(crc) == ar.FolderCRCs.Vals[block];
}

bool PayloadArchive::packedRange(UInt32 block, UInt64* start, UInt64* end) const {
    const CSzAr& ar = m_db->db.db;
    *start = m_db->db.dataPos + ar.PackPositions[ar.FoStartPackStreamIndex[block]];
    *end = m_db->db.dataPos + ar.PackPositions[ar.FoStartPackStreamIndex[block + 1]];
    // Both ends come from the directory, so they are checked against the archive's size before any
    // byte is read.
    return *start <= *end && *end <= m_size;
}

// One LZMA coder over one packed stream, whose output is the block.
bool PayloadArchive::plainLzmaLayout(UInt32 block, LzmaStream* stream) const {
    // Requires a single LZMA coder with one packed input, whose output is the block's main unpack
    // stream; every other arrangement returns false.
    const CSzAr& ar = m_db->db.db;
    CSzFolder coders;
    if (!blockCoders(ar, block, &coders))
        return false;
    if (coders.NumCoders != 1 || coders.NumPackStreams != 1 || coders.NumBonds != 0 ||
        coders.Coders[0].MethodID != kLzmaMethod || coders.Coders[0].NumStreams != 1 ||
        coders.UnpackStream != ar.FoToMainUnpackSizeIndex[block])
        return false;
    const UInt64 size = blockSize(block);
    // The coder's unpack size must equal the block's size, so that the stream's end is the block's
    // end.
    if (ar.CoderUnpackSizes[ar.FoToCoderUnpackSizes[block]] != size)
        return false;
    UInt64 start = 0, end = 0;
    if (!packedRange(block, &start, &end))
        return false;
    *stream = {ar.CodersData + ar.FoCodersOffsets[block] + coders.Coders[0].PropsOffset,
               coders.Coders[0].PropsSize, start, end - start, size};
    return true;
}

// The layout 7-Zip writes and the SDK decodes: coder 3 is the filter, fed by
// coder 2 (main stream, packed stream 0), coder 1 (call, packed stream 2),
// coder 0 (jump, packed stream 3) and packed stream 1 (range coder), all LZMA.
bool PayloadArchive::bcj2Layout(UInt32 block, Bcj2Layout* layout) const {
    // The coders' in-streams are numbered in order. Coders 0 to 2 have one each (0, 1, 2) and the
    // filter has four (3 to 6). So PackStreams maps packed streams 0 to 3 onto in-streams 2, 6, 1
    // and 0, and the bonds feed coder outputs 2, 1 and 0 into filter inputs 3, 4 and 5.
    const CSzAr& ar = m_db->db.db;
    CSzFolder f;
    if (!blockCoders(ar, block, &f))
        return false;
    if (f.NumCoders != 4 || f.Coders[3].MethodID != kBcj2Method || f.Coders[3].NumStreams != 4 ||
        f.NumPackStreams != 4 || f.PackStreams[0] != 2 || f.PackStreams[1] != 6 || f.PackStreams[2] != 1 ||
        f.PackStreams[3] != 0 || f.NumBonds != 3 || f.Bonds[0].InIndex != 5 || f.Bonds[0].OutIndex != 0 ||
        f.Bonds[1].InIndex != 4 || f.Bonds[1].OutIndex != 1 || f.Bonds[2].InIndex != 3 ||
        f.Bonds[2].OutIndex != 2 || f.UnpackStream != 3)
        return false;
    // Unpack sizes are indexed by coder: 0 to 2 are jump, call and main, and 3 is the filter's
    // output, which is the block.
    const UInt64* unpackSizes = ar.CoderUnpackSizes + ar.FoToCoderUnpackSizes[block];
    const UInt64* packPositions = ar.PackPositions + ar.FoStartPackStreamIndex[block];
    UInt64 starts[4], ends[4];
    // Each packed stream ends where the next begins, so the four streams read five pack positions.
    for (int s = 0; s < 4; ++s) {
        starts[s] = m_db->db.dataPos + packPositions[s];
        ends[s] = m_db->db.dataPos + packPositions[s + 1];
        if (starts[s] > ends[s] || ends[s] > m_size)
            return false;
    }
    LzmaStream* streams[3] = {&layout->main, &layout->call, &layout->jump};
    const UInt32 coderOf[3] = {2, 1, 0};
    const UInt32 packOf[3] = {0, 2, 3};
    for (int s = 0; s < 3; ++s) {
        const CSzCoderInfo& coder = f.Coders[coderOf[s]];
        if (coder.MethodID != kLzmaMethod || coder.NumStreams != 1)
            return false;
        *streams[s] = {ar.CodersData + ar.FoCodersOffsets[block] + coder.PropsOffset, coder.PropsSize,
                       starts[packOf[s]], ends[packOf[s]] - starts[packOf[s]], unpackSizes[coderOf[s]]};
    }
    // The range coder's stream is stored as it is, so only its bytes are recorded.
    layout->rcStart = starts[1];
    layout->rcSize = ends[1] - starts[1];
    // Call and jump hold 4-byte addresses, so their sizes must be multiples of 4. The filter's
    // output must equal its three inputs together, for example 900 + 80 + 20 = 1000.
    return (layout->call.size & 3) == 0 && (layout->jump.size & 3) == 0 &&
           layout->main.size + layout->call.size + layout->jump.size == unpackSizes[3];
}

bool PayloadArchive::mapBlock(UInt32 block, BlockBytes* bytes) const {
    UInt64 start = 0, end = 0;
    if (block >= blockCount() || !packedRange(block, &start, &end))
        return false;
    return mapRange(start, end, bytes);
}

bool PayloadArchive::mapRange(UInt64 start, UInt64 end, BlockBytes* bytes) const {
    // Any earlier view is released first; on a failed range, bytes is left empty.
    bytes->release();
    if (start > end || end > m_size)
        return false;
    bytes->m_start = start;
    bytes->m_end = end;
    // Without a file mapping, or for an empty range, the bytes point straight into memory and no
    // view is made.
    if (!m_mapping || start == end) {
        bytes->m_first = m_bytes + static_cast<size_t>(start);
        return true;
    }
    void* view = mapView(start, end - start, &bytes->m_first);
    if (!view) {
        // The image's own mapping still holds the bytes.
        quor::logMessage(
            L"PayloadArchive::mapRange, the payload cannot be mapped at %I64u, last error is %d; "
            L"it is read from the program's image.",
            m_fileOffset + start, static_cast<int>(GetLastError()));
        bytes->m_first = m_bytes + static_cast<size_t>(start);
        return true;
    }
    bytes->m_view.reset(view);
    return true;
}

void* PayloadArchive::mapView(UInt64 start, UInt64 length, const Byte** first) const {
    // Views begin on the allocation granularity.
    SYSTEM_INFO system = {};
    GetSystemInfo(&system);
    const UInt64 fileStart = m_fileOffset + start;
    // With a granularity of 65536 and file offset 200000, the view starts at 196608 and is 3392
    // bytes longer than asked.
    const UInt64 viewStart = fileStart - fileStart % system.dwAllocationGranularity;
    const UInt64 viewSize = fileStart - viewStart + length;
    // A view that SIZE_T cannot hold, as on a 32-bit build, is refused as out of memory.
    if (viewSize != static_cast<SIZE_T>(viewSize)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* view = MapViewOfFile(m_mapping.get(), FILE_MAP_READ, static_cast<DWORD>(viewStart >> 32),
                               static_cast<DWORD>(viewStart), static_cast<SIZE_T>(viewSize));
    if (view)
        *first = static_cast<const Byte*>(view) + static_cast<size_t>(fileStart - viewStart);
    return view;
}

SRes PayloadArchive::decodeWhole(UInt32 block, const BlockBytes& bytes, Byte* out, size_t size) const {
    // The look stream reports archive offsets from bytes.start(), so the SDK's reads at dataPos
    // plus the pack positions land inside the block's bytes.
    LookStream look(bytes.at(bytes.start()), static_cast<size_t>(bytes.end() - bytes.start()), bytes.start());
    return SzAr_DecodeFolder(&m_db->db.db, block, look.stream(), m_db->db.dataPos, out, size, &kSdkHeapAlloc);
}

bool PayloadArchive::openStream(UInt64 start, UInt64 size, PackedStream* stream) const {
    // Drops any window left from a previous stream.
    stream->unmap();
    // Written as size > m_size - start so that the sum cannot overflow. For example, start 10 with
    // size 5 in a 12-byte archive fails.
    if (start > m_size || size > m_size - start)
        return false;
    // Without a file mapping the stream reads memory directly and never maps windows.
    stream->m_archive = m_mapping ? this : nullptr;
    stream->m_memory = m_bytes + static_cast<size_t>(start);
    stream->m_start = start;
    stream->m_size = size;
    stream->m_position = 0;
    return true;
}

PackedStream::~PackedStream() {
    unmap();
}

void PackedStream::openInMemory(const Byte* bytes, UInt64 size) {
    unmap();
    m_archive = nullptr;
    m_memory = bytes;
    m_start = 0;
    m_size = size;
    m_position = 0;
}

void PackedStream::unmap() {
    m_view.reset();
    m_viewBytes = nullptr;
    m_viewFirst = m_viewEnd = 0;
}

const Byte* PackedStream::next(size_t most, size_t* size) {
    *size = 0;
    // Returns null with size 0 once the stream is read.
    if (m_position >= m_size)
        return nullptr;
    UInt64 available = m_size - m_position;
    const Byte* bytes = nullptr;
    if (!m_archive) {
        bytes = m_memory + static_cast<size_t>(m_position);
    } else {
        // A window is mapped only when the position leaves the current one, after the old view is
        // unmapped, so at most one window is mapped at a time. For a reader that takes each window
        // whole, 600 KiB left with kWindow at 256 KiB gives windows of 256, 256 and 88 KiB.
        if (m_position < m_viewFirst || m_position >= m_viewEnd) {
            unmap();
            const UInt64 length = available < kWindow ? available : kWindow;
            m_view.reset(m_archive->mapView(m_start + m_position, length, &m_viewBytes));
            if (!m_view) {
                // The image's own mapping still holds the bytes.
                quor::logMessage(
                    L"PackedStream::next, the payload cannot be mapped at %I64u, last error is %d; "
                    L"the rest of the stream is read from the program's image.",
                    m_archive->m_fileOffset + m_start + m_position, static_cast<int>(GetLastError()));
                // Clearing m_archive sends the retry, and everything after it, down the memory
                // branch, so the call recurses only once.
                m_archive = nullptr;
                return next(most, size);
            }
            m_viewFirst = m_position;
            m_viewEnd = m_position + length;
        }
        bytes = m_viewBytes + static_cast<size_t>(m_position - m_viewFirst);
        // The count stops at the window's end, so no result runs into unmapped bytes.
        available = m_viewEnd - m_position;
    }
    *size = available < most ? static_cast<size_t>(available) : most;
    return bytes;
}

BlockBytes::~BlockBytes() {
    release();
}

void BlockBytes::release() {
    // Unmaps the view, if there is one, and empties the range so that at() is not used on stale
    // bytes.
    m_view.reset();
    m_first = nullptr;
    m_start = m_end = 0;
}
