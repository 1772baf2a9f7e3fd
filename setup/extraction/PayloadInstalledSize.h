#pragma once

#include <cstddef>
#include <cstdint>

// The bytes that a payload archive puts into the install directory: the unpacked
// sizes of the files under its "InstallDir" root (letter case ignored). False when
// the archive cannot be read.
bool payloadInstalledBytes(const void* archive, size_t archiveSize, uint64_t* bytes);

// The same for the payload resource of the running program, in KiB rounded up, as
// the uninstall entry's "EstimatedSize" holds it. False when there is no readable
// payload or the size does not fit the value.
bool runningPayloadInstalledKiB(uint32_t* kib);
