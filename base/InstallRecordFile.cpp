/*
 * Keeps the list of top-level names an installation created, in a UTF-8 file whose first line is a
 * fixed signature and whose later lines each hold one name, ended by CRLF. isPlainEntryName
 * filters both sides: writeInstallRecord drops failing names without a log line, and
 * readInstallRecord logs and skips them. Writing goes to a ".new" file that then replaces the
 * record in one move. Reading tells by its result whether a record file exists at all, apart from
 * which names it yielded.
 */
#include "base/InstallRecordFile.h"

#include "base/Utf8.h"

#include "base/Handles.h"
#include "base/LogFile.h"

#include <windows.h>

namespace quor {

namespace {

// A stray file of that name is not taken for a record.
constexpr char kSignature[] = "quor-install-record 1";
// The record holds a few names; anything larger is not one.
constexpr DWORD kMaxRecordBytes = 1 << 20;

} // namespace

// Rejects empty, "." and "..", every character below 0x20, DEL, and the separator, drive,
// wildcard, quote and pipe characters listed below.
bool isPlainEntryName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..")
        return false;
    for (wchar_t c : name)
        if (c < 0x20 || c == 0x7F || wcschr(L"\\/:*?\"<>|", c))
            return false;
    return true;
}

bool readInstallRecord(const std::wstring& dataDirectory, std::vector<std::wstring>* names) {
    names->clear();
    if (dataDirectory.empty())
        return false;
    // The file name is appended directly, so dataDirectory must already end with a separator.
    const std::wstring path = dataDirectory + kInstallRecordFile;
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return false;
        // It is there but cannot be read: the installation did record its names,
        // none of which can be trusted now.
        logMessage(L"readInstallRecord, %s cannot be read, last error is %d.", path.c_str(),
                   static_cast<int>(error));
        return true;
    }
    LARGE_INTEGER size = {};
    std::string bytes;
    // A file of unknown size or over the limit leaves bytes empty; no signature is then found, and
    // the result is still true, with no names.
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart <= kMaxRecordBytes) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (!bytes.empty() &&
            !ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr))
            got = 0;
        // A failed read counts as zero bytes; a short read keeps what arrived.
        bytes.resize(got);
    }
    size_t at = 0;
    bool sawSignature = false;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        // A final newline leaves at equal to the size, so no empty last line is parsed; an empty
        // line in the middle becomes an empty name and is skipped with a log line.
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!sawSignature) {
            // Only the very first line may be the signature; any other first line stops the parse,
            // so a file starting with a blank line yields no names.
            sawSignature = line == kSignature;
            if (!sawSignature)
                break;
            continue;
        }
        std::wstring name = fromUtf8(line);
        if (isPlainEntryName(name))
            names->push_back(name);
        else
            logMessage(L"readInstallRecord, %s holds a line that is no plain name; skipped.", path.c_str());
    }
    if (!sawSignature)
        logMessage(L"readInstallRecord, %s is no record of installed names; none is used.", path.c_str());
    return true;
}

bool writeInstallRecord(const std::wstring& dataDirectory, const std::vector<std::wstring>& names) {
    if (dataDirectory.empty())
        return false;
    std::string bytes = std::string(kSignature) + "\r\n";
    for (const std::wstring& name : names)
        if (isPlainEntryName(name))
            bytes += toUtf8(name) + "\r\n";
    const std::wstring path = dataDirectory + kInstallRecordFile;
    const std::wstring fresh = path + L".new";
    bool written = false;
    {
        // Opened with no sharing and closed at the end of this block, so the handle is gone before
        // MoveFileExW renames the file.
        FileHandle file(CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD done = 0;
        // A short write or a failed flush counts as failure, so a partly written file never
        // replaces the record.
        written = file.valid() &&
                  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                  done == bytes.size() && FlushFileBuffers(file.get());
    }
    // Replaced in one step: a run that ends meanwhile leaves the old record or the new one.
    if (written &&
        MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    logMessage(L"writeInstallRecord, %s cannot be written, last error is %d.", path.c_str(),
               static_cast<int>(GetLastError()));
    // The temporary file is removed whichever step failed; the old record, if there is one, is
    // left unchanged.
    DeleteFileW(fresh.c_str());
    return false;
}

} // namespace quor
