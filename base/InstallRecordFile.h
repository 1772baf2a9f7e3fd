#pragma once

#include <string>
#include <vector>

// The names an installation wrote at the top level of its install directory,
// kept in its per-installation data directory: the uninstaller deletes those
// (and the product's own names) and keeps whatever else was put beside them.
namespace quor {

inline constexpr const wchar_t* kInstallRecordFile = L"InstalledNames.txt";

// True when `name` is one plain name inside a folder: not empty, not "." or
// "..", no separator, drive colon, wildcard or control character. Only such
// names are written or read, so a record can never lead outside the folder.
bool isPlainEntryName(const std::wstring& name);

// Reads the record in `dataDirectory` (ends with "\"). False when there is no
// record file (an installation made before names were recorded). Lines that are
// not plain names are logged and skipped.
bool readInstallRecord(const std::wstring& dataDirectory, std::vector<std::wstring>* names);

// Replaces the record in `dataDirectory` with `names` (plain names only), whole
// or not at all. False, logged, when it cannot be written.
bool writeInstallRecord(const std::wstring& dataDirectory, const std::vector<std::wstring>& names);

} // namespace quor
