#include "setup/extraction/BlockDecoder.h"

#include "setup/extraction/LzmaRingStream.h"
#include "setup/extraction/PayloadArchive.h"
#include "setup/extraction/SdkAllocator.h"

#include <7zCrc.h>
#include <LzmaDec.h>

namespace {

constexpr unsigned kMaxThreads = 8;

} // namespace

unsigned decodingThreadCount() {
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    unsigned count = info.dwNumberOfProcessors;
    return count < 1 ? 1 : count > kMaxThreads ? kMaxThreads : count;
}

BlockDecoder::BlockDecoder(const PayloadArchive& archive, unsigned threads)
    : m_archive(archive), m_blocks(archive.blockCount()) {
    InitializeConditionVariable(&m_changed);
    for (UInt32 index = 0; index < m_blocks.size(); ++index) {
        Block& block = m_blocks[index];
        block.size = m_archive.blockSize(index);
        if (block.size && entriesHaveCrcs(index)) {
            planLzma(index, block);
            if (block.kind == Block::Whole)
                planBcj2(index, block);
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
    m_blocksInFlight = threads;
    for (unsigned i = 0; i < threads; ++i) {
        quor::KernelHandle thread(CreateThread(nullptr, 0, threadMain, this, 0, nullptr));
        if (thread)
            m_threads.push_back(std::move(thread));
    }
}

BlockDecoder::~BlockDecoder() {
    {
        quor::ScopedLock lock(m_lock);
        m_stop = true;
        WakeAllConditionVariable(&m_changed);
    }
    for (const quor::KernelHandle& thread : m_threads)
        WaitForSingleObject(thread.get(), INFINITE);
    m_threads.clear();
    for (Block& block : m_blocks)
        ISzAlloc_Free(&kSdkHeapAlloc, block.data);
}

DWORD WINAPI BlockDecoder::threadMain(LPVOID self) {
    static_cast<BlockDecoder*>(self)->work();
    return 0;
}

bool BlockDecoder::mayStart(UInt32 index) const {
    if (index >= m_blocks.size() || index >= m_writerAt + m_blocksInFlight)
        return false;
    // The block the writer needs next always goes ahead, or nothing would move.
    if (index == m_writerAt)
        return true;
    return m_bytesHeld + m_blocks[index].cost <= kByteBudget;
}

void BlockDecoder::work() {
    quor::ScopedLock lock(m_lock);
    for (;;) {
        while (!m_stop && !mayStart(m_nextToDecode)) {
            if (m_nextToDecode >= m_blocks.size())
                return;
            lock.wait(m_changed);
        }
        if (m_stop)
            return;
        const UInt32 index = m_nextToDecode++;
        Block& block = m_blocks[index];
        block.state = Block::Decoding;
        m_bytesHeld += block.cost;
        block.counted = true;
        lock.unlock();

        SRes result = SZ_OK;
        Byte* data = nullptr;
        if (block.size && !block.capacity) {
            result = SZ_ERROR_MEM;
        } else if (block.capacity) {
            data = static_cast<Byte*>(ISzAlloc_Alloc(&kSdkHeapAlloc, block.capacity));
            if (!data)
                result = SZ_ERROR_MEM;
        }
        lock.lock();
        block.data = data;
        lock.unlock();
        if (result == SZ_OK)
            result = decode(index, block);

        lock.lock();
        block.result = result;
        block.state = Block::Done;
        if (result == SZ_OK)
            block.decoded = block.size;
        // Kept even after an error, since the writer may be reading its first
        // entries, unless the writer has moved past it already.
        if (index < m_writerAt)
            drop(block);
        WakeAllConditionVariable(&m_changed);
    }
}

// The packed bytes are mapped for the block's decoding only: a streamed
// block's main stream a window at a time as its decoder reads on, any other
// block whole.
SRes BlockDecoder::decode(UInt32 index, Block& block) {
    if (block.kind == Block::Lzma)
        return decodeLzma(index, block);
    if (block.kind == Block::Bcj2)
        return decodeBcj2(index, block);
    BlockBytes bytes;
    if (!m_archive.mapBlock(index, &bytes))
        return SZ_ERROR_READ;
    return m_archive.decodeWhole(index, bytes, block.data, block.capacity);
}

// Streamed blocks hand each entry over as soon as its bytes are out, which is
// sound only when every entry can be checked on its own.
bool BlockDecoder::entriesHaveCrcs(UInt32 index) const {
    for (UInt32 entry = m_archive.firstEntryOfBlock(index); entry < m_archive.endEntryOfBlock(index); ++entry)
        if (m_archive.entrySize(entry) != 0 && !m_archive.entryHasCrc(entry))
            return false;
    return true;
}

// A plain LZMA block streams through a ring as large as its dictionary (the
// decoder's history), at least one piece, never more than the block. Left whole
// when the properties are unreadable: the SDK then decodes it and reports them.
void BlockDecoder::planLzma(UInt32 index, Block& block) const {
    PayloadArchive::LzmaStream stream;
    if (!m_archive.plainLzmaLayout(index, &stream))
        return;
    CLzmaProps props;
    if (LzmaProps_Decode(&props, stream.props, stream.propsSize) != SZ_OK)
        return;
    UInt64 capacity = props.dicSize < kPiece ? kPiece : props.dicSize;
    if (capacity > block.size)
        capacity = block.size;
    if (capacity != static_cast<size_t>(capacity))
        return;
    block.kind = Block::Lzma;
    block.capacity = static_cast<size_t>(capacity);
}

// Publishes the `total` bytes decoded so far and waits until the writer has read
// enough of the ring to make room for more: the bytes that may be decoded now,
// or 0 with `*stop` set when nobody will read them.
UInt64 BlockDecoder::publishAndWaitForRoom(UInt32 index, Block& block, UInt64 total, bool* stop) {
    quor::ScopedLock lock(m_lock);
    block.decoded = total;
    WakeAllConditionVariable(&m_changed);
    UInt64 room = 0;
    while (!m_stop && index >= m_writerAt && (room = block.consumed + block.capacity - total) == 0)
        lock.wait(m_changed);
    *stop = m_stop || index < m_writerAt;
    return *stop ? 0 : room;
}

// The decoded length is published before every step (the bytes of the last one
// only once the block's own CRC matched), and the decoder waits rather than
// overwrite bytes the writer has not read.
SRes BlockDecoder::decodeLzma(UInt32 index, Block& block) {
    PayloadArchive::LzmaStream layout;
    PackedStream packed;
    if (!m_archive.plainLzmaLayout(index, &layout) ||
        !m_archive.openStream(layout.packedStart, layout.packedSize, &packed))
        return SZ_ERROR_FAIL;
    LzmaRingStream stream;
    SRes result =
        stream.open(layout.props, layout.propsSize, &packed, block.size, block.data, block.capacity);
    // The writer checks every entry's own CRC; the block's is summed only when it has one.
    const bool checkBlock = m_archive.blockHasCrc(index);
    UInt32 crc = CRC_INIT_VAL;
    while (result == SZ_OK && !stream.done()) {
        UInt64 wanted = block.size - stream.total();
        if (wanted) {
            bool stop = false;
            const UInt64 room = publishAndWaitForRoom(index, block, stream.total(), &stop);
            if (stop)
                return SZ_ERROR_FAIL; // the extraction is over or has moved past this block
            if (wanted > room)
                wanted = room;
        }
        size_t at = 0, count = 0;
        result = stream.step(wanted, &at, &count);
        if (checkBlock)
            crc = CrcUpdate(crc, block.data + at, count);
    }
    if (result == SZ_OK && !m_archive.blockCrcMatches(index, crc))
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

SRes BlockDecoder::read(UInt32 index, UInt64 from, size_t want, const Byte** data, size_t* size) {
    *data = nullptr;
    *size = 0;
    if (index >= m_blocks.size())
        return SZ_ERROR_FAIL;
    quor::ScopedLock lock(m_lock);
    if (index > m_writerAt) {
        release(index);
        WakeAllConditionVariable(&m_changed);
    }
    Block& block = m_blocks[index];
    if (index != m_writerAt || from > block.size)
        return SZ_ERROR_FAIL;
    if (m_threads.empty())
        return SZ_ERROR_THREAD;
    if (from > block.consumed) {
        // Room for the decoder of a streamed block.
        block.consumed = from;
        WakeAllConditionVariable(&m_changed);
    }
    if (want == 0 || from == block.size)
        return SZ_OK;
    while (block.state != Block::Done && !(block.state == Block::Decoding && block.decoded > from))
        lock.wait(m_changed);
    if (block.decoded <= from)
        return block.result != SZ_OK ? block.result : SZ_ERROR_FAIL;
    const UInt64 out = block.decoded - from;
    *data = block.data + static_cast<size_t>(from % block.capacity);
    *size = contiguous(block, from, out < want ? out : want);
    return SZ_OK;
}

size_t BlockDecoder::contiguous(const Block& block, UInt64 position, UInt64 count) {
    const size_t toEnd = block.capacity - static_cast<size_t>(position % block.capacity);
    return count < toEnd ? static_cast<size_t>(count) : toEnd;
}
