#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quorgui {

class JsonLine;

// A top-level window as another process sees it.
struct TopWindow {
    HWND handle;
    DWORD processId;
    bool visible;
    std::wstring title;
    std::wstring className;
};

// Top-level windows chosen by `selector`: "all" (the visible ones), "hwnd=N",
// "pid=N" (Windows process id), "title=TEXT" or "class=TEXT" (exact, any visibility).
std::vector<TopWindow> selectTopWindows(const std::wstring& selector);

// Handle, process, title, class, visibility, screen rectangle and, under Wine,
// the X window that shows it ("xid", 0 elsewhere).
void describeTopWindow(const TopWindow& window, JsonLine& line);

} // namespace quorgui
