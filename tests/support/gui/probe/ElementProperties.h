#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace quorgui {

// What the probe reports of one element; empty where the object gave nothing.
struct ElementProperties {
    LONG childId = 0;
    std::optional<std::wstring> name;
    std::optional<std::wstring> value;
    std::optional<std::wstring> defaultAction;
    std::optional<LONG> role;
    std::optional<std::wstring> customRole; // a role given as text instead of a number
    std::optional<LONG> state;
    std::optional<RECT> rect; // left, top, width, height
    LONG childCount = 0;
    std::vector<const char*> filled; // properties the probe supplied itself
};

} // namespace quorgui
