#pragma once

#include <string>

// True when `relative` (the part of an archive entry name after its root, with
// "\" separators) names a place inside the directory it is appended to: not
// rooted, no drive or stream colon, no component made only of dots (Windows
// treats "..." and "..  " like ".."). Empty components are harmless.
bool isContainedEntryPath(const std::wstring& relative);

// True when every component of `relative` is a name the file system stores as it
// stands: no control character or one of <>:"/|?*, no trailing dot or blank
// (Windows would drop it and write another name), and no device name (CON,
// PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension), which would
// open the device instead of a file.
bool isStorableEntryPath(const std::wstring& relative);
