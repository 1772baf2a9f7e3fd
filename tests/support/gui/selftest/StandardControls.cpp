// A plain Win32 window with standard controls for the GUI harness's own test: it
// prints one line per user action, so the test can count what reached it.
//   gui_standard_controls.exe         a captioned window "Harness Controls"
//   gui_standard_controls.exe popup   a captionless window "Harness Popup" whose top
//                                     strip (a label "Drag strip") moves it like a caption
//   gui_standard_controls.exe crash   ends in an access violation after its first line,
//                                     for the harness's report of a crashed program
//   clicked N            the push button's N-th click
//   checked 0|1          the check box's new state
//   edit TEXT            the edit control's text after a change
//   wheel DELTA          a mouse wheel turn (WM_MOUSEWHEEL's delta)
//   face R G B           the system's button face colour, once at start
#include <windows.h>
#include <windowsx.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

enum ControlId { kButton = 101, kCheckBox = 102, kEdit = 103 };

HWND g_checkBox = nullptr;
HWND g_edit = nullptr;
int g_clicks = 0;
// Read at run time, so the compiler cannot turn the bad write into a trap of its own.
volatile uintptr_t g_nowhere = 0x10;

// Straight to the standard output handle: a pipe when the harness runs us, never buffered.
void say(const std::string& line) {
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
              nullptr);
}

std::string editText() {
    wchar_t text[256] = {};
    GetWindowTextW(g_edit, text, 256);
    char utf8[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

void createControls(HWND window) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    CreateWindowW(L"BUTTON", L"Press me", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 20, 160, 40,
                  window, reinterpret_cast<HMENU>(kButton), instance, nullptr);
    g_checkBox =
        CreateWindowW(L"BUTTON", L"Check me", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 20, 80,
                      160, 24, window, reinterpret_cast<HMENU>(kCheckBox), instance, nullptr);
    // An edit control's accessible name is the text of the label before it.
    CreateWindowW(L"STATIC", L"Your name:", WS_CHILD | WS_VISIBLE, 20, 124, 80, 20, window, nullptr, instance,
                  nullptr);
    g_edit =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                        100, 120, 180, 26, window, reinterpret_cast<HMENU>(kEdit), instance, nullptr);
}

const int kStripHeight = 40;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (GetWindowLongW(window, GWL_STYLE) & WS_POPUP) {
            // A label lets hit tests through (HTTRANSPARENT) to the window's caption strip.
            CreateWindowW(L"STATIC", L"Drag strip", WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 300,
                          kStripHeight, window, nullptr, GetModuleHandleW(nullptr), nullptr);
            return 0;
        }
        createControls(window);
        return 0;
    case WM_NCHITTEST: {
        LRESULT hit = DefWindowProcW(window, message, wParam, lParam);
        POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &point);
        if (hit == HTCLIENT && (GetWindowLongW(window, GWL_STYLE) & WS_POPUP) && point.y < kStripHeight)
            return HTCAPTION;
        return hit;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kButton && HIWORD(wParam) == BN_CLICKED)
            say("clicked " + std::to_string(++g_clicks));
        else if (LOWORD(wParam) == kCheckBox && HIWORD(wParam) == BN_CLICKED)
            say(std::string("checked ") +
                (SendMessageW(g_checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0"));
        else if (LOWORD(wParam) == kEdit && HIWORD(wParam) == EN_CHANGE)
            say("edit " + editText());
        return 0;
    case WM_MOUSEWHEEL:
        say("wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    bool popup = lstrcmpW(commandLine, L"popup") == 0;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    say("face " + std::to_string(GetRValue(face)) + " " + std::to_string(GetGValue(face)) + " " +
        std::to_string(GetBValue(face)));
    if (lstrcmpW(commandLine, L"crash") == 0)
        *reinterpret_cast<volatile int*>(g_nowhere) = 1;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"QuorHarnessControls";
    RegisterClassW(&windowClass);
    HWND window = popup ? CreateWindowW(L"QuorHarnessControls", L"Harness Popup", WS_POPUP, 200, 300, 300,
                                        200, nullptr, nullptr, instance, nullptr)
                        : CreateWindowW(L"QuorHarnessControls", L"Harness Controls", WS_OVERLAPPEDWINDOW, 100,
                                        100, 320, 220, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
