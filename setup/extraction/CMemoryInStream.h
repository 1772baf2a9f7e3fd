#pragma once

#include <7zTypes.h>

#include <cstddef>

// The LZMA SDK's seekable input over bytes already in memory (the mapped payload
// resource, or the view of one block of it): nothing is copied. The bytes stand
// at stream offsets `first` to `size`. A read outside them fails as a damaged
// archive and reads nothing, so a truncated payload can never be read beyond its end.
struct CMemoryInStream {
    ISeekInStream vt; // first member: the SDK calls through it
    const unsigned char* data;
    size_t size;
    size_t position;
    size_t first;

    CMemoryInStream(const void* bytes, size_t byteCount, size_t firstOffset = 0);
};
