/*
 * Gathers a file entry that arrives in pieces into one buffer and passes it to output only when
 * the whole entry proved intact.
 */
#include "setup/extraction/ExtractionOutput.h"

bool ExtractionOutput::beginEntry(const wchar_t* name, unsigned long long size) {
    m_gatheredName = name;
    m_gathered.clear();
    // False when the size does not fit in size_t, since the gathered buffer could not hold it.
    return size == static_cast<size_t>(size);
}

bool ExtractionOutput::writePart(const unsigned char* data, size_t size) {
    m_gathered.insert(m_gathered.end(), data, data + size);
    return true;
}

bool ExtractionOutput::endEntry(bool intact) {
    std::vector<unsigned char> gathered;
    gathered.swap(m_gathered);
    // A damaged entry is dropped unwritten and the extraction goes on.
    if (!intact)
        return true;
    return output(m_gatheredName.c_str(), false, gathered.data(), gathered.size());
}
