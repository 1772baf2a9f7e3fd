#pragma once

#include "setup/IDecompressOutput.h"

#include <cstddef>

// Walks a 7z archive held in memory and hands every entry to `output` as soon as
// its bytes are decoded and checked, each solid block decoded once; an entry
// larger than one piece goes over in pieces while it is decoded. `cancel` may be
// null. True when every entry was handled without an archive, decoder, memory or
// write error.
bool extractArchive(const void* archive, size_t archiveSize, IDecompressOutput& output,
                    IDecompressCancel* cancel);
