#include "setup/ExtractArchive.h"

#include "setup/SdkAllocator.h"

#include "base/LogFile.h"
#include "setup/BlockDecoder.h"
#include "setup/CMemoryInStream.h"

#include <7z.h>
#include <7zCrc.h>

#include <windows.h>

#include <cstring>

namespace {

// The failure code of an entry that could not be written or of a stop request.
constexpr SRes kOutputFailed = SZ_ERROR_FAIL;

// A look buffer over the memory stream; the SDK's look-to-read needs one, and
// since the data is already in memory a small one is enough.
constexpr size_t kLookBufferSize = 1 << 14;

class ArchiveDatabase {
public:
    ArchiveDatabase() { SzArEx_Init(&db); }
    ~ArchiveDatabase() { SzArEx_Free(&db, &kSdkHeapAlloc); }
    ArchiveDatabase(const ArchiveDatabase&) = delete;
    ArchiveDatabase& operator=(const ArchiveDatabase&) = delete;
    CSzArEx db;
};

class HeapBlock {
public:
    HeapBlock() = default;
    ~HeapBlock() { ISzAlloc_Free(&kSdkHeapAlloc, data); }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    Byte* data = nullptr;
};

// The place of file entry `index` in its block; false for an entry without data.
struct EntrySpan {
    UInt32 folder;
    UInt64 offset;
    UInt64 length;
};

bool entrySpan(const CSzArEx& db, UInt32 index, EntrySpan* span) {
    span->folder = db.FileToFolder[index];
    if (span->folder == static_cast<UInt32>(-1))
        return false;
    const UInt64 start = db.UnpackPositions[index];
    span->offset = start - db.UnpackPositions[db.FolderToFile[span->folder]];
    span->length = db.UnpackPositions[index + 1] - start;
    return span->length != 0;
}

bool crcMatches(const CSzArEx& db, UInt32 index, UInt32 crc) {
    return !SzBitWithVals_Check(&db.CRCs, index) || CRC_GET_DIGEST(crc) == db.CRCs.Vals[index];
}

// Hands over file entry `index` of at most one piece whole, once its bytes are
// out and checked. `scratch` (one piece) joins an entry that wraps around a ring.
SRes putWholeEntry(const CSzArEx& db, BlockDecoder& decoder, UInt32 index, const EntrySpan& span,
                   const wchar_t* name, IDecompressOutput& output, Byte* scratch, bool* outputFailed) {
    const size_t length = static_cast<size_t>(span.length);
    const Byte* data = nullptr;
    size_t size = 0;
    UInt32 crc = CRC_INIT_VAL;
    for (size_t done = 0; done < length; done += size) {
        SRes result = decoder.read(span.folder, span.offset + done, length - done, &data, &size);
        if (result != SZ_OK)
            return result;
        if (size == 0)
            return SZ_ERROR_FAIL;
        crc = CrcUpdate(crc, data, size);
        if (size == length)
            break;
        memcpy(scratch + done, data, size);
        data = scratch;
    }
    if (!crcMatches(db, index, crc))
        return SZ_ERROR_CRC;
    *outputFailed = !output.output(name, false, data, length);
    return SZ_OK;
}

// Hands over a larger file entry piece by piece as its bytes come out; the
// outputer keeps it only when its CRC matched at the end.
SRes putEntryInPieces(const CSzArEx& db, BlockDecoder& decoder, UInt32 index, const EntrySpan& span,
                      const wchar_t* name, IDecompressOutput& output, bool* outputFailed) {
    if (!output.beginEntry(name, span.length)) {
        *outputFailed = true;
        return SZ_OK;
    }
    UInt32 crc = CRC_INIT_VAL;
    size_t size = 0;
    for (UInt64 done = 0; done < span.length; done += size) {
        const Byte* data = nullptr;
        const UInt64 left = span.length - done;
        SRes result = decoder.read(
            span.folder, span.offset + done,
            left < BlockDecoder::kPiece ? static_cast<size_t>(left) : BlockDecoder::kPiece, &data, &size);
        if (result == SZ_OK && size == 0)
            result = SZ_ERROR_FAIL;
        if (result != SZ_OK) {
            output.endEntry(false);
            return result;
        }
        crc = CrcUpdate(crc, data, size);
        if (!output.writePart(data, size)) {
            *outputFailed = true;
            return SZ_OK;
        }
    }
    const bool intact = crcMatches(db, index, crc);
    const bool kept = output.endEntry(intact);
    if (!intact)
        return SZ_ERROR_CRC;
    *outputFailed = !kept;
    return SZ_OK;
}

// Hands file entry `index` to `output`: whole when it fits one piece, in pieces
// otherwise. A decoder or CRC error is returned (nothing unchecked is kept); a
// refusal of the outputer sets `outputFailed`.
SRes putFileEntry(const CSzArEx& db, BlockDecoder& decoder, UInt32 index, const wchar_t* name,
                  IDecompressOutput& output, Byte* scratch, bool* outputFailed) {
    *outputFailed = false;
    EntrySpan span;
    if (!entrySpan(db, index, &span)) {
        *outputFailed = !output.output(name, false, nullptr, 0);
        return SZ_OK;
    }
    if (span.length <= BlockDecoder::kPiece)
        return putWholeEntry(db, decoder, index, span, name, output, scratch, outputFailed);
    return putEntryInPieces(db, decoder, index, span, name, output, outputFailed);
}

} // namespace

bool extractArchive(const void* archive, size_t archiveSize, IDecompressOutput& output,
                    IDecompressCancel* cancel) {
    CMemoryInStream memory(archive, archiveSize);
    HeapBlock lookBuffer;
    lookBuffer.data = static_cast<Byte*>(ISzAlloc_Alloc(&kSdkHeapAlloc, kLookBufferSize));
    if (!lookBuffer.data) {
        quor::logMessage(L"extractArchive, no memory for the look buffer.");
        return false;
    }
    CLookToRead2 lookStream;
    LookToRead2_CreateVTable(&lookStream, False);
    lookStream.buf = lookBuffer.data;
    lookStream.bufSize = kLookBufferSize;
    lookStream.realStream = &memory.vt;
    LookToRead2_INIT(&lookStream);

    CrcGenerateTable();
    ArchiveDatabase archiveDb;
    CSzArEx& db = archiveDb.db;

    SRes result = SzArEx_Open(&db, &lookStream.vt, &kSdkHeapAlloc, &kSdkHeapAlloc);
    if (result != SZ_OK) {
        quor::logMessage(L"extractArchive, SzArEx_Open fail, error is %d.", static_cast<int>(result));
        return false;
    }

    // Blocks are decoded ahead on other threads while this one writes entries in order.
    BlockDecoder decoder(db, archive, archiveSize, decodingThreadCount());
    HeapBlock scratch;
    scratch.data = static_cast<Byte*>(ISzAlloc_Alloc(&kSdkHeapAlloc, BlockDecoder::kPiece));
    if (!scratch.data) {
        quor::logMessage(L"extractArchive, no memory for the entry buffer.");
        return false;
    }
    HeapBlock names;
    size_t namesCapacity = 0;
    const int count = static_cast<int>(db.NumFiles);
    for (UInt32 i = 0; i < db.NumFiles; ++i) {
        if (!output.shouldContinue())
            break;
        size_t length = SzArEx_GetFileNameUtf16(&db, i, nullptr);
        if (length > namesCapacity) {
            ISzAlloc_Free(&kSdkHeapAlloc, names.data);
            names.data = static_cast<Byte*>(ISzAlloc_Alloc(&kSdkHeapAlloc, length * sizeof(UInt16)));
            namesCapacity = names.data ? length : 0;
            if (!names.data) {
                result = SZ_ERROR_MEM;
                break;
            }
        }
        UInt16* name = reinterpret_cast<UInt16*>(names.data);
        SzArEx_GetFileNameUtf16(&db, i, name);
        const wchar_t* wideName = reinterpret_cast<const wchar_t*>(name);

        if (output.accept(wideName)) {
            bool outputFailed = false;
            if (SzArEx_IsDir(&db, i)) {
                outputFailed = !output.output(wideName, true, nullptr, 0);
            } else {
                result = putFileEntry(db, decoder, i, wideName, output, scratch.data, &outputFailed);
                if (result != SZ_OK) {
                    quor::logMessage(L"extractArchive, SzArEx_Extract fail, file is %s, error is %d.",
                                     wideName, static_cast<int>(result));
                    break;
                }
            }
            if (outputFailed) {
                result = kOutputFailed;
                break;
            }
            output.progress(static_cast<int>(i), count);
        }
        if (cancel && cancel->isStopRequested()) {
            result = kOutputFailed;
            break;
        }
    }
    return result == SZ_OK;
}
