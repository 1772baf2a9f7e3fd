#include "product/ProductJournal.h"

#include "base/KnownFolders.h"
#include "base/Utf8.h"

#include <windows.h>

namespace quor::product {

std::wstring journalLine() {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    wchar_t directory[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, directory);
    return std::wstring(program) + L"\t" + GetCommandLineW() + L"\t" + directory + L"\r\n";
}

bool appendToJournal() {
    std::wstring folder = roamingAppDataFolder();
    if (folder.empty())
        return false;
    folder += L"\\belvane\\quor\\";
    createDirectoryTree(folder);
    std::string line = quor::toUtf8(journalLine());
    // Programs started together race for the file. One writer at a time: two
    // appenders sharing it may both write at the end they saw (Wine does not
    // make such appends atomic), and one line overwrites the other. The loser
    // of the race waits a little and tries again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        HANDLE file = CreateFileW((folder + kJournalFileName).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            Sleep(20);
            continue;
        }
        DWORD written = 0;
        BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(file);
        return ok && written == line.size();
    }
    return false;
}

} // namespace quor::product
