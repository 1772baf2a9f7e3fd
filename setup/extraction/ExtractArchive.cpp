#include "setup/extraction/ExtractArchive.h"

#include "base/LogFile.h"
#include "setup/extraction/BlockDecoder.h"
#include "setup/extraction/PayloadArchive.h"

#include <7zCrc.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The failure code of an entry that could not be written or of a stop request.
constexpr SRes kOutputFailed = SZ_ERROR_FAIL;

// Joins the parts of an entry that wraps around a ring: one piece, made when
// first needed, since most payloads never need it.
class Scratch {
public:
    Byte* get() {
        if (!m_bytes)
            m_bytes.reset(new (std::nothrow) Byte[BlockDecoder::kPiece]);
        return m_bytes.get();
    }

private:
    std::unique_ptr<Byte[]> m_bytes;
};

// Hands over file entry `index` of at most one piece whole, once its bytes are
// out and checked.
SRes putWholeEntry(const PayloadArchive& archive, BlockDecoder& decoder, UInt32 index,
                   const PayloadArchive::Span& span, const wchar_t* name, ExtractionOutput& output,
                   Scratch& scratch, bool* outputFailed) {
    const size_t length = static_cast<size_t>(span.size);
    const Byte* data = nullptr;
    size_t size = 0;
    UInt32 crc = CRC_INIT_VAL;
    for (size_t done = 0; done < length; done += size) {
        SRes result = decoder.read(span.block, span.offset + done, length - done, &data, &size);
        if (result != SZ_OK)
            return result;
        if (size == 0)
            return SZ_ERROR_FAIL;
        crc = CrcUpdate(crc, data, size);
        if (size == length)
            break;
        Byte* joined = scratch.get();
        if (!joined) {
            quor::logMessage(L"extractArchive, no memory for the entry buffer.");
            return SZ_ERROR_MEM;
        }
        memcpy(joined + done, data, size);
        data = joined;
    }
    if (!archive.entryCrcMatches(index, crc))
        return SZ_ERROR_CRC;
    *outputFailed = !output.output(name, false, data, length);
    return SZ_OK;
}

// Hands over a larger file entry piece by piece as its bytes come out; the
// outputer keeps it only when its CRC matched at the end.
SRes putEntryInPieces(const PayloadArchive& archive, BlockDecoder& decoder, UInt32 index,
                      const PayloadArchive::Span& span, const wchar_t* name, ExtractionOutput& output,
                      bool* outputFailed) {
    if (!output.beginEntry(name, span.size)) {
        *outputFailed = true;
        return SZ_OK;
    }
    UInt32 crc = CRC_INIT_VAL;
    size_t size = 0;
    for (UInt64 done = 0; done < span.size; done += size) {
        const Byte* data = nullptr;
        const UInt64 left = span.size - done;
        SRes result = decoder.read(
            span.block, span.offset + done,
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
    const bool intact = archive.entryCrcMatches(index, crc);
    const bool kept = output.endEntry(intact);
    if (!intact)
        return SZ_ERROR_CRC;
    *outputFailed = !kept;
    return SZ_OK;
}

// Hands file entry `index` to `output`: whole when it fits one piece, in pieces
// otherwise. A decoder or CRC error is returned (nothing unchecked is kept); a
// refusal of the outputer sets `outputFailed`.
SRes putFileEntry(const PayloadArchive& archive, BlockDecoder& decoder, UInt32 index, const wchar_t* name,
                  ExtractionOutput& output, Scratch& scratch, bool* outputFailed) {
    *outputFailed = false;
    const PayloadArchive::Span span = archive.span(index);
    if (span.block == PayloadArchive::kNoBlock) {
        *outputFailed = !output.output(name, false, nullptr, 0);
        return SZ_OK;
    }
    if (span.size <= BlockDecoder::kPiece)
        return putWholeEntry(archive, decoder, index, span, name, output, scratch, outputFailed);
    return putEntryInPieces(archive, decoder, index, span, name, output, outputFailed);
}

} // namespace

bool extractArchive(const PayloadArchive& archive, ExtractionOutput& output, IDecompressCancel* cancel) {
    // Blocks are decoded ahead on other threads while this one writes entries in order.
    BlockDecoder decoder(archive, decodingThreadCount());
    Scratch scratch;
    SRes result = SZ_OK;
    std::wstring name;
    const UInt32 count = archive.entryCount();
    for (UInt32 i = 0; i < count; ++i) {
        if (!output.shouldContinue())
            break;
        archive.entryName(i, &name);
        if (output.accept(name.c_str())) {
            bool outputFailed = false;
            if (archive.isDirectory(i)) {
                outputFailed = !output.output(name.c_str(), true, nullptr, 0);
            } else {
                result = putFileEntry(archive, decoder, i, name.c_str(), output, scratch, &outputFailed);
                if (result != SZ_OK) {
                    quor::logMessage(L"extractArchive, the entry cannot be decoded, file is %s, error is %d.",
                                     name.c_str(), static_cast<int>(result));
                    break;
                }
            }
            if (outputFailed) {
                result = kOutputFailed;
                break;
            }
            output.progress(static_cast<int>(i), static_cast<int>(count));
        }
        if (cancel && cancel->isStopRequested()) {
            result = kOutputFailed;
            break;
        }
    }
    return result == SZ_OK;
}

bool extractArchive(const void* bytes, size_t size, ExtractionOutput& output, IDecompressCancel* cancel) {
    PayloadArchive archive;
    if (archive.open(bytes, size, L"extractArchive") != SZ_OK)
        return false;
    return extractArchive(archive, output, cancel);
}
