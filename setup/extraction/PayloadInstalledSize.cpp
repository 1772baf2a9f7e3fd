/*
 * Sums the unpacked sizes of the payload archive's files under its InstallDir root, reading only
 * the archive's directory, and gives the same total for the running program's own payload resource
 * in rounded-up KiB. runningPayloadInstalledKiB locates resource 101 of type "ZIP", passes its
 * bytes to payloadInstalledBytes, then rounds the byte total and checks that it fits 32 bits.
 */
#include "setup/extraction/PayloadInstalledSize.h"

#include "base/LogFile.h"
#include "setup/extraction/PayloadArchive.h"

#include <windows.h>

#include <string>

namespace {

constexpr wchar_t kInstallRoot[] = L"InstallDir";

// True when the entry name's first component is the install directory's root.
bool underInstallRoot(const std::wstring& name) {
    // sizeof counts the terminating null, so one is taken off to get the root's character count.
    const size_t rootLength = sizeof kInstallRoot / sizeof kInstallRoot[0] - 1;
    // A separator must follow the root directly, so "InstallDir" alone or "InstallDirX/a" does not
    // count while "InstallDir/a" and "InstallDir\a" do.
    if (name.size() <= rootLength || (name[rootLength] != L'/' && name[rootLength] != L'\\'))
        return false;
    // Only the first rootLength characters are compared, and case is ignored, so "installdir/a"
    // counts too.
    return CompareStringOrdinal(name.c_str(), static_cast<int>(rootLength), kInstallRoot,
                                static_cast<int>(rootLength), TRUE) == CSTR_EQUAL;
}

} // namespace

bool payloadInstalledBytes(const void* archive, size_t archiveSize, uint64_t* bytes) {
    // Only the archive's directory is read: no block is decoded.
    PayloadArchive payload;
    if (payload.open(archive, archiveSize, L"payloadInstalledBytes") != SZ_OK)
        return false;
    uint64_t total = 0;
    std::wstring name;
    for (UInt32 i = 0; i < payload.entryCount(); ++i) {
        // Directory entries carry no file bytes and are skipped before their names are read.
        if (payload.isDirectory(i))
            continue;
        // The one name buffer is reused for every entry.
        payload.entryName(i, &name);
        if (underInstallRoot(name))
            total += payload.entrySize(i);
    }
    *bytes = total;
    return true;
}

bool runningPayloadInstalledKiB(uint32_t* kib) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(101), L"ZIP");
    HGLOBAL resource = info ? LoadResource(module, info) : nullptr;
    const void* data = resource ? LockResource(resource) : nullptr;
    // A failure anywhere in the find, load and lock chain leaves data null, so one message covers
    // all three.
    if (!data) {
        quor::logMessage(L"runningPayloadInstalledKiB, the program carries no payload.");
        return false;
    }
    uint64_t bytes = 0;
    if (!payloadInstalledBytes(data, SizeofResource(module, info), &bytes))
        return false;
    // Rounds up: 0 bytes give 0 KiB, 1 to 1024 bytes give 1, and 1025 give 2.
    uint64_t rounded = (bytes + 1023) / 1024;
    // Anything above 0xFFFFFFFF KiB fails instead of being cut to 32 bits.
    if (rounded > 0xFFFFFFFFu) {
        quor::logMessage(L"runningPayloadInstalledKiB, %llu bytes do not fit the size value.", bytes);
        return false;
    }
    *kib = static_cast<uint32_t>(rounded);
    return true;
}
