/*
 * Computes how many bytes of files the embedded payload places under its install root, reading
 * only the 7z header. payloadInstalledBytes opens an archive held in memory and skips directories.
 * It keeps entries whose first path component matches kInstallRoot, ignoring case, and sums their
 * unpacked sizes. runningPayloadInstalledKiB finds the payload as resource 101 of type "ZIP" in
 * the running executable and rounds that sum up to KiB so it fits a 32-bit value.
 */
#include "setup/PayloadInstalledSize.h"

#include "base/LogFile.h"
#include "setup/CMemoryInStream.h"
#include "setup/SdkAllocator.h"

#include <7z.h>
#include <7zCrc.h>

#include <windows.h>

#include <vector>

namespace {

constexpr size_t kLookBufferSize = 1 << 14;
constexpr wchar_t kInstallRoot[] = L"InstallDir";

// True when the entry name's first component is the install directory's root.
bool underInstallRoot(const UInt16* name, size_t length) {
    // The array's terminating zero is not part of the root's length.
    const size_t rootLength = sizeof kInstallRoot / sizeof kInstallRoot[0] - 1;
    // A separator must follow the root: a bare "InstallDir" or "InstallDirX\a" is not under it.
    if (length <= rootLength || (name[rootLength] != L'/' && name[rootLength] != L'\\'))
        return false;
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(name), static_cast<int>(rootLength),
                                kInstallRoot, static_cast<int>(rootLength), TRUE) == CSTR_EQUAL;
}

} // namespace

bool payloadInstalledBytes(const void* archive, size_t archiveSize, uint64_t* bytes) {
    // Only the archive's header is read: no block is decoded.
    CMemoryInStream memory(archive, archiveSize);
    std::vector<Byte> lookBuffer(kLookBufferSize);
    CLookToRead2 lookStream;
    LookToRead2_CreateVTable(&lookStream, False);
    lookStream.buf = lookBuffer.data();
    lookStream.bufSize = kLookBufferSize;
    lookStream.realStream = &memory.vt;
    LookToRead2_INIT(&lookStream);
    CrcGenerateTable();
    CSzArEx db;
    SzArEx_Init(&db);
    SRes result = SzArEx_Open(&db, &lookStream.vt, &kSdkHeapAlloc, &kSdkHeapAlloc);
    if (result != SZ_OK) {
        quor::logMessage(L"payloadInstalledBytes, SzArEx_Open fail, error is %d.", static_cast<int>(result));
        SzArEx_Free(&db, &kSdkHeapAlloc);
        return false;
    }
    uint64_t total = 0;
    std::vector<UInt16> name;
    for (UInt32 i = 0; i < db.NumFiles; ++i) {
        if (SzArEx_IsDir(&db, i))
            continue;
        size_t length = SzArEx_GetFileNameUtf16(&db, i, nullptr);
        name.assign(length + 1, 0);
        SzArEx_GetFileNameUtf16(&db, i, name.data());
        // The reported length includes the terminator, so the name has length - 1 characters; a
        // length of 0 is passed as 0.
        if (underInstallRoot(name.data(), length ? length - 1 : 0))
            total += SzArEx_GetFileSize(&db, i);
    }
    SzArEx_Free(&db, &kSdkHeapAlloc);
    *bytes = total;
    return true;
}

bool runningPayloadInstalledKiB(uint32_t* kib) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(101), L"ZIP");
    HGLOBAL resource = info ? LoadResource(module, info) : nullptr;
    const void* data = resource ? LockResource(resource) : nullptr;
    if (!data) {
        quor::logMessage(L"runningPayloadInstalledKiB, the program carries no payload.");
        return false;
    }
    uint64_t bytes = 0;
    if (!payloadInstalledBytes(data, SizeofResource(module, info), &bytes))
        return false;
    // Rounds up: 1025 bytes give 2 KiB, and 0 bytes give 0.
    uint64_t rounded = (bytes + 1023) / 1024;
    if (rounded > 0xFFFFFFFFu) {
        quor::logMessage(L"runningPayloadInstalledKiB, %llu bytes do not fit the size value.", bytes);
        return false;
    }
    *kib = static_cast<uint32_t>(rounded);
    return true;
}
