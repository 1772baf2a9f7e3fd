#pragma once

#include <oleacc.h>
#include <windows.h>

#include "base/SystemLibrary.h"

namespace quorgui {

// mingw-w64's liboleacc.a exports IID_IAccessible as DLL data, so its address is an
// import thunk and every QueryInterface with it fails: the GUID is defined here.
extern const IID kIidAccessible;

// oleacc.dll, loaded at run time as the programs load it.
class Oleacc {
public:
    Oleacc();
    bool loaded() const { return m_fromWindow && m_children; }

    HRESULT fromWindow(HWND window, DWORD objectId, IAccessible** out) const;
    HRESULT children(IAccessible* parent, LONG start, LONG count, VARIANT* out, LONG* obtained) const;
    std::wstring roleText(DWORD role) const;
    // The window an accessible object belongs to, or null.
    HWND windowOf(IAccessible* object) const;

private:
    using FromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    using ChildrenFn = HRESULT(WINAPI*)(IAccessible*, LONG, LONG, VARIANT*, LONG*);
    using RoleTextFn = UINT(WINAPI*)(DWORD, LPWSTR, UINT);
    using WindowOfFn = HRESULT(WINAPI*)(IAccessible*, HWND*);

    quor::SystemLibrary m_library;
    FromWindowFn m_fromWindow;
    ChildrenFn m_children;
    RoleTextFn m_roleText;
    WindowOfFn m_windowOf;
};

} // namespace quorgui
