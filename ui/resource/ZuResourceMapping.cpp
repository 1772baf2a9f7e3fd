/*
 * Maps URLs to byte content. The base class keeps an in-memory table keyed by the URL's string
 * form. The file variant answers `contains` from the disk alone. Its `data` prefers a non-empty
 * table entry and otherwise reads the URL's path from disk. The base class reports no URL as
 * writable.
 */
#include "ui/resource/ZuResourceMapping.h"
#include "base/Handles.h"

#include <windows.h>

#include <vector>

ZU_DEFINE_CLASS(ZuResourceMapping, ZuRttiObject, ZU_TAG('R', 'M', 'N', 'G'))
ZU_DEFINE_CLASS(ZuResourceMappingDLL, ZuResourceMapping, ZU_TAG('R', 'M', 'L', 'L'))
ZU_DEFINE_CLASS(ZuResourceMappingFile, ZuResourceMapping, ZU_TAG('R', 'M', 'F', 'E'))

ZuResourceMapping::~ZuResourceMapping() = default;

bool ZuResourceMapping::contains(const ZuUrl& url) const {
    return m_entries.count(url.toString()) != 0;
}

ZuByteArray ZuResourceMapping::data(const ZuUrl& url) const {
    // An absent key and a key stored with empty bytes both give an empty array.
    auto it = m_entries.find(url.toString());
    return it == m_entries.end() ? ZuByteArray() : it->second;
}

bool ZuResourceMapping::add(const ZuUrl& url, const ZuByteArray& bytes) {
    // Replaces any earlier entry with the same string form, and always reports success.
    m_entries[url.toString()] = bytes;
    return true;
}

ZuByteArray& ZuResourceMapping::entry(const ZuUrl& url) {
    // `operator[]` inserts an empty entry when the URL is absent, so `contains` on the base class
    // is true afterwards.
    return m_entries[url.toString()];
}

bool ZuResourceMapping::isWritable(const ZuUrl&) const {
    return false;
}

bool ZuResourceMappingFile::contains(const ZuUrl& url) const {
    // Only the path is checked. Missing paths and directories count as absent, and the in-memory
    // table is never consulted.
    DWORD attributes = GetFileAttributesW(url.path().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ZuByteArray ZuResourceMappingFile::data(const ZuUrl& url) const {
    // A stored entry wins over the file. An entry stored empty falls through to the disk.
    ZuByteArray stored = ZuResourceMapping::data(url);
    if (!stored.isEmpty())
        return stored;
    quor::FileHandle file(CreateFileW(url.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return {};
    std::vector<uint8_t> bytes;
    LARGE_INTEGER size{};
    // Pictures and texts are small; anything beyond 256 MB is not one of them.
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 && size.QuadPart < (256 << 20)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        // A failed read leaves `read` at 0 and a short read trims the buffer to what arrived, so
        // the result holds no unread zeros. A zero-sized file, a failed size query or a size of
        // 256 << 20 (268435456) bytes or more skips the read and returns empty.
        if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            read = 0;
        bytes.resize(read);
    }
    return ZuByteArray::fromVector(std::move(bytes));
}
