#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

// mingw's import library exports this GUID as DLL data, which makes
// `&IID_IAccessible` the address of a thunk; the toolkit carries its own copy.
extern const GUID kZuIidAccessible;

// What every accessible object of the toolkit shares: reference counting,
// IDispatch without type information, and child addressing (a property asked
// for a child id is answered by that child's own object).
class ZuAccessibleBase : public IAccessible {
public:
    ZuAccessibleBase() = default;
    virtual ~ZuAccessibleBase() = default;
    ZuAccessibleBase(const ZuAccessibleBase&) = delete;
    ZuAccessibleBase& operator=(const ZuAccessibleBase&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    // Each answers for this object itself; false when the object is gone.
    virtual bool isAlive() const = 0;
    virtual ZuAccessibleBase* parentObject() = 0;              // new reference or null
    virtual std::vector<ZuAccessibleBase*> childObjects() = 0; // new references
    virtual std::wstring name() = 0;
    virtual std::wstring value() { return {}; }
    virtual std::wstring description() { return {}; }
    virtual std::wstring help() { return {}; }
    virtual long role() = 0;
    virtual long state() { return 0; }
    virtual std::wstring defaultAction() { return {}; }
    virtual bool doDefaultAction() { return false; }
    virtual bool setValue(const std::wstring&) { return false; }
    virtual bool select(long) { return false; }
    // Screen pixels; false when the object has no place on the screen.
    virtual bool location(RECT&) { return false; }
    // The child under the screen point (new reference), or null; `self` when it is this object.
    virtual ZuAccessibleBase* hitTest(long x, long y, bool& self) = 0;
    virtual ZuAccessibleBase* focusObject(bool& self) { return (self = false), nullptr; }

private:
    // This object for CHILDID_SELF, a child object for 1..n (new reference), else null.
    ZuAccessibleBase* resolve(const VARIANT& child);
    template <typename F> HRESULT withTarget(const VARIANT& child, F f);
    // Answers a focus or hit-test query from `find(self)`: the child object
    // found, else CHILDID_SELF when `self`, else nothing.
    template <typename F> HRESULT objectOrSelf(VARIANT* out, F find);
    static HRESULT text(const std::wstring& value, BSTR* out);
    // A VT_I4 property (role, state) of the object `child` names.
    HRESULT number(const VARIANT& child, VARIANT* out, long (ZuAccessibleBase::*read)());

    volatile LONG m_refs = 1;
};
