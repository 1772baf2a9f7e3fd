/*
 * Wraps oleacc.dll functions looked up by name in a library loaded at run time. loaded requires
 * only AccessibleObjectFromWindow and AccessibleChildren, so roleText and windowOf check for their
 * own function on each call and fall back to an empty string or null.
 */
#include "tests/support/gui/probe/Oleacc.h"

namespace quorgui {

const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

Oleacc::Oleacc()
    : m_library(L"oleacc.dll"), m_fromWindow(m_library.function<FromWindowFn>("AccessibleObjectFromWindow")),
      m_children(m_library.function<ChildrenFn>("AccessibleChildren")),
      m_roleText(m_library.function<RoleTextFn>("GetRoleTextW")),
      m_windowOf(m_library.function<WindowOfFn>("WindowFromAccessibleObject")) {}

HRESULT Oleacc::fromWindow(HWND window, DWORD objectId, IAccessible** out) const {
    *out = nullptr;
    return m_fromWindow(window, objectId, kIidAccessible, reinterpret_cast<void**>(out));
}

HRESULT Oleacc::children(IAccessible* parent, LONG start, LONG count, VARIANT* out, LONG* obtained) const {
    return m_children(parent, start, count, out, obtained);
}

std::wstring Oleacc::roleText(DWORD role) const {
    wchar_t text[128] = {};
    if (m_roleText)
        m_roleText(role, text, 128);
    // Without GetRoleTextW, the zeroed buffer gives an empty string.
    return text;
}

} // namespace quorgui

namespace quorgui {

HWND Oleacc::windowOf(IAccessible* object) const {
    HWND window = nullptr;
    if (!m_windowOf || FAILED(m_windowOf(object, &window)))
        return nullptr;
    return window;
}

} // namespace quorgui
