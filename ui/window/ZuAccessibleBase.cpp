/*
 * Implements the IAccessible and IDispatch surface once for all accessible objects, turning each
 * COM call into the small virtual methods that subclasses provide. A child id of CHILDID_SELF
 * means this object, and ids from 1 mean the child at that position in childObjects(). resolve
 * turns either kind of id into a new reference, and withTarget runs one query on that reference
 * and then releases it. Objects whose item is gone report CO_E_OBJNOTCONNECTED. The IDispatch
 * methods, navigation, selection and help topics are not supported.
 */
#include "ui/window/ZuAccessibleBase.h"

#include "ui/window/ZuAccessibleEnum.h"

#include <new>

const GUID kZuIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

namespace {

bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

} // namespace

HRESULT ZuAccessibleBase::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    // IUnknown, IDispatch and the accessible interface all answer with the same pointer and one
    // AddRef.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, kZuIidAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    if (IsEqualIID(riid, IID_IEnumVARIANT) && isAlive()) {
        // Each IEnumVARIANT request builds a new enumerator over the current children instead of
        // returning this object.
        auto* children = new (std::nothrow) ZuAccessibleEnum(childObjects());
        *object = children ? static_cast<IEnumVARIANT*>(children) : nullptr;
        return children ? S_OK : E_OUTOFMEMORY;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ZuAccessibleBase::AddRef() {
    return ULONG(InterlockedIncrement(&m_refs));
}

ULONG ZuAccessibleBase::Release() {
    LONG left = InterlockedDecrement(&m_refs);
    // The last reference deletes the object, so nothing may use it after Release returns 0.
    if (left == 0)
        delete this;
    return ULONG(left);
}

HRESULT ZuAccessibleBase::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}
HRESULT ZuAccessibleBase::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}
HRESULT ZuAccessibleBase::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}
HRESULT ZuAccessibleBase::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

ZuAccessibleBase* ZuAccessibleBase::resolve(const VARIANT& child) {
    if (!isAlive())
        return nullptr;
    if (isSelf(child)) {
        AddRef();
        return this;
    }
    // Only positive VT_I4 ids name children; other variant types, zero ids other than self, and
    // negative ids are rejected.
    if (child.vt != VT_I4 || child.lVal < 1)
        return nullptr;
    std::vector<ZuAccessibleBase*> children = childObjects();
    ZuAccessibleBase* found = nullptr;
    // childObjects returns one reference per child, and all but the chosen one are released here.
    // Example: id 2 among three children keeps children[1] and releases the other two, while id 4
    // releases all three and gives null.
    for (size_t i = 0; i < children.size(); ++i) {
        if (long(i) + 1 == child.lVal)
            found = children[i];
        else
            children[i]->Release();
    }
    return found;
}

template <typename F> HRESULT ZuAccessibleBase::withTarget(const VARIANT& child, F f) {
    if (!isAlive())
        return CO_E_OBJNOTCONNECTED;
    ZuAccessibleBase* target = resolve(child);
    if (!target)
        return E_INVALIDARG;
    // The resolved child can be dead while this object is alive, and the reference from resolve is
    // released in every case.
    HRESULT hr = target->isAlive() ? f(target) : CO_E_OBJNOTCONNECTED;
    target->Release();
    return hr;
}

template <typename F> HRESULT ZuAccessibleBase::objectOrSelf(VARIANT* out, F find) {
    if (!out)
        return E_POINTER;
    VariantInit(out);
    if (!isAlive())
        return CO_E_OBJNOTCONNECTED;
    bool self = false;
    // There are three outcomes: an object, CHILDID_SELF when the focus or point is on this object
    // itself, or S_FALSE with an empty VARIANT when neither applies.
    if (ZuAccessibleBase* object = find(self)) {
        out->vt = VT_DISPATCH;
        out->pdispVal = object; // the reference passes to the caller
        return S_OK;
    }
    if (!self)
        return S_FALSE;
    out->vt = VT_I4;
    out->lVal = CHILDID_SELF;
    return S_OK;
}

HRESULT ZuAccessibleBase::text(const std::wstring& value, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // An empty string reports S_FALSE with a null BSTR rather than an empty allocated one.
    if (value.empty())
        return S_FALSE;
    *out = SysAllocStringLen(value.data(), UINT(value.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ZuAccessibleBase::number(const VARIANT& child, VARIANT* out, long (ZuAccessibleBase::*read)()) {
    if (!out)
        return E_POINTER;
    VariantInit(out);
    return withTarget(child, [out, read](ZuAccessibleBase* t) {
        out->vt = VT_I4;
        // Calls role() or state() through the member pointer, so the subclass's override answers.
        out->lVal = (t->*read)();
        return S_OK;
    });
}

HRESULT ZuAccessibleBase::get_accParent(IDispatch** parent) {
    if (!parent)
        return E_POINTER;
    *parent = isAlive() ? parentObject() : nullptr;
    return *parent ? S_OK : S_FALSE;
}

HRESULT ZuAccessibleBase::get_accChildCount(long* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    if (!isAlive())
        return CO_E_OBJNOTCONNECTED;
    std::vector<ZuAccessibleBase*> children = childObjects();
    *count = long(children.size());
    // Children are built only to be counted, so each reference is released at once.
    for (ZuAccessibleBase* child : children)
        child->Release();
    return S_OK;
}

HRESULT ZuAccessibleBase::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (!dispatch)
        return E_POINTER;
    *dispatch = nullptr;
    // get_accChild asks for a child, so the object itself is not a valid answer.
    if (isSelf(child))
        return E_INVALIDARG;
    ZuAccessibleBase* found = resolve(child);
    if (!found)
        return E_INVALIDARG;
    *dispatch = found;
    return S_OK;
}

HRESULT ZuAccessibleBase::get_accName(VARIANT child, BSTR* out) {
    return withTarget(child, [out](ZuAccessibleBase* t) { return text(t->name(), out); });
}
HRESULT ZuAccessibleBase::get_accValue(VARIANT child, BSTR* out) {
    return withTarget(child, [out](ZuAccessibleBase* t) { return text(t->value(), out); });
}
HRESULT ZuAccessibleBase::get_accDescription(VARIANT child, BSTR* out) {
    return withTarget(child, [out](ZuAccessibleBase* t) { return text(t->description(), out); });
}
HRESULT ZuAccessibleBase::get_accHelp(VARIANT child, BSTR* out) {
    return withTarget(child, [out](ZuAccessibleBase* t) { return text(t->help(), out); });
}
HRESULT ZuAccessibleBase::get_accKeyboardShortcut(VARIANT child, BSTR* out) {
    // No shortcuts are kept: a live target always gives S_FALSE with a null BSTR.
    return withTarget(child, [out](ZuAccessibleBase*) { return text(std::wstring(), out); });
}
HRESULT ZuAccessibleBase::get_accDefaultAction(VARIANT child, BSTR* out) {
    return withTarget(child, [out](ZuAccessibleBase* t) { return text(t->defaultAction(), out); });
}

HRESULT ZuAccessibleBase::get_accRole(VARIANT child, VARIANT* out) {
    return number(child, out, &ZuAccessibleBase::role);
}

HRESULT ZuAccessibleBase::get_accState(VARIANT child, VARIANT* out) {
    return number(child, out, &ZuAccessibleBase::state);
}

HRESULT ZuAccessibleBase::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file)
        *file = nullptr;
    if (topic)
        *topic = -1;
    return S_FALSE;
}

HRESULT ZuAccessibleBase::get_accFocus(VARIANT* out) {
    return objectOrSelf(out, [this](bool& self) { return focusObject(self); });
}

HRESULT ZuAccessibleBase::get_accSelection(VARIANT* out) {
    if (!out)
        return E_POINTER;
    VariantInit(out);
    // Selection is never reported: the result is an empty VARIANT with S_FALSE.
    return S_FALSE;
}

HRESULT ZuAccessibleBase::accSelect(long flags, VARIANT child) {
    return withTarget(child, [flags](ZuAccessibleBase* t) { return t->select(flags) ? S_OK : S_FALSE; });
}

HRESULT ZuAccessibleBase::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    // Converts the subclass's rectangle to width and height, so left 10 and right 110 give a width
    // of 100. A target without a location keeps the zeros set above and returns S_FALSE.
    return withTarget(child, [=](ZuAccessibleBase* t) {
        RECT r{};
        if (!t->location(r))
            return S_FALSE;
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    });
}

HRESULT ZuAccessibleBase::accNavigate(long, VARIANT, VARIANT* end) {
    if (end)
        VariantInit(end);
    // Navigation is not supported, and end is left empty.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT ZuAccessibleBase::accHitTest(long x, long y, VARIANT* out) {
    return objectOrSelf(out, [this, x, y](bool& self) { return hitTest(x, y, self); });
}

HRESULT ZuAccessibleBase::accDoDefaultAction(VARIANT child) {
    return withTarget(
        child, [](ZuAccessibleBase* t) { return t->doDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND; });
}

HRESULT ZuAccessibleBase::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT ZuAccessibleBase::put_accValue(VARIANT child, BSTR value) {
    // The length comes from SysStringLen, so embedded nulls are kept, and a null BSTR becomes an
    // empty string. A class that takes no value gives E_NOTIMPL.
    std::wstring text = value ? std::wstring(value, SysStringLen(value)) : std::wstring();
    return withTarget(child, [&text](ZuAccessibleBase* t) { return t->setValue(text) ? S_OK : E_NOTIMPL; });
}
