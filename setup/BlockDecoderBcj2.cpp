// The streamed decoding of a BCJ2 block (executables): its call and jump streams,

#include "setup/SdkAllocator.h"
// a few percent of the block, are decoded whole; its main stream is decoded into
// a ring as large as its dictionary; the range coder's stream is read in place;
// the filter's output goes to the block's own ring for the writer.
#include "setup/BlockDecoder.h"

#include "setup/LzmaRingStream.h"

#include <7zCrc.h>
#include <Bcj2.h>
#include <LzmaDec.h>

namespace {

constexpr UInt64 kLzmaMethod = 0x30101;
constexpr UInt64 kBcj2Method = 0x303011B;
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
SRes decodeWhole(const Byte* props, unsigned propsSize, const Byte* packed, UInt64 packedSize, Byte* out,
                 UInt64 size) {
    if (packedSize != static_cast<SizeT>(packedSize) || size != static_cast<SizeT>(size))
        return SZ_ERROR_MEM;
    SizeT outSize = static_cast<SizeT>(size);
    SizeT inSize = static_cast<SizeT>(packedSize);
    ELzmaStatus status;
    SRes result = LzmaDecode(out, &outSize, packed, &inSize, props, propsSize, LZMA_FINISH_END, &status,
                             &kSdkHeapAlloc);
    if (result == SZ_OK &&
        (outSize != size || inSize != packedSize ||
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

// The layout 7-Zip writes and the SDK decodes: coder 3 is the filter, fed by
// coder 2 (main stream, packed stream 0), coder 1 (call, packed stream 2),
// coder 0 (jump, packed stream 3) and packed stream 1 (range coder), all LZMA.
bool BlockDecoder::bcj2Streams(UInt32 folder, Bcj2Streams* streams) const {
    const CSzAr& ar = m_db.db;
    CSzData coders;
    coders.Data = ar.CodersData + ar.FoCodersOffsets[folder];
    coders.Size = ar.FoCodersOffsets[folder + 1] - ar.FoCodersOffsets[folder];
    CSzFolder f;
    if (SzGetNextFolderItem(&f, &coders) != SZ_OK || coders.Size != 0)
        return false;
    if (f.NumCoders != 4 || f.Coders[3].MethodID != kBcj2Method || f.Coders[3].NumStreams != 4 ||
        f.NumPackStreams != 4 || f.PackStreams[0] != 2 || f.PackStreams[1] != 6 || f.PackStreams[2] != 1 ||
        f.PackStreams[3] != 0 || f.NumBonds != 3 || f.Bonds[0].InIndex != 5 || f.Bonds[0].OutIndex != 0 ||
        f.Bonds[1].InIndex != 4 || f.Bonds[1].OutIndex != 1 || f.Bonds[2].InIndex != 3 ||
        f.Bonds[2].OutIndex != 2 || f.UnpackStream != 3)
        return false;
    const UInt64* unpackSizes = ar.CoderUnpackSizes + ar.FoToCoderUnpackSizes[folder];
    const UInt32 coderOf[3] = {2, 1, 0}; // main, call, jump
    for (int s = 0; s < 3; ++s) {
        const CSzCoderInfo& coder = f.Coders[coderOf[s]];
        if (coder.MethodID != kLzmaMethod || coder.NumStreams != 1)
            return false;
        streams->props[s] = ar.CodersData + ar.FoCodersOffsets[folder] + coder.PropsOffset;
        streams->propsSize[s] = coder.PropsSize;
        streams->size[s] = unpackSizes[coderOf[s]];
    }
    const UInt32 packOf[4] = {0, 2, 3, 1}; // main, call, jump, range coder
    const UInt64* packPositions = ar.PackPositions + ar.FoStartPackStreamIndex[folder];
    for (int s = 0; s < 4; ++s) {
        const UInt64 start = m_db.dataPos + packPositions[packOf[s]];
        const UInt64 end = m_db.dataPos + packPositions[packOf[s] + 1];
        if (start > end || end > m_archiveSize)
            return false;
        streams->packed[s] = static_cast<const Byte*>(m_archive) + start;
        streams->packedSize[s] = end - start;
    }
    return (streams->size[1] & 3) == 0 && (streams->size[2] & 3) == 0 &&
           streams->size[0] + streams->size[1] + streams->size[2] == unpackSizes[3];
}

// Streams a BCJ2 block only when that holds less than decoding it whole (which
// takes the block and its call and jump streams): 7-Zip shrinks the dictionary
// to the block, so this is so only for blocks larger than their dictionary.
void BlockDecoder::planBcj2(UInt32 folder, Block& block) const {
    Bcj2Streams streams;
    if (!bcj2Streams(folder, &streams) || !entriesHaveCrcs(folder))
        return;
    CLzmaProps props;
    if (LzmaProps_Decode(&props, streams.props[0], streams.propsSize[0]) != SZ_OK)
        return;
    const size_t output = ringFor(kOutputRing, block.size);
    const size_t main = ringFor(props.dicSize, streams.size[0]);
    if (!output || !main || static_cast<UInt64>(output) + main >= block.size)
        return;
    block.kind = Block::Bcj2;
    block.capacity = output;
    block.mainCapacity = main;
    const UInt64 cost = static_cast<UInt64>(output) + main + streams.size[1] + streams.size[2];
    block.cost = cost == static_cast<size_t>(cost) ? static_cast<size_t>(cost) : static_cast<size_t>(-1);
}

SRes BlockDecoder::decodeBcj2(UInt32 folder, Block& block) {
    Bcj2Streams streams;
    if (!bcj2Streams(folder, &streams))
        return SZ_ERROR_FAIL;
    HeapBuffer call(streams.size[1]), jump(streams.size[2]), mainRing(block.mainCapacity);
    if (!call.valid() || !jump.valid() || !mainRing.valid())
        return SZ_ERROR_MEM;
    SRes result = decodeWhole(streams.props[1], streams.propsSize[1], streams.packed[1],
                              streams.packedSize[1], call.get(), streams.size[1]);
    if (result == SZ_OK)
        result = decodeWhole(streams.props[2], streams.propsSize[2], streams.packed[2], streams.packedSize[2],
                             jump.get(), streams.size[2]);
    LzmaRingStream main;
    if (result == SZ_OK)
        result = main.open(streams.props[0], streams.propsSize[0], streams.packed[0], streams.packedSize[0],
                           streams.size[0], mainRing.get(), block.mainCapacity);
    if (result != SZ_OK)
        return result;

    CBcj2Dec filter;
    Bcj2Dec_Init(&filter);
    filter.bufs[BCJ2_STREAM_MAIN] = filter.lims[BCJ2_STREAM_MAIN] = mainRing.get();
    filter.bufs[BCJ2_STREAM_CALL] = call.get();
    filter.lims[BCJ2_STREAM_CALL] = call.get() + static_cast<size_t>(streams.size[1]);
    filter.bufs[BCJ2_STREAM_JUMP] = jump.get();
    filter.lims[BCJ2_STREAM_JUMP] = jump.get() + static_cast<size_t>(streams.size[2]);
    filter.bufs[BCJ2_STREAM_RC] = streams.packed[3];
    filter.lims[BCJ2_STREAM_RC] = streams.packed[3] + static_cast<size_t>(streams.packedSize[3]);
    UInt64 total = 0;
    UInt32 crc = CRC_INIT_VAL;
    while (result == SZ_OK && total < block.size) {
        // The bytes of the last window are published only once the block's own CRC matched.
        bool stop = false;
        const UInt64 room = publishAndWaitForRoom(folder, block, total, &stop);
        if (stop)
            return SZ_ERROR_FAIL; // the extraction is over or has moved past this block
        const size_t at = static_cast<size_t>(total % block.capacity);
        UInt64 window = block.size - total;
        if (window > room)
            window = room;
        if (window > block.capacity - at)
            window = block.capacity - at;
        filter.dest = block.data + at;
        filter.destLim = filter.dest + static_cast<size_t>(window);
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
            result = main.step(streams.size[0] - main.total(), &mainAt, &count);
            if (result != SZ_OK)
                break;
            filter.bufs[BCJ2_STREAM_MAIN] = mainRing.get() + mainAt;
            filter.lims[BCJ2_STREAM_MAIN] = filter.bufs[BCJ2_STREAM_MAIN] + count;
        }
        const size_t produced = static_cast<size_t>(filter.dest - (block.data + at));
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
    const CSzAr& ar = m_db.db;
    if (result == SZ_OK && SzBitWithVals_Check(&ar.FolderCRCs, folder) &&
        CRC_GET_DIGEST(crc) != ar.FolderCRCs.Vals[folder])
        result = SZ_ERROR_CRC;
    return result;
}
