#pragma once

#include <7zTypes.h>

#include <windows.h>

#include <string>

// Where the payload resource of a module lies in the module's file, so that its
// blocks can be mapped one at a time instead of reading them through the image.
// False when it cannot be told (the bytes do not lie in one section stored in
// the file); the image's own mapping then serves.
bool payloadFileOffset(HMODULE module, const void* bytes, size_t size, std::wstring* file, UInt64* offset);
