/*
 * Serves the LZMA SDK's seekable input stream straight from bytes in memory: the constructor wires
 * the two callbacks into `vt`, the SDK calls them through it, and each callback recovers the
 * stream from that member. Seeking only moves `position` and never fails; every range check waits
 * until a read.
 */
#include "setup/extraction/CMemoryInStream.h"

#include <cstring>

namespace {

SRes memoryRead(ISeekInStreamPtr p, void* buffer, size_t* size) {
    CMemoryInStream* stream = Z7_CONTAINER_FROM_VTBL(p, CMemoryInStream, vt);
    // Fails on a position before `first` or past `size`, or on a read that would pass `size`. With
    // `first` 100 and `size` 150, a read of 10 at position 120 copies `data[20..29]` and leaves
    // position at 130.
    if (stream->position < stream->first || stream->position > stream->size ||
        *size > stream->size - stream->position) {
        *size = 0;
        return SZ_ERROR_ARCHIVE;
    }
    if (*size)
        memcpy(buffer, stream->data + (stream->position - stream->first), *size);
    stream->position += *size;
    return SZ_OK;
}

SRes memorySeek(ISeekInStreamPtr p, Int64* offset, ESzSeek origin) {
    CMemoryInStream* stream = Z7_CONTAINER_FROM_VTBL(p, CMemoryInStream, vt);
    // The payload is far below 4 GiB: positions live in the low 32 bits.
    UInt32 low = static_cast<UInt32>(*offset);
    switch (origin) {
    case SZ_SEEK_SET:
        stream->position = low;
        break;
    case SZ_SEEK_CUR:
        stream->position = static_cast<UInt32>(stream->position + low);
        break;
    case SZ_SEEK_END:
        stream->position = static_cast<UInt32>(stream->size - low);
        break;
    }
    *offset = static_cast<Int64>(static_cast<UInt32>(stream->position));
    return SZ_OK;
}

} // namespace

CMemoryInStream::CMemoryInStream(const void* bytes, size_t byteCount, size_t firstOffset)
    : data(static_cast<const unsigned char*>(bytes)), size(firstOffset + byteCount), position(0),
      first(firstOffset) {
    vt.Read = memoryRead;
    vt.Seek = memorySeek;
}
