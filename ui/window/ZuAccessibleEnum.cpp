/*
 * Hands out a fixed list of accessible child objects one VARIANT at a time, moving the cursor
 * m_next forward. The enumerator keeps one reference to each child for its whole life, and every
 * entry it fills adds another reference for the caller. Clone gives a copy that holds its own
 * references and starts at the same cursor.
 */
#include "ui/window/ZuAccessibleEnum.h"

#include "ui/window/ZuAccessibleBase.h"

#include <new>

// Releases the references taken over at construction or added for a clone.
ZuAccessibleEnum::~ZuAccessibleEnum() {
    for (ZuAccessibleBase* child : m_children)
        child->Release();
}

HRESULT ZuAccessibleEnum::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumVARIANT)) {
        *object = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ZuAccessibleEnum::AddRef() {
    return ULONG(InterlockedIncrement(&m_refs));
}

ULONG ZuAccessibleEnum::Release() {
    LONG left = InterlockedDecrement(&m_refs);
    if (left == 0)
        delete this;
    return ULONG(left);
}

HRESULT ZuAccessibleEnum::Next(ULONG count, VARIANT* out, ULONG* fetched) {
    if (!out)
        return E_POINTER;
    ULONG n = 0;
    // Stops at count or at the end of the list: with three children, m_next at 1 and count 5, two
    // entries are filled, fetched becomes 2 and S_FALSE is returned.
    for (; n < count && m_next < m_children.size(); ++n, ++m_next) {
        VariantInit(&out[n]);
        out[n].vt = VT_DISPATCH;
        out[n].pdispVal = m_children[m_next];
        m_children[m_next]->AddRef();
    }
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

HRESULT ZuAccessibleEnum::Skip(ULONG count) {
    // Skipping past the end clamps the cursor: with three children and m_next at 2, Skip(4) leaves
    // m_next at 3 and returns S_FALSE.
    m_next += count;
    if (m_next > m_children.size()) {
        m_next = m_children.size();
        return S_FALSE;
    }
    return S_OK;
}

HRESULT ZuAccessibleEnum::Reset() {
    m_next = 0;
    return S_OK;
}

HRESULT ZuAccessibleEnum::Clone(IEnumVARIANT** out) {
    if (!out)
        return E_POINTER;
    // The copy's references are added before it is built and dropped again if allocation fails, so
    // its destructor releases exactly what it was given.
    for (ZuAccessibleBase* child : m_children)
        child->AddRef();
    auto* copy = new (std::nothrow) ZuAccessibleEnum(m_children);
    if (!copy) {
        for (ZuAccessibleBase* child : m_children)
            child->Release();
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
    copy->m_next = m_next;
    *out = copy;
    return S_OK;
}
