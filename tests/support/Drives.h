#pragma once

#include <windows.h>

#include <string>

// A drive letter ("Q:") that names no volume in the test prefix; empty when Q: to Y: are all taken.
inline std::wstring missingDrive() {
    DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter)
        if (!(drives & (1u << (letter - L'A'))))
            return std::wstring(1, letter) + L":";
    return L"";
}
