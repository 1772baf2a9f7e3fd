// A layered window painted with UpdateLayeredWindow, as the toolkit paints its windows,
// whose accessible object (answered to WM_GETOBJECT) names its two halves:
//   clicked red|green     a click on a half
//   action red|green      accDoDefaultAction on a half
#include "base/SystemLibrary.h"
#include "tests/support/gui/selftest/HalvesAccessible.h"

#include <windows.h>
#include <windowsx.h>

#include <cstdint>
#include <string>

namespace {

// The window and the painted bitmap share this size, and UpdateLayeredWindow sizes the window from
// the bitmap's SIZE.
const int kWidth = 240;
const int kHeight = 120;

// mingw-w64's liboleacc.a gives IID_IAccessible as DLL data, unusable here.
const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Each line goes to the standard output handle with WriteFile, so no C runtime buffer holds it
// back.
void say(const std::string& line) {
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
              nullptr);
}

// Any id other than 1 reads as green.
const char* colourOf(LONG half) {
    return half == 1 ? "red" : "green";
}

// Opaque red on the left, opaque green on the right (premultiplied BGRA).
bool paint(HWND window) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    // A negative height makes the DIB top-down, so row y starts at pixel y * kWidth. At 32 bits
    // per pixel, each pixel is one uint32_t.
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // CreateDIBSection hands back the pixel memory in bits, and DeleteObject frees it together
    // with the bitmap.
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return false;
    }
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kWidth + x] = x < kWidth / 2 ? 0xFFFF0000u : 0xFF00FF00u;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    POINT source = {0, 0};
    SIZE size = {kWidth, kHeight};
    // A constant alpha of 255 with AC_SRC_ALPHA lets each pixel's own alpha decide the blend,
    // which is why the pixels are premultiplied.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // A null destination point keeps the window where CreateWindowExW placed it; only its size and
    // content are set.
    BOOL done = UpdateLayeredWindow(window, screen, nullptr, &size, memory, &source, 0, &blend, ULW_ALPHA);
    // The old bitmap is selected back before DeleteObject, because a bitmap still selected into a
    // DC cannot be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return done != FALSE;
}

using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

LRESULT answerObjectRequest(HWND window, WPARAM wParam, LPARAM lParam) {
    // Static, so oleacc.dll is loaded on the first request and kept for the rest of the process.
    static quor::SystemLibrary oleacc(L"oleacc.dll");
    auto lresultFromObject = oleacc.function<LresultFromObjectFn>("LresultFromObject");
    // Only the client object is supplied here. Other object ids, or a missing LresultFromObject,
    // go to the default handling.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT) || !lresultFromObject)
        return DefWindowProcW(window, WM_GETOBJECT, wParam, lParam);
    auto* object = new HalvesAccessible(window);
    LRESULT result = lresultFromObject(kIidAccessible, wParam, object);
    // Drops the reference the object was created with; the LRESULT handed back refers to the
    // object through LresultFromObject's own reference.
    object->Release();
    return result;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETOBJECT:
        return answerObjectRequest(window, wParam, lParam);
    case WM_LBUTTONUP: {
        // WM_LBUTTONUP carries client coordinates, the same space that halfAt tests against.
        LONG half = HalvesAccessible::halfAt(window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (half)
            say(std::string("clicked ") + colourOf(half));
        return 0;
    }
    case WM_APP:
        // wParam is the child id that accDoDefaultAction posted, 1 or 2.
        say(std::string("action ") + colourOf(static_cast<LONG>(wParam)));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    // COM is initialised on this thread, which answers WM_GETOBJECT with a COM object.
    CoInitialize(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"QuorHarnessLayered";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_LAYERED, L"QuorHarnessLayered", L"Harness Layered", WS_POPUP, 600,
                                  200, kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    // A layered window shows nothing until UpdateLayeredWindow gives it content, so painting comes
    // before ShowWindow. A failure ends the program with code 1.
    if (!window || !paint(window)) {
        say("layered window failed");
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    // The WM_QUIT from PostQuitMessage(0) makes the exit code 0.
    return static_cast<int>(message.wParam);
}
