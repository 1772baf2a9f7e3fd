// The streamed decoding of a BCJ2 block (executables): its call and jump streams,
// a few percent of the block, are decoded whole; its main stream is read a window
// at a time and decoded into a ring as large as its dictionary; the range coder's
// stream is read in place; the filter's output goes to the block's own ring for
// the writer.
#include "setup/extraction/BlockDecoder.h"

#include "setup/extraction/LzmaRingStream.h"
#include "setup/extraction/PayloadArchive.h"
#include "setup/extraction/SdkAllocator.h"

#include <7zCrc.h>
#include <Bcj2.h>
#include <LzmaDec.h>

namespace {

// The filter's output ring: the writer reads one piece while the next is decoded.
constexpr size_t kOutputRing = 2 * BlockDecoder::kPiece;

class HeapBuffer {
public:
    explicit HeapBuffer(UInt64 size)
        : m_data(size == static_cast<size_t>(size)
                     ? static_cast<Byte*>(ISzAlloc_Alloc(&kSdkHeapAlloc, static_cast<size_t>(size)))
                     : nullptr),
          m_valid(m_data || size == 0) {}
    ~HeapBuffer() { ISzAlloc_Free(&kSdkHeapAlloc, m_data); }
    HeapBuffer(const HeapBuffer&) = delete;
    HeapBuffer& operator=(const HeapBuffer&) = delete;
    bool valid() const { return m_valid; }
    Byte* get() const { return m_data; }

private:
    Byte* m_data;
    bool m_valid;
};

// One small stream decoded whole, ending exactly where it should.
SRes decodeWhole(const PayloadArchive& archive, const PayloadArchive::LzmaStream& stream, Byte* out) {
    if (stream.packedSize != static_cast<SizeT>(stream.packedSize) ||
        stream.size != static_cast<SizeT>(stream.size))
        return SZ_ERROR_MEM;
    BlockBytes bytes;
    if (!archive.mapRange(stream.packedStart, stream.packedStart + stream.packedSize, &bytes))
        return SZ_ERROR_READ;
    SizeT outSize = static_cast<SizeT>(stream.size);
    SizeT inSize = static_cast<SizeT>(stream.packedSize);
    ELzmaStatus status;
    SRes result = LzmaDecode(out, &outSize, bytes.at(stream.packedStart), &inSize, stream.props,
                             stream.propsSize, LZMA_FINISH_END, &status, &kSdkHeapAlloc);
    if (result == SZ_OK &&
        (outSize != stream.size || inSize != stream.packedSize ||
         (status != LZMA_STATUS_FINISHED_WITH_MARK && status != LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK)))
        result = SZ_ERROR_DATA;
    return result;
}

size_t ringFor(UInt64 dictionary, UInt64 size) {
    UInt64 capacity = dictionary < BlockDecoder::kPiece ? BlockDecoder::kPiece : dictionary;
    if (capacity > size)
        capacity = size;
    return capacity == static_cast<size_t>(capacity) ? static_cast<size_t>(capacity) : 0;
}

} // namespace

// Streams a BCJ2 block only when that holds less than decoding it whole (which
// takes the block and its call and jump streams): 7-Zip shrinks the dictionary
// to the block, so this is so only for blocks larger than their dictionary.
void BlockDecoder::planBcj2(UInt32 index, Block& block) const {
    PayloadArchive::Bcj2Layout layout;
    if (!m_archive.bcj2Layout(index, &layout))
        return;
    CLzmaProps props;
    if (LzmaProps_Decode(&props, layout.main.props, layout.main.propsSize) != SZ_OK)
        return;
    const size_t output = ringFor(kOutputRing, block.size);
    const size_t main = ringFor(props.dicSize, layout.main.size);
    if (!output || !main || static_cast<UInt64>(output) + main >= block.size)
        return;
    block.kind = Block::Bcj2;
    block.capacity = output;
    block.mainCapacity = main;
    const UInt64 cost = static_cast<UInt64>(output) + main + layout.call.size + layout.jump.size;
    block.cost = cost == static_cast<size_t>(cost) ? static_cast<size_t>(cost) : static_cast<size_t>(-1);
}

SRes BlockDecoder::decodeBcj2(UInt32 index, Block& block) {
    PayloadArchive::Bcj2Layout layout;
    if (!m_archive.bcj2Layout(index, &layout))
        return SZ_ERROR_FAIL;
    HeapBuffer call(layout.call.size), jump(layout.jump.size), mainRing(block.mainCapacity);
    if (!call.valid() || !jump.valid() || !mainRing.valid())
        return SZ_ERROR_MEM;
    // The small streams are mapped whole, and only while they are read.
    SRes result = decodeWhole(m_archive, layout.call, call.get());
    if (result == SZ_OK)
        result = decodeWhole(m_archive, layout.jump, jump.get());
    BlockBytes rc;
    PackedStream mainPacked;
    if (result == SZ_OK &&
        (!m_archive.mapRange(layout.rcStart, layout.rcStart + layout.rcSize, &rc) ||
         !m_archive.openStream(layout.main.packedStart, layout.main.packedSize, &mainPacked)))
        result = SZ_ERROR_READ;
    LzmaRingStream main;
    if (result == SZ_OK)
        result = main.open(layout.main.props, layout.main.propsSize, &mainPacked, layout.main.size,
                           mainRing.get(), block.mainCapacity);
    if (result != SZ_OK)
        return result;

    CBcj2Dec filter;
    Bcj2Dec_Init(&filter);
    filter.bufs[BCJ2_STREAM_MAIN] = filter.lims[BCJ2_STREAM_MAIN] = mainRing.get();
    filter.bufs[BCJ2_STREAM_CALL] = call.get();
    filter.lims[BCJ2_STREAM_CALL] = call.get() + static_cast<size_t>(layout.call.size);
    filter.bufs[BCJ2_STREAM_JUMP] = jump.get();
    filter.lims[BCJ2_STREAM_JUMP] = jump.get() + static_cast<size_t>(layout.jump.size);
    filter.bufs[BCJ2_STREAM_RC] = rc.at(layout.rcStart);
    filter.lims[BCJ2_STREAM_RC] = rc.at(layout.rcStart) + static_cast<size_t>(layout.rcSize);
    UInt64 total = 0;
    const bool checkBlock = m_archive.blockHasCrc(index);
    UInt32 crc = CRC_INIT_VAL;
    while (result == SZ_OK && total < block.size) {
        // The bytes of the last window are published only once the block's own CRC matched.
        bool stop = false;
        const UInt64 room = publishAndWaitForRoom(index, block, total, &stop);
        if (stop)
            return SZ_ERROR_FAIL; // the extraction is over or has moved past this block
        const size_t at = static_cast<size_t>(total % block.capacity);
        const UInt64 left = block.size - total;
        filter.dest = block.data + at;
        filter.destLim = filter.dest + contiguous(block, total, left < room ? left : room);
        while (filter.dest != filter.destLim) {
            if (Bcj2Dec_Decode(&filter) != SZ_OK) {
                result = SZ_ERROR_DATA;
                break;
            }
            if (filter.dest == filter.destLim)
                break;
            // Only the main stream comes in parts; any other running out is damage.
            if (filter.state != BCJ2_STREAM_MAIN || main.done()) {
                result = SZ_ERROR_DATA;
                break;
            }
            size_t mainAt = 0, count = 0;
            result = main.step(layout.main.size - main.total(), &mainAt, &count);
            if (result != SZ_OK)
                break;
            filter.bufs[BCJ2_STREAM_MAIN] = mainRing.get() + mainAt;
            filter.lims[BCJ2_STREAM_MAIN] = filter.bufs[BCJ2_STREAM_MAIN] + count;
        }
        const size_t produced = static_cast<size_t>(filter.dest - (block.data + at));
        if (checkBlock)
            crc = CrcUpdate(crc, block.data + at, produced);
        total += produced;
    }
    // Every stream used up exactly, the main stream ended as it should.
    while (result == SZ_OK && !main.done()) {
        size_t mainAt = 0, count = 0;
        result = main.step(0, &mainAt, &count);
        if (count)
            result = SZ_ERROR_DATA;
    }
    if (result == SZ_OK) {
        for (int s = 0; s < BCJ2_NUM_STREAMS; ++s)
            if (filter.bufs[s] != filter.lims[s])
                result = SZ_ERROR_DATA;
        if (!Bcj2Dec_IsMaybeFinished(&filter))
            result = SZ_ERROR_DATA;
    }
    if (result == SZ_OK && !m_archive.blockCrcMatches(index, crc))
        result = SZ_ERROR_CRC;
    return result;
}
