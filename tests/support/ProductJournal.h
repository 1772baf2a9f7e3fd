#pragma once

#include "base/ProductPaths.h"
#include "base/Utf8.h"

#include "tests/support/Files.h"

#include <windows.h>

#include <string>
#include <vector>

// The silent installation starts the sample product's four tools of the
// version folder (registration, statistics, desktop shortcut, assistant);
// the last ones are not waited for.
inline constexpr size_t kToolsStarted = 4;

struct ProductRun {
    std::wstring program, commandLine, currentDir;
};

// The sample product's journal: program path, command line, working directory.
inline std::vector<ProductRun> productJournal(const std::wstring& dir) {
    std::vector<ProductRun> runs;
    std::wstring text = quor::fromUtf8(readFileBytes(quor::productDataDir() + L"product-journal.txt"));
    for (size_t at = 0, end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2) {
        std::wstring line = text.substr(at, end - at);
        size_t a = line.find(L'\t'), b = line.rfind(L'\t');
        // Tools of an earlier test may still be writing; only this directory's count.
        if (a != std::wstring::npos && b != a && line.compare(0, dir.size(), dir) == 0)
            runs.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return runs;
}

inline std::vector<ProductRun> waitForProductJournal(const std::wstring& dir, size_t count) {
    std::vector<ProductRun> runs = productJournal(dir);
    for (int i = 0; i < 300 && runs.size() < count; ++i) {
        Sleep(100);
        runs = productJournal(dir);
    }
    return runs;
}
