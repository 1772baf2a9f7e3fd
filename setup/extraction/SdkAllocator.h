#pragma once

#include <7zTypes.h>

// The allocator handed to the LZMA SDK: the ordinary process heap; a zero-size
// request gets none.
extern const ISzAlloc kSdkHeapAlloc;
