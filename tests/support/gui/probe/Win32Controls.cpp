/*
 * Fills in accessibility properties that a standard Win32 child control's accessible object left
 * empty, reading them from the control through its window style and cross-process messages.
 * fillStandardControl picks a branch by window class, and labelText and windowText fetch text from
 * the control. fill stores each value only into an empty slot and records its name in
 * properties.filled, so values the object already gave are kept.
 */
#include "tests/support/gui/probe/Win32Controls.h"

#include <oleacc.h>

namespace quorgui {

// Cross-process messages wait at most this long: a hung program must not hang the probe.
static const UINT kMessageTimeoutMs = 1000;

static std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// With SMTO_ABORTIFHUNG the call fails at once for a hung target, and otherwise after
// kMessageTimeoutMs. Either way the caller gets false and must not use result.
static bool sendTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                               &result) != 0;
}

static std::optional<std::wstring> windowText(HWND window) {
    wchar_t text[4096] = {};
    DWORD_PTR length = 0;
    // WM_GETTEXT's result is the count of characters copied, and it becomes the string length. A
    // send that times out yields no text at all rather than an empty string.
    if (!sendTimeout(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), length))
        return std::nullopt;
    return std::wstring(text, length);
}

// The window's text without the mnemonic '&' (a doubled "&&" stands for one).
static std::optional<std::wstring> labelText(HWND window) {
    std::optional<std::wstring> text = windowText(window);
    if (!text || text->empty())
        return std::nullopt;
    std::wstring label;
    // For "Save && &Quit" the lone '&' before Q is dropped and the pair keeps one '&', giving
    // "Save & Quit".
    for (const wchar_t* p = text->c_str(); *p; ++p) {
        if (*p == L'&' && p[1] != L'&')
            continue;
        label += *p;
        if (*p == L'&')
            ++p;
    }
    return label;
}

static void fill(ElementProperties& properties, std::optional<std::wstring>& slot,
                 std::optional<std::wstring> value, const char* name) {
    // A slot the object already set is never overwritten, and a missing value leaves both the slot
    // and filled untouched.
    if (!slot && value) {
        slot = std::move(value);
        properties.filled.push_back(name);
    }
}

static void fillButton(HWND window, ElementProperties& properties) {
    // BS_TYPEMASK keeps only the button type bits, so other style flags do not change the role.
    LONG style = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    bool checkable =
        style == BS_CHECKBOX || style == BS_AUTOCHECKBOX || style == BS_3STATE || style == BS_AUTO3STATE;
    bool radio = style == BS_RADIOBUTTON || style == BS_AUTORADIOBUTTON;
    LONG role = checkable              ? ROLE_SYSTEM_CHECKBUTTON
                : radio                ? ROLE_SYSTEM_RADIOBUTTON
                : style == BS_GROUPBOX ? ROLE_SYSTEM_GROUPING
                                       : ROLE_SYSTEM_PUSHBUTTON;
    // The role is replaced only when it is missing or is the generic client role.
    if (!properties.role || *properties.role == ROLE_SYSTEM_CLIENT) {
        properties.role = role;
        properties.filled.push_back("role");
    }
    fill(properties, properties.name, labelText(window), "name");
    DWORD_PTR check = 0;
    // BM_GETCHECK is sent only to check boxes and radio buttons, and a timeout counts as
    // unchecked. An indeterminate three-state box also counts as unchecked here.
    bool checked =
        (checkable || radio) && sendTimeout(window, BM_GETCHECK, 0, 0, check) && check == BST_CHECKED;
    // The checked bit is only added to a state the object already gave; with no state nothing is
    // filled.
    if (checked && properties.state && !(*properties.state & STATE_SYSTEM_CHECKED)) {
        *properties.state |= STATE_SYSTEM_CHECKED;
        properties.filled.push_back("state");
    }
    // The action names what a press would do, so a checked box offers Uncheck. Every other type,
    // group boxes included, gets Press.
    const wchar_t* action = checkable ? (checked ? L"Uncheck" : L"Check") : radio ? L"Check" : L"Press";
    fill(properties, properties.defaultAction, std::wstring(action), "defaultAction");
}

void fillStandardControl(HWND window, ElementProperties& properties) {
    // A null window, child elements (childId not 0) and windows without WS_CHILD are left as they
    // are.
    if (!window || properties.childId != 0 || !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        return;
    std::wstring className = classOf(window);
    // Class names are compared without regard to case, so a control created as "BUTTON" matches.
    if (lstrcmpiW(className.c_str(), L"Button") == 0) {
        fillButton(window, properties);
    } else if (lstrcmpiW(className.c_str(), L"Static") == 0) {
        if (!properties.role || *properties.role == ROLE_SYSTEM_CLIENT) {
            properties.role = ROLE_SYSTEM_STATICTEXT;
            properties.filled.push_back("role");
        }
        fill(properties, properties.name, labelText(window), "name");
    } else if (lstrcmpiW(className.c_str(), L"Edit") == 0) {
        // Only a Static that is the sibling just before this one in z-order gives the edit its
        // name.
        HWND before = GetWindow(window, GW_HWNDPREV);
        if (before && lstrcmpiW(classOf(before).c_str(), L"Static") == 0)
            fill(properties, properties.name, labelText(before), "name");
        // Windows gives an edit control's text as its value, except a password's.
        if (!(GetWindowLongW(window, GWL_STYLE) & ES_PASSWORD))
            fill(properties, properties.value, windowText(window), "value");
    }
}

} // namespace quorgui
