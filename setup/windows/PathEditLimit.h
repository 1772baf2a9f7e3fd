#pragma once

#include <string>

// How much the install-directory edit takes, in width units: characters
// below U+0100 count 1, others 2. A longer path would be cut at the limit,
// and the installation would go where the user never chose.
inline constexpr int kPathEditWidthLimit = 120;

// True when `path` fits the edit whole.
bool fitsPathEdit(const std::wstring& path);
