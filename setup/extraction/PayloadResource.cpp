/*
 * Turns a pointer into a loaded module's image into the module file's path and that data's byte
 * offset in the file, by finding the PE section whose stored bytes hold the whole range.
 */
#include "setup/extraction/PayloadResource.h"

#include "base/LogFile.h"

bool payloadFileOffset(HMODULE module, const void* bytes, size_t size, std::wstring* file, UInt64* offset) {
    const Byte* image = reinterpret_cast<const Byte*>(module);
    const Byte* at = static_cast<const Byte*>(bytes);
    if (!module || at < image)
        return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE)
        return false;
    // The range's address relative to the image base; the check above keeps it from being
    // negative.
    const UInt64 rva = static_cast<UInt64>(at - image);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        // Example: a section at virtual address 0x3000 whose raw data starts at file offset
        // 0x2400, with rva 0x3100, gives file offset 0x2500.
        const UInt64 start = section->VirtualAddress;
        // The whole range must lie inside the section's raw data, because bytes past SizeOfRawData
        // exist only in memory and have no place in the file.
        if (rva < start || rva + size > start + section->SizeOfRawData)
            continue;
        wchar_t path[MAX_PATH + 1] = {};
        const DWORD length = GetModuleFileNameW(module, path, MAX_PATH + 1);
        // A length of MAX_PATH + 1 means the path was cut short, so it is refused like a failed
        // call.
        if (length == 0 || length > MAX_PATH) {
            quor::logMessage(L"payloadFileOffset, the program's own path is unknown.");
            return false;
        }
        *file = path;
        *offset = section->PointerToRawData + (rva - start);
        return true;
    }
    return false;
}
