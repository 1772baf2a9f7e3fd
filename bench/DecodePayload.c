/* Decodes every block of a 7z archive on one thread with the LZMA SDK's own reader
 * (linked with the SDK library the installer links) and prints what it
 * cost that thread: the decoding work any installer of that archive has to do,
 * however it spreads it over threads and whatever it does around it.
 *   DecodePayload.exe ARCHIVE   ->   "blocks B unpacked_bytes U cpu_s C wall_s W"
 * Exit code 0, or 1 with a message when the archive cannot be read or decoded.
 * Built by bench/run-extract-bench for each target it measures. */
#include <windows.h>

#include <stdio.h>

#include "7z.h"
#include "7zAlloc.h"
#include "7zCrc.h"
#include "7zFile.h"

static const ISzAlloc kAlloc = {SzAlloc, SzFree};
static const ISzAlloc kAllocTemp = {SzAllocTemp, SzFreeTemp};

static double threadCpuSeconds(void) {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    ULARGE_INTEGER k = {{kernel.dwLowDateTime, kernel.dwHighDateTime}};
    ULARGE_INTEGER u = {{user.dwLowDateTime, user.dwHighDateTime}};
    return (double)(k.QuadPart + u.QuadPart) / 1e7;
}

static double nowSeconds(void) {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return (double)counter.QuadPart / (double)frequency.QuadPart;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fwprintf(stderr, L"usage: DecodePayload ARCHIVE\n");
        return 1;
    }
    CFileInStream file;
    FileInStream_CreateVTable(&file);
    if (InFile_OpenW(&file.file, argv[1]) != 0) {
        fwprintf(stderr, L"DecodePayload: cannot open %ls\n", argv[1]);
        return 1;
    }
    CLookToRead2 look;
    LookToRead2_CreateVTable(&look, False);
    look.bufSize = (size_t)1 << 18;
    look.buf = (Byte*)ISzAlloc_Alloc(&kAlloc, look.bufSize);
    look.realStream = &file.vt;
    LookToRead2_INIT(&look);
    CrcGenerateTable();

    CSzArEx db;
    SzArEx_Init(&db);
    SRes result = look.buf ? SzArEx_Open(&db, &look.vt, &kAlloc, &kAllocTemp) : SZ_ERROR_MEM;
    const double cpuBefore = threadCpuSeconds();
    const double wallBefore = nowSeconds();
    UInt32 blockIndex = 0xFFFFFFFF;
    Byte* block = NULL;
    size_t blockSize = 0;
    UInt64 unpacked = 0;
    for (UInt32 i = 0; result == SZ_OK && i < db.NumFiles; ++i) {
        size_t offset = 0, size = 0;
        // Entries of one block come in order and the block stays decoded between
        // them, so each block is decoded once.
        result = SzArEx_Extract(&db, &look.vt, i, &blockIndex, &block, &blockSize, &offset, &size, &kAlloc,
                                &kAllocTemp);
        unpacked += size;
    }
    const double cpu = threadCpuSeconds() - cpuBefore;
    const double wall = nowSeconds() - wallBefore;
    if (result == SZ_OK)
        wprintf(L"blocks %u unpacked_bytes %llu cpu_s %.3f wall_s %.3f\n", db.db.NumFolders,
                (unsigned long long)unpacked, cpu, wall);
    else
        fwprintf(stderr, L"DecodePayload: %ls could not be decoded (SDK result %d)\n", argv[1], result);
    ISzAlloc_Free(&kAlloc, block);
    SzArEx_Free(&db, &kAlloc);
    ISzAlloc_Free(&kAlloc, look.buf);
    File_Close(&file.file);
    return result == SZ_OK ? 0 : 1;
}
