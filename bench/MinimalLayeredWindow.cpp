// The start-up yardstick: the least a Win32 program does to put one layered
// window on screen (a popup of the installer check window's size, filled by
// UpdateLayeredWindow from a 32-bit DIB), then it waits for its end.
#include <windows.h>

#include <cstdint>

namespace {

constexpr int kWidth = 372;
constexpr int kHeight = 232;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool showFrame(HWND window) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool shown = false;
    if (bitmap && bits) {
        auto* pixels = static_cast<uint32_t*>(bits);
        // Opaque white with a blue title strip, premultiplied as the layered window expects.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[y * kWidth + x] = y < 36 ? 0xFF2B7CE9u : 0xFFFFFFFFu;
        HGDIOBJ old = SelectObject(memory, bitmap);
        POINT origin = {(GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                        (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2};
        SIZE size = {kWidth, kHeight};
        POINT source = {0, 0};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        shown = UpdateLayeredWindow(window, screen, &origin, &size, memory, &source, 0, &blend, ULW_ALPHA) !=
                FALSE;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shown;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"MinimalLayeredWindow";
    if (!RegisterClassW(&windowClass))
        return 1;
    HWND window = CreateWindowExW(WS_EX_LAYERED, windowClass.lpszClassName, L"Minimal", WS_POPUP, 0, 0,
                                  kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    if (!window || !showFrame(window))
        return 1;
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
