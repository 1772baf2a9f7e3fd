#pragma once

#include <windows.h>

#include <string>

// A folder link for tests under Wine: CreateSymbolicLinkW makes none there, but
// a Unix symbolic link appears to Windows programs as a directory with
// FILE_ATTRIBUTE_REPARSE_POINT. Wine runs a Unix program started by
// CreateProcessW without a waitable handle, so the link is awaited instead.
inline std::string unixPathOf(const std::wstring& path) {
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return std::string();
    char* name = toUnix(path.c_str());
    if (!name)
        return std::string();
    std::string text = name;
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}

// Starts the Unix program `program` (a Windows path such as "Z:\bin\ln") with
// `commandLine`; it cannot be waited for, so callers wait for its effect.
inline bool startUnixProgram(const wchar_t* program, std::wstring commandLine) {
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    if (pi.hProcess)
        CloseHandle(pi.hProcess);
    if (pi.hThread)
        CloseHandle(pi.hThread);
    return true;
}

inline std::wstring widened(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Makes `link` (which must not exist) point at the folder `target`. False when
// this is not Wine or the link did not appear within five seconds.
inline bool makeFolderLink(const std::wstring& link, const std::wstring& target) {
    std::string from = unixPathOf(target), to = unixPathOf(link);
    if (from.empty() || to.empty())
        return false;
    while (to.size() > 1 && to.back() == '/')
        to.pop_back();
    if (!startUnixProgram(L"Z:\\bin\\ln", L"ln -sT \"" + widened(from) + L"\" \"" + widened(to) + L"\""))
        return false;
    std::wstring bare = link;
    while (bare.size() > 3 && bare.back() == L'\\')
        bare.pop_back();
    for (int i = 0; i < 250; ++i) {
        DWORD attributes = GetFileAttributesW(bare.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
        Sleep(20);
    }
    return false;
}

// Removes a link made by makeFolderLink (Wine cannot remove it itself), and
// only the link. True once it is gone.
inline bool removeFolderLink(const std::wstring& link) {
    std::string to = unixPathOf(link);
    while (to.size() > 1 && to.back() == '/')
        to.pop_back();
    if (to.empty())
        return false;
    if (!startUnixProgram(L"Z:\\bin\\rm", L"rm -f \"" + widened(to) + L"\""))
        return false;
    std::wstring bare = link;
    while (bare.size() > 3 && bare.back() == L'\\')
        bare.pop_back();
    for (int i = 0; i < 250; ++i) {
        if (GetFileAttributesW(bare.c_str()) == INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(20);
    }
    return false;
}

// A folder link that goes again, link only, when the test ends.
class FolderLink {
public:
    FolderLink(const std::wstring& link, const std::wstring& target)
        : m_link(link), m_made(makeFolderLink(link, target)) {}
    ~FolderLink() {
        DWORD attributes = GetFileAttributesW(m_link.c_str());
        if (m_made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            removeFolderLink(m_link);
    }
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;
    bool made() const { return m_made; }

private:
    std::wstring m_link;
    bool m_made;
};

// Drive `letter` of the Wine prefix, mapped to the folder `target` while the
// object lives: the prefix's "dosdevices" link for the letter, as a fixture
// maps a drive for the disk-full cases. The letter must be unused.
class DriveMapping {
public:
    DriveMapping(wchar_t letter, const std::wstring& target) : m_root{letter, L':', L'\\'} {
        wchar_t prefix[MAX_PATH] = {};
        DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
        std::string folder = unixPathOf(target);
        if (n == 0 || n >= MAX_PATH || folder.empty() ||
            GetFileAttributesW(m_root.c_str()) != INVALID_FILE_ATTRIBUTES)
            return;
        wchar_t lower = static_cast<wchar_t>(letter | 0x20);
        m_link = std::wstring(prefix) + L"/dosdevices/" + lower + L":";
        if (!startUnixProgram(L"Z:\\bin\\ln", L"ln -sfnT \"" + widened(folder) + L"\" \"" + m_link + L"\""))
            return;
        for (int i = 0; i < 250 && !m_made; ++i) {
            m_made = GetFileAttributesW(m_root.c_str()) != INVALID_FILE_ATTRIBUTES;
            if (!m_made)
                Sleep(20);
        }
    }
    ~DriveMapping() {
        if (m_link.empty())
            return;
        startUnixProgram(L"Z:\\bin\\rm", L"rm -f \"" + m_link + L"\"");
        for (int i = 0; i < 250 && GetFileAttributesW(m_root.c_str()) != INVALID_FILE_ATTRIBUTES; ++i)
            Sleep(20);
    }
    DriveMapping(const DriveMapping&) = delete;
    DriveMapping& operator=(const DriveMapping&) = delete;

    bool made() const { return m_made; }
    // "X:\".
    const std::wstring& root() const { return m_root; }

private:
    std::wstring m_root, m_link;
    bool m_made = false;
};
