#pragma once

#include "base/Handles.h"

#include <7zTypes.h>

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

class BlockBytes;
class PackedStream;

// The payload: a 7z archive held in memory (the installer's mapped resource),
// opened once. It offers the entries (names, sizes, where each lies in its
// solid block, CRCs) and the layout of every solid block, which is all that the
// check, the block decoder and the writer need to know of the archive format;
// no other code reads the archive's structures. A block's packed bytes can come
// from a file view mapped for that block alone (`readBlocksFromFile`), so that
// they count in the working set only while the block is decoded.
class PayloadArchive {
public:
    static constexpr UInt32 kNoBlock = 0xFFFFFFFF;

    // Where a file entry's bytes lie: `block` is kNoBlock for an entry without data.
    struct Span {
        UInt32 block;
        UInt64 offset; // from the block's first unpacked byte
        UInt64 size;
    };

    // One LZMA stream of a block: its coder properties (in the archive's
    // directory, which stays in memory) and its packed bytes (archive offsets).
    struct LzmaStream {
        const Byte* props;
        unsigned propsSize;
        UInt64 packedStart;
        UInt64 packedSize;
        UInt64 size; // unpacked
    };

    // The two layouts that can be decoded as a stream. A plain block is one LZMA
    // stream; a block of programs is the BCJ2 filter fed by three LZMA streams
    // (main, call, jump) and a range coder's stream stored as it is.
    struct Bcj2Layout {
        LzmaStream main, call, jump;
        UInt64 rcStart;
        UInt64 rcSize;
    };

    PayloadArchive();
    ~PayloadArchive();
    PayloadArchive(const PayloadArchive&) = delete;
    PayloadArchive& operator=(const PayloadArchive&) = delete;

    // Reads the archive's directory from `bytes`, which must outlive this object.
    // Logs the SDK's error under `caller` and returns it when the archive cannot be read.
    SRes open(const void* bytes, size_t size, const wchar_t* caller);
    bool isOpen() const { return m_open; }

    // Packed bytes are read from `file` (the archive's first byte at `offset`),
    // one view a block, instead of from memory. False, logged, when the file
    // cannot be mapped; the archive then stays in memory.
    bool readBlocksFromFile(const std::wstring& file, UInt64 offset);

    UInt32 entryCount() const;
    // The entry's name as the archive stores it.
    std::wstring entryName(UInt32 index) const;
    // The same into `name`, which keeps its storage from entry to entry.
    void entryName(UInt32 index, std::wstring* name) const;
    bool isDirectory(UInt32 index) const;
    UInt64 entrySize(UInt32 index) const;
    Span span(UInt32 index) const;
    // True when the entry carries no CRC or `crc` (a running CRC, not yet
    // finished) matches it.
    bool entryCrcMatches(UInt32 index, UInt32 crc) const;
    bool entryHasCrc(UInt32 index) const;

    UInt32 blockCount() const;
    UInt64 blockSize(UInt32 block) const;
    // The entries of `block` are entries first to last - 1.
    UInt32 firstEntryOfBlock(UInt32 block) const;
    UInt32 endEntryOfBlock(UInt32 block) const;
    // A solid block of many entries usually carries no CRC of its own, only its entries do.
    bool blockHasCrc(UInt32 block) const;
    bool blockCrcMatches(UInt32 block, UInt32 crc) const;
    // Where the block's packed streams lie, archive offsets: false when outside the archive.
    bool packedRange(UInt32 block, UInt64* start, UInt64* end) const;
    bool plainLzmaLayout(UInt32 block, LzmaStream* stream) const;
    bool bcj2Layout(UInt32 block, Bcj2Layout* layout) const;

    // The packed bytes of `block`, readable while `bytes` lives.
    bool mapBlock(UInt32 block, BlockBytes* bytes) const;
    // The packed bytes from archive offset `start` to `end`, the same way.
    bool mapRange(UInt64 start, UInt64 end, BlockBytes* bytes) const;
    // The packed stream of `size` bytes at archive offset `start`, read front to
    // back through a view that slides along it (`PackedStream`): false when it
    // lies outside the archive.
    bool openStream(UInt64 start, UInt64 size, PackedStream* stream) const;
    // Decodes `block` whole into `out` (the block's size) with the SDK's own
    // decoder, which knows every coder the archive may use. Safe on any thread.
    SRes decodeWhole(UInt32 block, const BlockBytes& bytes, Byte* out, size_t size) const;

private:
    friend class PackedStream;
    struct Database;

    // Maps `length` bytes of the installer's file from archive offset `start`: the
    // view to unmap, with `*first` at `start`, or null (the error left for the caller).
    void* mapView(UInt64 start, UInt64 length, const Byte** first) const;

    std::unique_ptr<Database> m_db;
    const Byte* m_bytes = nullptr;
    size_t m_size = 0;
    bool m_open = false;
    quor::KernelHandle m_mapping;
    UInt64 m_fileOffset = 0;
};

// The packed bytes of one block: a view of the installer's file mapped for the
// block and unmapped with this object, or the archive's memory itself.
class BlockBytes {
public:
    BlockBytes() = default;
    ~BlockBytes();
    BlockBytes(const BlockBytes&) = delete;
    BlockBytes& operator=(const BlockBytes&) = delete;

    // The byte at archive offset `offset`, inside the block's packed range.
    const Byte* at(UInt64 offset) const { return m_first + static_cast<size_t>(offset - m_start); }
    UInt64 start() const { return m_start; }
    UInt64 end() const { return m_end; }

private:
    friend class PayloadArchive;
    void release();

    quor::MappedView m_view;       // the mapped view, when there is one
    const Byte* m_first = nullptr; // the byte at m_start
    UInt64 m_start = 0;
    UInt64 m_end = 0;
};

// One packed stream read front to back. From the installer's file it is mapped a
// window at a time, each unmapped once read past, so that a block's packed bytes
// count in the working set only as far as the decoder has yet to read them; in
// memory it is the archive's own bytes.
class PackedStream {
public:
    static constexpr size_t kWindow = 256u << 10;

    PackedStream() = default;
    ~PackedStream();
    PackedStream(const PackedStream&) = delete;
    PackedStream& operator=(const PackedStream&) = delete;

    // The stream in memory, for a caller that holds its bytes already.
    void openInMemory(const Byte* bytes, UInt64 size);
    // The next bytes, at most `most` and never past the current window: `*size`
    // bytes at the result, none once the stream is read. A window that cannot be
    // mapped is logged and the rest read from the program's image.
    const Byte* next(size_t most, size_t* size);
    void advance(size_t count) { m_position += count; }
    UInt64 left() const { return m_size - m_position; }

private:
    friend class PayloadArchive;
    void unmap();

    const PayloadArchive* m_archive = nullptr; // null for a stream in memory
    const Byte* m_memory = nullptr;
    UInt64 m_start = 0; // archive offset of the first byte
    UInt64 m_size = 0;
    UInt64 m_position = 0;
    quor::MappedView m_view;
    UInt64 m_viewFirst = 0; // stream position of the view's first readable byte
    UInt64 m_viewEnd = 0;
    const Byte* m_viewBytes = nullptr; // the byte at m_viewFirst
};
