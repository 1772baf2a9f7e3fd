#pragma once

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <string>

namespace quor {

// A plain-text diagnostic log: UTF-16LE with a byte-order mark, one time-stamped
// record per call, written with a single write call so that threads can share
// the handle. The file is opened for appending, so the records of two processes
// logging at once (a second installer, the uninstaller) all stay. It is opened
// lazily by the first record of any thread and the open is retried while it
// fails; logging never fails a caller.
class LogFile {
public:
    static constexpr DWORD kSizeCap = 1048576;    // larger files are restarted at open
    static constexpr int kMessageCapacity = 2048; // wide characters, terminator included

    explicit LogFile(std::wstring directory, const wchar_t* fileName = L"setupV2.log");
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Only takes effect before the file is opened.
    void setFileName(const wchar_t* name);
    void write(const wchar_t* format, ...);
    void writeV(const wchar_t* format, va_list args);

    const std::wstring& path() const { return m_path; }
    const std::wstring& directory() const { return m_directory; }

    // While held, the records of the holding thread are gathered and written
    // together, each batch under one lock of the file: a run that logs
    // thousands of records in a row (an entry each) pays for a handful of
    // writes. Gathered records reach the file with the first record of the
    // holder written kBatchDelayMs or more after them, once kBatchBytes are
    // gathered, with any other thread's record (which goes straight after
    // them, so the file keeps the order of the calls), or when the hold ends.
    void holdRecords();
    void releaseRecords();
    static constexpr size_t kBatchBytes = 32768;
    static constexpr DWORD kBatchDelayMs = 100;

private:
    bool ensureOpen();
    bool open();
    // With m_writeLock held: one write of `bytes` at the file's end.
    void append(const void* bytes, DWORD size);
    void flushHeldRecords();

    HANDLE m_file = INVALID_HANDLE_VALUE; // written once, before m_opened is set
    std::atomic<bool> m_opened{false};
    SRWLOCK m_openLock = SRWLOCK_INIT;  // the open and the file name
    SRWLOCK m_writeLock = SRWLOCK_INIT; // one record at a time
    std::wstring m_path;
    std::wstring m_directory;
    int m_holds = 0;       // under m_writeLock
    DWORD m_holder = 0;    // the thread whose records are gathered
    std::wstring m_held;   // gathered records, under m_writeLock
    DWORD m_heldSince = 0; // tick of the first gathered record
};

// Holds this thread's records of the process log for a scope (see LogFile::holdRecords).
class LogBatch {
public:
    LogBatch();
    ~LogBatch();
    LogBatch(const LogBatch&) = delete;
    LogBatch& operator=(const LogBatch&) = delete;
};

// The process-wide log, created during static initialisation in the roaming
// application-data folder + "\belvane\quor\setup\".
LogFile& processLog();

void setLogFileName(const wchar_t* name);
void logMessage(const wchar_t* format, ...);

} // namespace quor
