/*
 * Declares a hand-written COM object that implements IAccessible together with IDispatch's
 * required slots. Its intrusive reference count starts at 1 for the creator. The IDispatch calls,
 * the setters, selection, navigation, hit testing and help topic return E_NOTIMPL, and the
 * remaining methods answer from the child id and the window. halfAt and halfName are static, so
 * the window procedure can use the same split and names without an object.
 */
#pragma once

#include <oleacc.h>
#include <windows.h>

// The accessible object of the layered test window: the window's client area with its
// two halves as simple children (ids 1 and 2), as a toolkit window answers WM_GETOBJECT.
class HalvesAccessible : public IAccessible {
public:
    // The handle is borrowed, not owned; accLocation and accDoDefaultAction use it on every call.
    explicit HalvesAccessible(HWND window) : m_window(window) {}
    virtual ~HalvesAccessible() = default;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    // The count is interlocked so that references taken on other threads stay exact; Release
    // deletes the object at zero.
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: not offered (clients use the IAccessible methods).
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR*, VARIANT, long*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accHitTest(long, long, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // The half (1 left, 2 right) at a client point, 0 outside.
    static LONG halfAt(HWND window, POINT client);
    // Ids 1 and 2 name the halves; any other value, 0 included, gives the client's name.
    static const wchar_t* halfName(LONG child);

private:
    // The child id of `child`, or -1 when it names nothing here.
    static LONG idOf(const VARIANT& child);

    HWND m_window;
    // Starts at 1 because the creator holds the first reference and must Release it, as
    // answerObjectRequest does after LresultFromObject.
    LONG m_references = 1;
};
