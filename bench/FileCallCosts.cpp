// What each system call that installing or removing one small file makes costs
// here: N files are written into folders of 100 and then removed, as the
// installer's writer and the uninstaller's cleaner do it, and every call is timed
// on its own. Prints one line per call: its count and microseconds per call.
//   FileCallCosts.exe FOLDER [N]
#include <windows.h>

#include <shlobj.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Set once in wmain and used only when the tick sums are turned into microseconds.
LARGE_INTEGER g_frequency;

// One row per distinct call label; ticks and count add up over every timed call with that label.
struct Cost {
    const wchar_t* name;
    long long ticks = 0;
    int count = 0;
};

std::vector<Cost> g_costs;

// Labels are matched by text, not by pointer, and a new label is appended, so rows print in order
// of first use. The returned reference is good only until the next new label is added.
Cost& cost(const wchar_t* name) {
    for (Cost& c : g_costs)
        if (wcscmp(c.name, name) == 0)
            return c;
    g_costs.push_back(Cost{name});
    return g_costs.back();
}

// Only the call lies between the two counter reads. The row lookup comes after them and is not
// counted, and the call's result is passed back for the caller to test.
template <typename F> auto timed(const wchar_t* name, F call) {
    LARGE_INTEGER begin, end;
    QueryPerformanceCounter(&begin);
    auto result = call();
    QueryPerformanceCounter(&end);
    Cost& c = cost(name);
    c.ticks += end.QuadPart - begin.QuadPart;
    ++c.count;
    return result;
}

// One record the way the process log writes it: format, local time, the
// cross-process lock around an append.
void logLine(HANDLE log, const wchar_t* format, ...) {
    wchar_t message[1024];
    va_list args;
    va_start(args, format);
    timed(L"log: format the message", [&] { return _vsnwprintf(message, 1023, format, args); });
    va_end(args);
    // _vsnwprintf leaves no terminator when it truncates, which is why only 1023 units were
    // offered and the last slot is set here.
    message[1023] = 0;
    SYSTEMTIME now;
    timed(L"log: GetLocalTime", [&] {
        GetLocalTime(&now);
        return 0;
    });
    wchar_t record[1100];
    int length = _snwprintf(record, 1100, L"[%4d-%.2d-%.2d %.2d:%.2d:%.2d] %s\r\n", now.wYear, now.wMonth,
                            now.wDay, now.wHour, now.wMinute, now.wSecond, message);
    OVERLAPPED guard = {};
    // The locked byte is at offset 2^62, far past any data the file holds, so the lock only orders
    // appenders and never covers log contents.
    guard.OffsetHigh = 0x40000000;
    timed(L"log: LockFileEx", [&] { return LockFileEx(log, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &guard); });
    DWORD written = 0;
    timed(L"log: WriteFile (append)", [&] {
        // length counts wchar_t units and WriteFile takes bytes, hence the factor of two.
        return WriteFile(log, record, static_cast<DWORD>(length * sizeof(wchar_t)), &written, nullptr);
    });
    timed(L"log: UnlockFileEx", [&] { return UnlockFileEx(log, 0, 1, 0, &guard); });
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fwprintf(stderr, L"usage: FileCallCosts FOLDER [N]\n");
        return 2;
    }
    std::wstring root = argv[1];
    if (root.back() != L'\\')
        root += L'\\';
    // A non-numeric N gives 0 from _wtoi, and then no file is written or removed.
    const int files = argc > 2 ? _wtoi(argv[2]) : 2000;
    QueryPerformanceFrequency(&g_frequency);
    CreateDirectoryW(root.c_str(), nullptr);
    // Opened with FILE_APPEND_DATA and without GENERIC_WRITE, so every write goes to the end;
    // OPEN_ALWAYS keeps an existing log.
    HANDLE log =
        CreateFileW((root + L"bench.log").c_str(), GENERIC_READ | FILE_APPEND_DATA,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A message-only window (parent HWND_MESSAGE) only gives PostMessageW a target.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    std::vector<unsigned char> bytes(1500, 0x5A);

    for (int i = 0; i < files; ++i) {
        wchar_t folder[64], name[96];
        // Files are grouped by i / 100: i = 250 gives tree\p002\r00250.txt.
        wsprintfW(folder, L"tree\\p%03d", i / 100);
        wsprintfW(name, L"%s\\r%05d.txt", folder, i);
        std::wstring parent = root + folder;
        std::wstring path = root + name;
        logLine(log, L"CDiskOutputer::output, file is %s", path.c_str());
        timed(L"GetFileAttributesW (missing file)", [&] { return GetFileAttributesW(path.c_str()); });
        DWORD attributes =
            timed(L"GetFileAttributesW (folder)", [&] { return GetFileAttributesW(parent.c_str()); });
        // Only the first file of each folder finds the folder missing, so 2000 files make 20 timed
        // SHCreateDirectoryExW calls.
        if (attributes == INVALID_FILE_ATTRIBUTES)
            timed(L"SHCreateDirectoryExW (new folder)",
                  [&] { return SHCreateDirectoryExW(nullptr, parent.c_str(), nullptr); });
        HANDLE file = timed(L"CreateFileW (CREATE_ALWAYS, new)", [&] {
            return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        });
        // A file that cannot be created ends the run with exit code 1, before any table is
        // printed.
        if (file == INVALID_HANDLE_VALUE)
            return 1;
        DWORD written = 0;
        timed(L"WriteFile (1,500 bytes)", [&] {
            return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        });
        timed(L"CloseHandle (written file)", [&] { return CloseHandle(file); });
        logLine(log, L"CDiskOutputer::_tryToDecompressItem, strFilePath=%s, nTryCount=%d, bResult=%d",
                path.c_str(), 0, 1);
        timed(L"PostMessageW (progress)", [&] { return PostMessageW(window, WM_USER + 104, i, files); });
        // Draining after every 64th post keeps at most 64 progress messages waiting in the queue.
        if (i % 64 == 63) {
            MSG message;
            while (PeekMessageW(&message, window, 0, 0, PM_REMOVE))
                ;
        }
    }
    // The same files again, over existing ones (a repair or an update).
    for (int i = 0; i < files; i += 10) {
        wchar_t name[96];
        wsprintfW(name, L"tree\\p%03d\\r%05d.txt", i / 100, i);
        std::wstring path = root + name;
        // CREATE_ALWAYS on an existing file truncates it, which is timed under its own label.
        HANDLE file = timed(L"CreateFileW (CREATE_ALWAYS, existing)", [&] {
            return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        });
        CloseHandle(file);
    }
    // Removal as the uninstaller's cleaner does it: enumerate, delete, log, remove folders.
    for (int folderIndex = 0; folderIndex * 100 < files; ++folderIndex) {
        wchar_t folder[64];
        wsprintfW(folder, L"tree\\p%03d", folderIndex);
        std::wstring directory = root + folder;
        WIN32_FIND_DATAW data;
        HANDLE find = timed(L"FindFirstFileW (per folder)",
                            [&] { return FindFirstFileW((directory + L"\\*.*").c_str(), &data); });
        if (find == INVALID_HANDLE_VALUE)
            continue;
        for (;;) {
            if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0) {
                std::wstring full = directory + L"\\" + data.cFileName;
                BOOL deleted = timed(L"DeleteFileW", [&] { return DeleteFileW(full.c_str()); });
                logLine(log, deleted ? L"delete file %s success" : L"delete file %s fail", full.c_str());
            }
            // A false result, including the normal end of the listing, leaves the loop.
            if (!timed(L"FindNextFileW", [&] { return FindNextFileW(find, &data); }))
                break;
        }
        FindClose(find);
        // The folder is empty only when every delete succeeded; otherwise RemoveDirectoryW fails
        // but is still timed.
        timed(L"RemoveDirectoryW", [&] { return RemoveDirectoryW(directory.c_str()); });
    }
    RemoveDirectoryW((root + L"tree").c_str());
    CloseHandle(log);
    DeleteFileW((root + L"bench.log").c_str());
    DestroyWindow(window);

    wprintf(L"%-40ls %8ls %10ls\n", L"call", L"count", L"us/call");
    for (const Cost& c : g_costs)
        wprintf(L"%-40ls %8d %10.1f\n", c.name, c.count,
                1e6 * static_cast<double>(c.ticks) / static_cast<double>(g_frequency.QuadPart) / c.count);
    return 0;
}
