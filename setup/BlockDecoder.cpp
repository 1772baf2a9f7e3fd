#include "setup/BlockDecoder.h"

#include "setup/SdkAllocator.h"

#include "setup/CMemoryInStream.h"
#include "setup/LzmaRingStream.h"

#include <7zCrc.h>
#include <LzmaDec.h>

namespace {

constexpr size_t kLookBufferSize = 1 << 14;
constexpr UInt64 kLzmaMethod = 0x30101;
constexpr unsigned kMaxThreads = 8;

// Each decoding thread reads the archive through a stream of its own.
class ThreadInput {
public:
    ThreadInput(const void* archive, size_t archiveSize) : m_memory(archive, archiveSize) {
        m_lookBuffer = static_cast<Byte*>(ISzAlloc_Alloc(&kSdkHeapAlloc, kLookBufferSize));
        LookToRead2_CreateVTable(&m_look, False);
        m_look.buf = m_lookBuffer;
        m_look.bufSize = kLookBufferSize;
        m_look.realStream = &m_memory.vt;
        LookToRead2_INIT(&m_look);
    }
    ~ThreadInput() { ISzAlloc_Free(&kSdkHeapAlloc, m_lookBuffer); }
    ThreadInput(const ThreadInput&) = delete;
    ThreadInput& operator=(const ThreadInput&) = delete;
    bool valid() const { return m_lookBuffer != nullptr; }
    ILookInStreamPtr stream() { return &m_look.vt; }

private:
    CMemoryInStream m_memory;
    Byte* m_lookBuffer;
    CLookToRead2 m_look;
};

} // namespace

unsigned decodingThreadCount() {
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    unsigned count = info.dwNumberOfProcessors;
    return count < 1 ? 1 : count > kMaxThreads ? kMaxThreads : count;
}

BlockDecoder::BlockDecoder(const CSzArEx& db, const void* archive, size_t archiveSize, unsigned threads)
    : m_db(db), m_archive(archive), m_archiveSize(archiveSize), m_blocks(db.db.NumFolders) {
    InitializeCriticalSection(&m_lock);
    InitializeConditionVariable(&m_changed);
    for (UInt32 folder = 0; folder < m_blocks.size(); ++folder) {
        Block& block = m_blocks[folder];
        block.size = SzAr_GetFolderUnpackSize(&m_db.db, folder);
        CSzFolder layout;
        if (block.size && streamable(folder, &layout)) {
            block.capacity = streamCapacity(folder, layout);
            if (block.capacity)
                block.kind = Block::Lzma;
        } else if (block.size) {
            planBcj2(folder, block);
        }
        // A block decoded whole that does not fit the address space stays at
        // capacity 0 and fails for want of memory.
        if (block.kind == Block::Whole && block.size == static_cast<size_t>(block.size))
            block.capacity = static_cast<size_t>(block.size);
        if (block.kind != Block::Bcj2)
            block.cost = block.capacity;
    }
    if (threads < 1)
        threads = 1;
    if (threads > m_blocks.size())
        threads = static_cast<unsigned>(m_blocks.size());
    // Blocks held at once: one per thread, the block being written included. A
    // thread that finishes ahead waits for the writer instead of decoding one
    // more block, which would only add memory while the processors are busy.
    m_window = threads;
    for (unsigned i = 0; i < threads; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, threadMain, this, 0, nullptr);
        if (thread)
            m_threads.push_back(thread);
    }
}

BlockDecoder::~BlockDecoder() {
    EnterCriticalSection(&m_lock);
    m_stop = true;
    WakeAllConditionVariable(&m_changed);
    LeaveCriticalSection(&m_lock);
    for (HANDLE thread : m_threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    for (Block& block : m_blocks)
        ISzAlloc_Free(&kSdkHeapAlloc, block.data);
    DeleteCriticalSection(&m_lock);
}

DWORD WINAPI BlockDecoder::threadMain(LPVOID self) {
    static_cast<BlockDecoder*>(self)->work();
    return 0;
}

bool BlockDecoder::mayStart(UInt32 folder) const {
    if (folder >= m_blocks.size() || folder >= m_writerAt + m_window)
        return false;
    // The block the writer needs next always goes ahead, or nothing would move.
    if (folder == m_writerAt)
        return true;
    return m_bytesHeld + m_blocks[folder].cost <= kByteBudget;
}

void BlockDecoder::work() {
    ThreadInput input(m_archive, m_archiveSize);
    EnterCriticalSection(&m_lock);
    for (;;) {
        while (!m_stop && !mayStart(m_nextToDecode)) {
            if (m_nextToDecode >= m_blocks.size()) {
                LeaveCriticalSection(&m_lock);
                return;
            }
            SleepConditionVariableCS(&m_changed, &m_lock, INFINITE);
        }
        if (m_stop)
            break;
        const UInt32 folder = m_nextToDecode++;
        Block& block = m_blocks[folder];
        block.state = Block::Decoding;
        m_bytesHeld += block.cost;
        block.counted = true;
        LeaveCriticalSection(&m_lock);

        SRes result = SZ_OK;
        Byte* data = nullptr;
        if (!input.valid() || (block.size && !block.capacity)) {
            result = SZ_ERROR_MEM;
        } else if (block.capacity) {
            data = static_cast<Byte*>(ISzAlloc_Alloc(&kSdkHeapAlloc, block.capacity));
            if (!data)
                result = SZ_ERROR_MEM;
        }
        EnterCriticalSection(&m_lock);
        block.data = data;
        LeaveCriticalSection(&m_lock);
        if (result == SZ_OK)
            result = decode(folder, block, input.stream());

        EnterCriticalSection(&m_lock);
        block.result = result;
        block.state = Block::Done;
        if (result == SZ_OK)
            block.decoded = block.size;
        // Kept even after an error, since the writer may be reading its first
        // entries, unless the writer has moved past it already.
        if (folder < m_writerAt)
            drop(block);
        WakeAllConditionVariable(&m_changed);
    }
    LeaveCriticalSection(&m_lock);
}

SRes BlockDecoder::decode(UInt32 folder, Block& block, ILookInStreamPtr input) {
    if (block.kind == Block::Lzma)
        return decodeStreaming(folder, block);
    if (block.kind == Block::Bcj2)
        return decodeBcj2(folder, block);
    return SzAr_DecodeFolder(&m_db.db, folder, input, m_db.dataPos, block.data, block.capacity,
                             &kSdkHeapAlloc);
}

// A block of one LZMA coder over one packed stream lying wholly in the archive,
// whose every entry has a CRC: each entry can be checked on its own as soon as
// its bytes are out, so nothing unchecked is ever handed over. Anything else is
// decoded whole by the SDK.
bool BlockDecoder::streamable(UInt32 folder, CSzFolder* layout) const {
    const CSzAr& ar = m_db.db;
    CSzData coders;
    coders.Data = ar.CodersData + ar.FoCodersOffsets[folder];
    coders.Size = ar.FoCodersOffsets[folder + 1] - ar.FoCodersOffsets[folder];
    if (SzGetNextFolderItem(layout, &coders) != SZ_OK || coders.Size != 0)
        return false;
    if (layout->NumCoders != 1 || layout->NumPackStreams != 1 || layout->NumBonds != 0 ||
        layout->Coders[0].MethodID != kLzmaMethod || layout->Coders[0].NumStreams != 1 ||
        layout->UnpackStream != ar.FoToMainUnpackSizeIndex[folder])
        return false;
    if (ar.CoderUnpackSizes[ar.FoToCoderUnpackSizes[folder]] != SzAr_GetFolderUnpackSize(&ar, folder))
        return false;
    const UInt64 start = m_db.dataPos + ar.PackPositions[ar.FoStartPackStreamIndex[folder]];
    const UInt64 end = m_db.dataPos + ar.PackPositions[ar.FoStartPackStreamIndex[folder] + 1];
    if (start > end || end > m_archiveSize)
        return false;
    return entriesHaveCrcs(folder);
}

bool BlockDecoder::entriesHaveCrcs(UInt32 folder) const {
    for (UInt32 file = m_db.FolderToFile[folder]; file < m_db.FolderToFile[folder + 1]; ++file)
        if (!SzArEx_IsDir(&m_db, file) && SzArEx_GetFileSize(&m_db, file) != 0 &&
            !SzBitWithVals_Check(&m_db.CRCs, file))
            return false;
    return true;
}

// The ring of a streamed block: its dictionary (the decoder's history), at least
// one piece, never more than the block. 0 when the properties are unreadable
// (the SDK then decodes the block whole and reports them).
size_t BlockDecoder::streamCapacity(UInt32 folder, const CSzFolder& layout) const {
    const CSzAr& ar = m_db.db;
    const CSzCoderInfo& coder = layout.Coders[0];
    CLzmaProps props;
    if (LzmaProps_Decode(&props, ar.CodersData + ar.FoCodersOffsets[folder] + coder.PropsOffset,
                         coder.PropsSize) != SZ_OK)
        return 0;
    UInt64 capacity = props.dicSize < kPiece ? kPiece : props.dicSize;
    const UInt64 size = SzAr_GetFolderUnpackSize(&ar, folder);
    if (capacity > size)
        capacity = size;
    return capacity == static_cast<size_t>(capacity) ? static_cast<size_t>(capacity) : 0;
}

// Publishes the `total` bytes decoded so far and waits until the writer has read
// enough of the ring to make room for more: the bytes that may be decoded now,
// or 0 with `*stop` set when nobody will read them.
UInt64 BlockDecoder::publishAndWaitForRoom(UInt32 folder, Block& block, UInt64 total, bool* stop) {
    EnterCriticalSection(&m_lock);
    block.decoded = total;
    WakeAllConditionVariable(&m_changed);
    UInt64 room = 0;
    while (!m_stop && folder >= m_writerAt && (room = block.consumed + block.capacity - total) == 0)
        SleepConditionVariableCS(&m_changed, &m_lock, INFINITE);
    *stop = m_stop || folder < m_writerAt;
    LeaveCriticalSection(&m_lock);
    return *stop ? 0 : room;
}

// The packed bytes are read in place; the decoded length is published before
// every step (the bytes of the last one only once the block's own CRC matched),
// and the decoder waits rather than overwrite bytes the writer has not read.
SRes BlockDecoder::decodeStreaming(UInt32 folder, Block& block) {
    const CSzAr& ar = m_db.db;
    CSzFolder layout;
    if (!streamable(folder, &layout))
        return SZ_ERROR_FAIL;
    const CSzCoderInfo& coder = layout.Coders[0];
    const UInt64 start = m_db.dataPos + ar.PackPositions[ar.FoStartPackStreamIndex[folder]];
    const UInt64 end = m_db.dataPos + ar.PackPositions[ar.FoStartPackStreamIndex[folder] + 1];
    LzmaRingStream stream;
    SRes result = stream.open(ar.CodersData + ar.FoCodersOffsets[folder] + coder.PropsOffset, coder.PropsSize,
                              static_cast<const Byte*>(m_archive) + start, end - start, block.size,
                              block.data, block.capacity);
    UInt32 crc = CRC_INIT_VAL;
    while (result == SZ_OK && !stream.done()) {
        UInt64 wanted = block.size - stream.total();
        if (wanted) {
            bool stop = false;
            const UInt64 room = publishAndWaitForRoom(folder, block, stream.total(), &stop);
            if (stop)
                return SZ_ERROR_FAIL; // the extraction is over or has moved past this block
            if (wanted > room)
                wanted = room;
        }
        size_t at = 0, count = 0;
        result = stream.step(wanted, &at, &count);
        crc = CrcUpdate(crc, block.data + at, count);
    }
    if (result == SZ_OK && SzBitWithVals_Check(&ar.FolderCRCs, folder) &&
        CRC_GET_DIGEST(crc) != ar.FolderCRCs.Vals[folder])
        result = SZ_ERROR_CRC;
    return result;
}

void BlockDecoder::drop(Block& block) {
    if (!block.counted)
        return;
    ISzAlloc_Free(&kSdkHeapAlloc, block.data);
    block.data = nullptr;
    m_bytesHeld -= block.cost;
    block.counted = false;
}

void BlockDecoder::release(UInt32 below) {
    for (UInt32 i = m_writerAt; i < below && i < m_blocks.size(); ++i)
        if (m_blocks[i].state == Block::Done)
            drop(m_blocks[i]);
    m_writerAt = below;
    if (m_nextToDecode < below)
        m_nextToDecode = below; // blocks the writer skipped are never decoded
}

SRes BlockDecoder::read(UInt32 folder, UInt64 from, size_t want, const Byte** data, size_t* size) {
    *data = nullptr;
    *size = 0;
    if (folder >= m_blocks.size())
        return SZ_ERROR_FAIL;
    EnterCriticalSection(&m_lock);
    if (folder > m_writerAt) {
        release(folder);
        WakeAllConditionVariable(&m_changed);
    }
    SRes result = SZ_ERROR_FAIL;
    Block& block = m_blocks[folder];
    if (folder != m_writerAt || from > block.size) {
        result = SZ_ERROR_FAIL;
    } else if (m_threads.empty()) {
        result = SZ_ERROR_THREAD;
    } else {
        if (from > block.consumed) {
            // Room for the decoder of a streamed block.
            block.consumed = from;
            WakeAllConditionVariable(&m_changed);
        }
        if (want == 0 || from == block.size) {
            result = SZ_OK;
        } else {
            while (block.state != Block::Done && !(block.state == Block::Decoding && block.decoded > from))
                SleepConditionVariableCS(&m_changed, &m_lock, INFINITE);
            if (block.decoded > from) {
                const size_t at = static_cast<size_t>(from % block.capacity);
                UInt64 count = block.decoded - from;
                if (count > want)
                    count = want;
                if (count > block.capacity - at)
                    count = block.capacity - at;
                *data = block.data + at;
                *size = static_cast<size_t>(count);
                result = SZ_OK;
            } else {
                result = block.result != SZ_OK ? block.result : SZ_ERROR_FAIL;
            }
        }
    }
    LeaveCriticalSection(&m_lock);
    return result;
}
