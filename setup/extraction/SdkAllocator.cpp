/*
 * The LZMA SDK's allocation pair, backed by the process heap; zero-size requests and null frees do
 * nothing.
 */
#include "setup/extraction/SdkAllocator.h"

#include <windows.h>

namespace {

void* heapAlloc(ISzAllocPtr, size_t size) {
    return size ? HeapAlloc(GetProcessHeap(), 0, size) : nullptr;
}

void heapFree(ISzAllocPtr, void* address) {
    if (address)
        HeapFree(GetProcessHeap(), 0, address);
}

} // namespace

const ISzAlloc kSdkHeapAlloc = {heapAlloc, heapFree};
