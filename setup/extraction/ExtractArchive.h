#pragma once

#include "setup/extraction/ExtractionOutput.h"

#include <cstddef>

class PayloadArchive;

// Walks an open payload and hands every entry to `output` as soon as its bytes
// are decoded and checked, each solid block decoded once; an entry larger than
// one piece goes over in pieces while it is decoded. `cancel` may be null. True
// when every entry was handled without a decoder, memory or write error.
bool extractArchive(const PayloadArchive& archive, ExtractionOutput& output, IDecompressCancel* cancel);

// The same for an archive in memory, opened here.
bool extractArchive(const void* archive, size_t archiveSize, ExtractionOutput& output,
                    IDecompressCancel* cancel);
