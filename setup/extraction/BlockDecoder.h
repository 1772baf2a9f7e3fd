#pragma once

#include "base/CriticalSection.h"
#include "base/Handles.h"

#include <7zTypes.h>

#include <windows.h>

#include <cstddef>
#include <vector>

class BlockBytes;
class PayloadArchive;

// Decodes the solid blocks of an open payload ahead of the writer, on as many
// threads as there are processors, in archive order. A block whose entries all
// carry a CRC is decoded as a stream when that holds less than the whole block:
// a plain LZMA block into a ring as large as its dictionary, a BCJ2 block
// (executables) with its main stream in such a ring and its output in a ring of
// its own. The writer reads a streamed block's bytes while the rest is still
// being decoded, and the decoder never overwrites a byte the writer has not
// read, so a block far larger than its dictionary costs about the dictionary.
// Any other block is decoded whole. A block's packed bytes are mapped while it
// is decoded and released after; a streamed block's main stream only a window
// at a time. The writer reads block after block, in order
// (`read`); at most one block per thread is held or being decoded at once (and
// never more than the byte budget, unless the writer is waiting for that very
// block), so memory stays bounded whatever the archive holds.
class BlockDecoder {
public:
    BlockDecoder(const PayloadArchive& archive, unsigned threads);
    ~BlockDecoder();
    BlockDecoder(const BlockDecoder&) = delete;
    BlockDecoder& operator=(const BlockDecoder&) = delete;

    // Up to `want` bytes of `block` from byte `from` on, waiting until at least
    // one is out (none when `want` is 0 or `from` is the block's end): `*size`
    // bytes follow `*data`. They stay valid until the next call, which gives up
    // every byte before its `from` and every block before its `block`; reading
    // goes forward only. An error of the block is returned only when it stops at
    // or before `from`.
    SRes read(UInt32 block, UInt64 from, size_t want, const Byte** data, size_t* size);

    // Limits: decoded bytes held at once; the size of one piece handed to the writer.
    static constexpr size_t kByteBudget = 96u << 20;
    static constexpr size_t kPiece = 1u << 20;

private:
    struct Block {
        enum State { Waiting, Decoding, Done } state = Waiting;
        enum Kind { Whole, Lzma, Bcj2 } kind = Whole;
        Byte* data = nullptr;
        size_t capacity = 0;     // bytes of `data`: the whole block, or a ring for a streamed one
        size_t mainCapacity = 0; // the ring of a streamed BCJ2 block's main stream
        size_t cost = 0;         // all the memory the block takes while it is held
        UInt64 size = 0;
        UInt64 decoded = 0;   // bytes out so far that the writer may read
        UInt64 consumed = 0;  // the writer is done with every byte below this
        bool counted = false; // `capacity` is counted in the bytes held
        SRes result = SZ_OK;
    };

    // Of `count` bytes from `position` on, those that lie in one run of the ring.
    static size_t contiguous(const Block& block, UInt64 position, UInt64 count);
    static DWORD WINAPI threadMain(LPVOID self);
    void work();
    bool mayStart(UInt32 block) const;
    void release(UInt32 below);
    void drop(Block& block);
    SRes decode(UInt32 index, Block& block);
    void planLzma(UInt32 index, Block& block) const;
    void planBcj2(UInt32 index, Block& block) const;
    bool entriesHaveCrcs(UInt32 index) const;
    SRes decodeLzma(UInt32 index, Block& block);
    SRes decodeBcj2(UInt32 index, Block& block);
    UInt64 publishAndWaitForRoom(UInt32 index, Block& block, UInt64 total, bool* stop);

    const PayloadArchive& m_archive;
    std::vector<Block> m_blocks;
    std::vector<quor::KernelHandle> m_threads;
    quor::CriticalSection m_lock;
    CONDITION_VARIABLE m_changed;
    UInt32 m_nextToDecode = 0;   // the next block a thread takes
    UInt32 m_writerAt = 0;       // blocks below this one are released
    UInt32 m_blocksInFlight = 1; // blocks held or decoding at once, the writer's included
    size_t m_bytesHeld = 0;
    bool m_stop = false;
};

// How many blocks the installer decodes at once: one per processor, at least one.
unsigned decodingThreadCount();
