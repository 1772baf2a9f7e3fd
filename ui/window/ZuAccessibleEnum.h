#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstddef>
#include <utility>
#include <vector>

class ZuAccessibleBase;

// Enumerates a snapshot of an object's children as VT_DISPATCH entries, the
// way AccessibleChildren reads them.
class ZuAccessibleEnum : public IEnumVARIANT {
public:
    // Takes over one reference to each child.
    explicit ZuAccessibleEnum(std::vector<ZuAccessibleBase*> children) : m_children(std::move(children)) {}
    virtual ~ZuAccessibleEnum();
    ZuAccessibleEnum(const ZuAccessibleEnum&) = delete;
    ZuAccessibleEnum& operator=(const ZuAccessibleEnum&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override;

private:
    volatile LONG m_refs = 1;
    std::vector<ZuAccessibleBase*> m_children;
    size_t m_next = 0;
};
