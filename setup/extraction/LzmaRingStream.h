#pragma once

#include <7zTypes.h>
#include <LzmaDec.h>

#include <cstddef>

class PackedStream;

// One LZMA stream, read front to back from its packed stream, decoded step by
// step into a ring that also serves as the decoder's dictionary (the SDK's own
// loop, with the end checks of its 7z decoder). The caller reads each step's
// bytes before the ring comes round to them again.
class LzmaRingStream {
public:
    LzmaRingStream() { LzmaDec_CONSTRUCT(&m_state) }
    ~LzmaRingStream();
    LzmaRingStream(const LzmaRingStream&) = delete;
    LzmaRingStream& operator=(const LzmaRingStream&) = delete;

    // `ring` holds at least the dictionary's size or the whole stream (`size` bytes).
    // `packed` stays open while this stream is read.
    SRes open(const Byte* props, unsigned propsSize, PackedStream* packed, UInt64 size, Byte* ring,
              size_t capacity);
    // Decodes up to `wanted` more bytes, never past the ring's end: they are the
    // `*count` bytes at `ring + *at`. SZ_ERROR_DATA when the stream is damaged,
    // ends early or runs on.
    SRes step(UInt64 wanted, size_t* at, size_t* count);
    // The whole stream is out and ended where it should.
    bool done() const { return m_done; }
    UInt64 total() const { return m_total; }

private:
    CLzmaDec m_state;
    PackedStream* m_in = nullptr;
    UInt64 m_size = 0;
    UInt64 m_total = 0;
    bool m_done = false;
};
