/*
 * Implements the layered test window's IAccessible. Child 0 is the client area, and children 1 and
 * 2 are its left and right halves, answered as simple elements with no objects of their own. idOf
 * checks the child VARIANT first in every method that takes one, so an out-of-range id gives
 * E_INVALIDARG. Names and roles come from the id, and locations also use the live client rectangle
 * of m_window. The default action on a half posts WM_APP with the half's id to the window rather
 * than acting itself.
 */
#include "tests/support/gui/selftest/HalvesAccessible.h"

#include <cstdio>

// mingw-w64's liboleacc.a gives IID_IAccessible as DLL data, unusable here.
static const IID kIidAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// A null value yields a null BSTR and S_FALSE, the IAccessible way of saying a property is absent.
// The caller frees any BSTR returned.
static HRESULT text(BSTR* out, const wchar_t* value) {
    *out = value ? SysAllocString(value) : nullptr;
    return value ? S_OK : S_FALSE;
}

LONG HalvesAccessible::idOf(const VARIANT& child) {
    // Only a VT_I4 from 0 to 2 is accepted; 0 is CHILDID_SELF.
    if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > 2)
        return -1;
    return child.lVal;
}

LONG HalvesAccessible::halfAt(HWND window, POINT client) {
    RECT r;
    GetClientRect(window, &r);
    if (!PtInRect(&r, client))
        return 0;
    // For a client area 240 pixels wide, x 119 is half 1 and x 120 is half 2. Points outside the
    // client rectangle give 0.
    return client.x < r.right / 2 ? 1 : 2;
}

const wchar_t* HalvesAccessible::halfName(LONG child) {
    return child == 1 ? L"Red half" : child == 2 ? L"Green half" : L"Layered halves";
}

HRESULT HalvesAccessible::QueryInterface(REFIID iid, void** out) {
    // IAccessible derives from IDispatch and IUnknown, so one pointer serves all three accepted
    // interface ids.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kIidAccessible) {
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG HalvesAccessible::Release() {
    // The result comes from the local count, because after delete the member no longer exists.
    LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT HalvesAccessible::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

HRESULT HalvesAccessible::get_accParent(IDispatch** parent) {
    *parent = nullptr;
    return S_FALSE;
}

HRESULT HalvesAccessible::get_accChildCount(long* count) {
    *count = 2;
    return S_OK;
}

HRESULT HalvesAccessible::get_accChild(VARIANT child, IDispatch** out) {
    *out = nullptr;
    // Child 0 also gets E_INVALIDARG, since only ids above 0 pass the test.
    return idOf(child) > 0 ? S_FALSE : E_INVALIDARG; // simple elements, no objects of their own
}

HRESULT HalvesAccessible::get_accName(VARIANT child, BSTR* name) {
    LONG id = idOf(child);
    return id < 0 ? E_INVALIDARG : text(name, halfName(id));
}

HRESULT HalvesAccessible::get_accValue(VARIANT, BSTR* value) {
    return text(value, nullptr);
}
HRESULT HalvesAccessible::get_accDescription(VARIANT, BSTR* value) {
    return text(value, nullptr);
}
HRESULT HalvesAccessible::get_accHelp(VARIANT, BSTR* value) {
    return text(value, nullptr);
}
HRESULT HalvesAccessible::get_accKeyboardShortcut(VARIANT, BSTR* value) {
    return text(value, nullptr);
}

HRESULT HalvesAccessible::get_accRole(VARIANT child, VARIANT* role) {
    LONG id = idOf(child);
    if (id < 0)
        return E_INVALIDARG;
    role->vt = VT_I4;
    // Both halves report as push buttons, which fits the Press action given below.
    role->lVal = id == 0 ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
}

HRESULT HalvesAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (idOf(child) < 0)
        return E_INVALIDARG;
    state->vt = VT_I4;
    state->lVal = STATE_SYSTEM_FOCUSABLE;
    return S_OK;
}

HRESULT HalvesAccessible::get_accFocus(VARIANT* focus) {
    focus->vt = VT_EMPTY;
    return S_FALSE;
}

HRESULT HalvesAccessible::get_accSelection(VARIANT* selection) {
    selection->vt = VT_EMPTY;
    return S_FALSE;
}

HRESULT HalvesAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    LONG id = idOf(child);
    return id < 0 ? E_INVALIDARG : text(action, id ? L"Press" : nullptr);
}

HRESULT HalvesAccessible::accLocation(long* x, long* y, long* w, long* h, VARIANT child) {
    LONG id = idOf(child);
    if (id < 0)
        return E_INVALIDARG;
    RECT r;
    GetClientRect(m_window, &r);
    POINT origin = {0, 0};
    ClientToScreen(m_window, &origin);
    // GetClientRect's left and top are 0, so right and bottom are the width and height. With a
    // width of 241, half is 120: child 1 covers x 0 to 119, and child 2 starts at 120 with a width
    // of 121.
    long half = r.right / 2;
    *x = origin.x + (id == 2 ? half : 0);
    *y = origin.y;
    *w = id == 0 ? r.right : id == 1 ? half : r.right - half;
    *h = r.bottom;
    return S_OK;
}

HRESULT HalvesAccessible::accDoDefaultAction(VARIANT child) {
    LONG id = idOf(child);
    // The client object itself has no default action, so id 0 gets DISP_E_MEMBERNOTFOUND.
    if (id <= 0)
        return id < 0 ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
    // Posting returns before the window handles the message, so the client does not wait. The
    // window reports the action on its own thread.
    PostMessageW(m_window, WM_APP, static_cast<WPARAM>(id), 0);
    return S_OK;
}
