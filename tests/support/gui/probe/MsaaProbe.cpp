// msaa_probe: reads the accessible objects of other processes' windows through
// oleacc, as a screen reader would, for the GUI test harness (tests/support/gui).
//   msaa_probe.exe COMMAND [ARGS...]   one command, then exit
//   msaa_probe.exe --serve             commands from standard input, one a line,
//                                      arguments separated by tabs (UTF-8)
// Commands:
//   windows [SELECTOR]          one "window" line per top-level window
//   tree SELECTOR               every window's element tree, pre-order
//   get HWND PATH               one element ("-" is the window's client object,
//   do HWND PATH                "0.2" its first child's third child); do runs
//   setvalue HWND PATH TEXT     accDoDefaultAction, setvalue put_accValue
//   cursor                      the mouse cursor now: position, shown, handle (a
//                               handle of the showing process; under Wine no other
//                               process can name or read it, so compare handles)
// SELECTOR: all (visible windows) | hwnd=N | pid=N | title=TEXT | class=TEXT.
// Every answer is JSON, one object a line, closed by {"kind":"end","ok":...}.
#include "tests/support/gui/probe/AccessibleTree.h"
#include "tests/support/gui/probe/JsonLine.h"
#include "tests/support/gui/probe/TopWindows.h"

#include <cwchar>
#include <string>
#include <vector>

using namespace quorgui;

namespace {

// Trees larger than this are cut: a window that grows without end must not stall a test.
const int kMaxElements = 4000;

std::vector<std::wstring> splitTabs(const std::wstring& line) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (true) {
        size_t tab = line.find(L'\t', start);
        parts.push_back(line.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
        if (tab == std::wstring::npos)
            return parts;
        start = tab + 1;
    }
}

bool parsePath(const std::wstring& text, std::vector<long long>& path) {
    path.clear();
    if (text == L"-" || text.empty())
        return true;
    const wchar_t* p = text.c_str();
    while (*p) {
        wchar_t* end = nullptr;
        long long index = std::wcstoll(p, &end, 10);
        if (end == p || index < 0)
            return false;
        path.push_back(index);
        p = *end == L'.' ? end + 1 : end;
        if (*end && *end != L'.')
            return false;
    }
    return true;
}

void finish(bool ok, const char* error = nullptr) {
    JsonLine line;
    line.field("kind", "end").flag("ok", ok);
    if (error)
        line.field("error", error);
    line.write();
}

class Probe {
public:
    explicit Probe(const Oleacc& oleacc) : m_tree(oleacc) {}

    // False when the command asks the probe to end.
    bool run(const std::vector<std::wstring>& args) {
        const std::wstring& command = args[0];
        if (command == L"quit")
            return false;
        if (command == L"windows")
            listWindows(args.size() > 1 ? args[1] : L"all");
        else if (command == L"tree" && args.size() == 2)
            walkWindows(args[1]);
        else if ((command == L"get" || command == L"do") && args.size() == 3)
            onElement(command, args[1], args[2], nullptr);
        else if (command == L"setvalue" && args.size() == 4)
            onElement(command, args[1], args[2], &args[3]);
        else if (command == L"cursor" && args.size() == 1)
            describeCursor();
        else
            finish(false, "unknown command or wrong argument count");
        return true;
    }

private:
    void listWindows(const std::wstring& selector) {
        for (const TopWindow& window : selectTopWindows(selector)) {
            JsonLine line;
            line.field("kind", "window");
            describeTopWindow(window, line);
            line.write();
        }
        finish(true);
    }

    void walkWindows(const std::wstring& selector) {
        for (const TopWindow& window : selectTopWindows(selector)) {
            JsonLine line;
            line.field("kind", "window");
            describeTopWindow(window, line);
            line.write();
            AccessibleElement root;
            std::vector<long long> path;
            if (m_tree.resolve(window.handle, path, root))
                m_tree.walk(window.handle, root, path, kMaxElements);
        }
        finish(true);
    }

    void describeCursor() {
        CURSORINFO info = {};
        info.cbSize = sizeof info;
        if (!GetCursorInfo(&info))
            return finish(false, "GetCursorInfo failed");
        JsonLine line;
        line.field("kind", "cursor")
            .numbers("position", {info.ptScreenPos.x, info.ptScreenPos.y})
            .flag("shown", (info.flags & CURSOR_SHOWING) != 0);
        line.field("handle", static_cast<long long>(reinterpret_cast<ULONG_PTR>(info.hCursor)));
        line.write();
        finish(true);
    }

    void onElement(const std::wstring& command, const std::wstring& hwndText, const std::wstring& pathText,
                   const std::wstring* value) {
        HWND window =
            reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::wcstoull(hwndText.c_str(), nullptr, 0)));
        std::vector<long long> path;
        AccessibleElement element;
        if (!parsePath(pathText, path))
            return finish(false, "bad path");
        if (!IsWindow(window) || !m_tree.resolve(window, path, element))
            return finish(false, "no such element");
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = element.child;
        if (command == L"get") {
            m_tree.describe(window, element, path);
            return finish(true);
        }
        HRESULT hr = E_FAIL;
        if (command == L"do") {
            hr = element.object->accDoDefaultAction(self);
        } else {
            BSTR text = SysAllocStringLen(value->data(), static_cast<UINT>(value->size()));
            hr = element.object->put_accValue(self, text);
            SysFreeString(text);
        }
        finish(SUCCEEDED(hr), SUCCEEDED(hr) ? nullptr : "the element refused");
    }

    AccessibleTree m_tree;
};

// One line of standard input without its line end; false at the end of input.
bool readLine(std::string& line) {
    line.clear();
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char c;
    DWORD got = 0;
    while (ReadFile(in, &c, 1, &got, nullptr) && got == 1) {
        if (c == '\n')
            return true;
        if (c != '\r')
            line += c;
    }
    return !line.empty();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        finish(false, "usage: msaa_probe.exe COMMAND [ARGS...] | --serve");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Oleacc oleacc;
    if (!oleacc.loaded()) {
        finish(false, "oleacc.dll or its functions are missing");
        return 1;
    }
    Probe probe(oleacc);
    if (std::wstring(argv[1]) != L"--serve") {
        probe.run(std::vector<std::wstring>(argv + 1, argv + argc));
        CoUninitialize();
        return 0;
    }
    std::string line;
    while (readLine(line)) {
        if (line.empty())
            continue;
        if (!probe.run(splitTabs(fromUtf8(line))))
            break;
    }
    CoUninitialize();
    return 0;
}
