// Sets or reads the Windows clipboard for the GUI tests, the way another
// program would. Text travels as hexadecimal UTF-16 code units, so that any
// script passes the command line unchanged:
//   clipboard_tool set HEX   puts the text on the clipboard as CF_UNICODETEXT
//   clipboard_tool get       prints "text HEX", or "empty" without text
// Exit code 0 on success, 1 when the clipboard cannot be used.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void say(const std::string& line) {
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

bool decodeHex(const wchar_t* hex, std::wstring* out) {
    std::wstring digits(hex);
    if (digits.size() % 4 != 0)
        return false;
    for (size_t i = 0; i < digits.size(); i += 4) {
        wchar_t* end = nullptr;
        std::wstring unit = digits.substr(i, 4);
        unsigned long value = wcstoul(unit.c_str(), &end, 16);
        if (!end || *end)
            return false;
        out->push_back(wchar_t(value));
    }
    return true;
}

// Another program may hold the clipboard for a moment.
bool openClipboard() {
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(20);
    }
    say("cannot open the clipboard");
    return false;
}

int setText(const std::wstring& text) {
    if (!openClipboard())
        return 1;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    bool ok = false;
    if (void* data = memory ? GlobalLock(memory) : nullptr) {
        memcpy(data, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    if (!ok && memory)
        GlobalFree(memory);
    CloseClipboard();
    say(ok ? "set" : "cannot set the clipboard");
    return ok ? 0 : 1;
}

int getText() {
    if (!openClipboard())
        return 1;
    std::string hex;
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            found = true;
            char unit[8];
            for (const wchar_t* p = text; *p; ++p) {
                std::snprintf(unit, sizeof unit, "%04X", unsigned(*p));
                hex += unit;
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    say(found ? "text " + hex : "empty");
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"get")
        return getText();
    std::wstring text;
    if (command == L"set" && argc > 2 && decodeHex(argv[2], &text))
        return setText(text);
    say("usage: clipboard_tool set HEX | get");
    return 2;
}
