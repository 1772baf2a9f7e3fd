/*
 * Drives the SDK's LZMA decoder over a caller's ring that doubles as its dictionary, taking packed
 * input from a PackedStream at most kStep bytes at a time. open allocates the probabilities and
 * resets the counters. Each step then wraps the ring when it is full, decodes into the space left
 * before the ring's end, and checks how the stream ended.
 */
#include "setup/extraction/LzmaRingStream.h"

#include "setup/extraction/PayloadArchive.h"
#include "setup/extraction/SdkAllocator.h"

#include <windows.h>

namespace {

// Packed bytes per step: about a megabyte of output, or the room the caller gives.
constexpr size_t kStep = 1 << 16;

} // namespace

LzmaRingStream::~LzmaRingStream() {
    LzmaDec_FreeProbs(&m_state, &kSdkHeapAlloc);
}

SRes LzmaRingStream::open(const Byte* props, unsigned propsSize, PackedStream* packed, UInt64 size,
                          Byte* ring, size_t capacity) {
    SRes result = LzmaDec_AllocateProbs(&m_state, props, propsSize, &kSdkHeapAlloc);
    if (result != SZ_OK)
        return result;
    // The decoder reaches back up to its dictionary's size into the ring.
    if (capacity < size && capacity < m_state.prop.dicSize)
        return SZ_ERROR_PARAM;
    m_state.dic = ring;
    m_state.dicBufSize = capacity;
    LzmaDec_Init(&m_state);
    m_in = packed;
    m_size = size;
    m_total = 0;
    // A stream of size 0 with no packed bytes is done before any step.
    m_done = size == 0 && packed->left() == 0;
    return SZ_OK;
}

SRes LzmaRingStream::step(UInt64 wanted, size_t* at, size_t* count) {
    // When the last step filled the ring to its end, decoding starts again at its front, over
    // bytes the caller has already read.
    if (m_state.dicPos == m_state.dicBufSize)
        m_state.dicPos = 0;
    const SizeT dicPos = m_state.dicPos;
    *at = dicPos;
    *count = 0;
    if (wanted > m_size - m_total)
        wanted = m_size - m_total;
    if (wanted > m_state.dicBufSize - dicPos)
        wanted = m_state.dicBufSize - dicPos;
    // LZMA_FINISH_END only on the step that reaches the declared size, so the decoder takes that
    // point as the stream's end.
    const ELzmaFinishMode finish = m_total + wanted == m_size ? LZMA_FINISH_END : LZMA_FINISH_ANY;
    // Gives the decoder a valid pointer once the packed stream has no bytes left.
    static const Byte kNoInput = 0;
    size_t available = 0;
    const Byte* in = m_in->next(kStep, &available);
    SizeT inProcessed = available;
    ELzmaStatus status;
    SRes result = LzmaDec_DecodeToDic(&m_state, dicPos + static_cast<SizeT>(wanted), in ? in : &kNoInput,
                                      &inProcessed, finish, &status);
    m_in->advance(inProcessed);
    *count = m_state.dicPos - dicPos;
    m_total += *count;
    if (result != SZ_OK)
        return result;
    if (status == LZMA_STATUS_FINISHED_WITH_MARK) {
        // An end marker before the declared size, or with packed bytes still left, is damage.
        if (m_size != m_total || m_in->left() != 0)
            return SZ_ERROR_DATA;
        m_done = true;
        return SZ_OK;
    }
    // A stream without an end marker is complete only when both the output and the packed input
    // are used up exactly.
    if (m_size == m_total && m_in->left() == 0 && status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK) {
        m_done = true;
        return SZ_OK;
    }
    // Taking no input and producing no output means the decoder cannot go on, so the stream ended
    // early.
    if (inProcessed == 0 && *count == 0)
        return SZ_ERROR_DATA;
    return SZ_OK;
}
