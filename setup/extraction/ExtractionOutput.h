#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Where the extraction loop hands the archive's entries, one by one. A file
// entry too large to be held whole comes in pieces by default gathered into one
// `output` call; a writer that can take pieces overrides the three piece calls.
class ExtractionOutput {
public:
    virtual ~ExtractionOutput() = default;
    // Whether to handle the entry at all.
    virtual bool accept(const wchar_t* name) = 0;
    // Writes one entry; a directory entry comes with no data. False ends the extraction.
    virtual bool output(const wchar_t* name, bool isDirectory, const unsigned char* data, size_t size) = 0;
    // Asked before each entry.
    virtual bool shouldContinue() = 0;
    // One step per handled entry: `index` is 0-based, `count` the number of entries.
    virtual void progress(int index, int count) = 0;

    // A file entry too large to be held whole comes in pieces instead, as soon as
    // they are decoded: beginEntry, writePart for each piece in order, endEntry.
    // `intact` tells whether the whole entry matched its CRC; an entry that did
    // not must leave no trace. False from beginEntry or writePart gives the entry
    // up at once (endEntry is not called) and, like false from endEntry, ends the
    // extraction. By default the pieces are gathered and the intact entry is
    // handed to output.
    virtual bool beginEntry(const wchar_t* name, unsigned long long size);
    virtual bool writePart(const unsigned char* data, size_t size);
    virtual bool endEntry(bool intact);

private:
    std::wstring m_gatheredName;
    std::vector<unsigned char> m_gathered;
};

// Lets the interactive worker stop an extraction after the current entry.
class IDecompressCancel {
public:
    virtual ~IDecompressCancel() = default;
    virtual bool isStopRequested() = 0;
};
