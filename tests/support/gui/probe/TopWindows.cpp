/*
 * Lists the top-level windows through EnumWindows into a vector, keeps those a selector string
 * picks out, and writes one window's details as fields of a JSON line. The collect callback
 * records handle, process id, visibility, title and class once, at enumeration time.
 * describeTopWindow instead reads the rectangle and the X window id live, when it is called.
 */
#include "tests/support/gui/probe/TopWindows.h"

#include "tests/support/gui/probe/JsonLine.h"

#include <cwchar>

namespace quorgui {

static std::wstring windowText(HWND window) {
    wchar_t text[512] = {};
    // Titles longer than 511 characters are cut short; the buffer stays null-terminated either
    // way.
    GetWindowTextW(window, text, 512);
    return text;
}

static std::wstring windowClass(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Returning TRUE keeps EnumWindows going over every top-level window; the LPARAM is the caller's
// vector.
static BOOL CALLBACK collect(HWND window, LPARAM context) {
    TopWindow top{window, 0, IsWindowVisible(window) != FALSE, windowText(window), windowClass(window)};
    GetWindowThreadProcessId(window, &top.processId);
    reinterpret_cast<std::vector<TopWindow>*>(context)->push_back(top);
    return TRUE;
}

static bool matches(const TopWindow& window, const std::wstring& selector) {
    auto valueOf = [&](const wchar_t* prefix) -> const wchar_t* {
        size_t n = std::wcslen(prefix);
        return selector.compare(0, n, prefix) == 0 ? selector.c_str() + n : nullptr;
    };
    // Only "all" filters on visibility, and the other selectors match hidden windows too. An
    // unknown selector matches nothing, so the result is empty.
    if (selector == L"all")
        return window.visible;
    // Base 0 takes decimal, 0x hex or leading-0 octal, so hwnd=0x1A2 and hwnd=418 select the same
    // window. Text that is not a number parses as 0.
    if (const wchar_t* v = valueOf(L"hwnd="))
        return reinterpret_cast<ULONG_PTR>(window.handle) == std::wcstoull(v, nullptr, 0);
    if (const wchar_t* v = valueOf(L"pid="))
        return window.processId == std::wcstoul(v, nullptr, 0);
    if (const wchar_t* v = valueOf(L"title="))
        return window.title == v;
    if (const wchar_t* v = valueOf(L"class="))
        return window.className == v;
    return false;
}

std::vector<TopWindow> selectTopWindows(const std::wstring& selector) {
    std::vector<TopWindow> all, chosen;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&all));
    for (const TopWindow& window : all) {
        if (matches(window, selector))
            chosen.push_back(window);
    }
    return chosen;
}

void describeTopWindow(const TopWindow& window, JsonLine& line) {
    // The rectangle is reported as x, y, width, height, so left 100 and right 420 give a width of
    // 320. An absent property gives xid 0.
    RECT r = {};
    GetWindowRect(window.handle, &r);
    // Wine's X11 driver keeps the X window of every top-level window in this property.
    HANDLE xid = GetPropW(window.handle, L"__wine_x11_whole_window");
    line.field("hwnd", static_cast<long long>(reinterpret_cast<ULONG_PTR>(window.handle)))
        .field("pid", static_cast<long long>(window.processId))
        .field("title", window.title)
        .field("class", window.className)
        .flag("visible", window.visible)
        .numbers("rect", {r.left, r.top, r.right - r.left, r.bottom - r.top})
        .field("xid", static_cast<long long>(reinterpret_cast<ULONG_PTR>(xid)));
}

} // namespace quorgui
