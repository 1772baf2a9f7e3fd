#pragma once

#include "tests/support/gui/probe/ComRef.h"
#include "tests/support/gui/probe/ElementProperties.h"
#include "tests/support/gui/probe/Oleacc.h"

#include <string>
#include <vector>

namespace quorgui {

class JsonLine;

// An accessible element: a full object (child CHILDID_SELF) or a simple child of one.
struct AccessibleElement {
    ComRef<IAccessible> object;
    LONG child = CHILDID_SELF;
};

// Reads a window's client object tree through oleacc from this (another) process.
// Elements are addressed by the window and their path of child indices, so a
// later command finds the same element again in the live tree.
class AccessibleTree {
public:
    explicit AccessibleTree(const Oleacc& oleacc) : m_oleacc(oleacc) {}

    // The element at `path` below the window's client object; false when gone.
    bool resolve(HWND window, const std::vector<long long>& path, AccessibleElement& out) const;
    // One line per element of the subtree, pre-order, at most `limit` lines.
    void walk(HWND window, const AccessibleElement& root, std::vector<long long>& path, int limit) const;
    // One line for one element.
    void describe(HWND window, const AccessibleElement& element, const std::vector<long long>& path) const;

private:
    std::vector<AccessibleElement> childrenOf(const AccessibleElement& element) const;
    bool elementFrom(const AccessibleElement& parent, VARIANT& child, AccessibleElement& out) const;
    void useClientOfChildWindow(const AccessibleElement& parent, AccessibleElement& child) const;
    ElementProperties read(const AccessibleElement& element) const;
    void write(const ElementProperties& properties, JsonLine& line) const;
    void walkFrom(HWND window, const AccessibleElement& element, std::vector<long long>& path,
                  int& budget) const;

    const Oleacc& m_oleacc;
};

} // namespace quorgui
