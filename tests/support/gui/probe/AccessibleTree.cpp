/*
 * Reads the accessible objects of another process's windows through oleacc and turns them into
 * JSON lines. resolve starts at a window's client object and follows a path of child indices, and
 * walkFrom descends the tree in pre-order; both list children through childrenOf. childrenOf turns
 * each raw AccessibleChildren variant into an element with elementFrom, and useClientOfChildWindow
 * swaps in a child window's client object when the window object answers nothing. describe runs
 * read to gather an element's properties and write to put them into one JsonLine. A child that
 * cannot be turned into an element keeps its index as an empty element, so a path printed by walk
 * resolves later to the same child.
 */
#include "tests/support/gui/probe/AccessibleTree.h"

#include "tests/support/gui/probe/JsonLine.h"
#include "tests/support/gui/probe/Win32Controls.h"

namespace quorgui {

// Deeper trees are taken as cycles: no window of ours nests that far.
static const size_t kMaxDepth = 40;
// A child count above this is taken as garbage rather than allocated for.
static const LONG kMaxChildren = 10000;

// The variant only carries a number, so it owns nothing and needs no VariantClear.
static VARIANT childVariant(LONG child) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

// On success the BSTR is freed here, so callers must not free or reuse it. Null text or a failed
// HRESULT gives false.
static bool takeString(HRESULT hr, BSTR text, std::wstring& out) {
    if (FAILED(hr) || !text)
        return false;
    out.assign(text, SysStringLen(text));
    SysFreeString(text);
    return true;
}

// A child that AccessibleChildren gives as an id may still be a full object of its own.
bool AccessibleTree::elementFrom(const AccessibleElement& parent, VARIANT& child,
                                 AccessibleElement& out) const {
    ComRef<IDispatch> dispatch;
    // Clearing vt after moving the pointer into the ComRef stops the later VariantClear in
    // childrenOf from releasing the same reference a second time.
    if (child.vt == VT_DISPATCH && child.pdispVal) {
        *dispatch.put() = child.pdispVal; // the reference moves out of the variant
        child.vt = VT_EMPTY;
    } else if (child.vt == VT_I4) {
        // A child id with no full object of its own (S_FALSE or a null result) stays a simple
        // child of the parent, addressed by its id.
        if (parent.object->get_accChild(child, dispatch.put()) != S_OK || !dispatch) {
            out = {parent.object, child.lVal};
            return true;
        }
    } else {
        // Any other variant type gives false, and childrenOf records an empty element in its
        // place.
        return false;
    }
    IAccessible* object = nullptr;
    // kIidAccessible is used here too. On failure the dispatch reference is released when the
    // ComRef leaves scope.
    if (FAILED(dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&object))) || !object)
        return false;
    out = {ComRef<IAccessible>(object), CHILDID_SELF};
    useClientOfChildWindow(parent, out);
    return true;
}

// A client object lists its child windows as their window objects, whose properties
// Wine 8 does not implement (every call fails): such a child is read through its
// window's client object instead, which carries the control's name, role and state.
void AccessibleTree::useClientOfChildWindow(const AccessibleElement& parent, AccessibleElement& child) const {
    // get_accRole is a test call. If it succeeds, the object answers for itself and is kept.
    VARIANT self = childVariant(CHILDID_SELF);
    VARIANT role;
    VariantInit(&role);
    HRESULT hr = child.object->get_accRole(self, &role);
    VariantClear(&role);
    if (SUCCEEDED(hr))
        return;
    HWND window = m_oleacc.windowOf(child.object.get());
    // Without a window, or with the parent's own window, the swap is skipped; the parent's client
    // object would only lead back to the parent.
    if (!window || window == m_oleacc.windowOf(parent.object.get()))
        return;
    AccessibleElement client;
    // If no client object can be had, the child stays the window object.
    if (SUCCEEDED(m_oleacc.fromWindow(window, static_cast<DWORD>(OBJID_CLIENT), client.object.put())) &&
        client.object)
        child = client;
}

std::vector<AccessibleElement> AccessibleTree::childrenOf(const AccessibleElement& element) const {
    std::vector<AccessibleElement> children;
    LONG count = 0;
    // Only full objects list children. A count of zero or less, or one above kMaxChildren, gives
    // an empty list.
    if (element.child != CHILDID_SELF || FAILED(element.object->get_accChildCount(&count)) || count <= 0 ||
        count > kMaxChildren)
        return children;
    std::vector<VARIANT> raw(static_cast<size_t>(count));
    LONG obtained = 0;
    // AccessibleChildren may return fewer than count; only the obtained entries are read. A
    // failure leaves the list empty.
    if (FAILED(m_oleacc.children(element.object.get(), 0, count, raw.data(), &obtained)))
        obtained = 0;
    for (LONG i = 0; i < obtained; ++i) {
        AccessibleElement child;
        if (elementFrom(element, raw[static_cast<size_t>(i)], child))
            children.push_back(child);
        else
            children.push_back({});
        // This releases whatever reference the variant still holds; a moved dispatch is VT_EMPTY
        // by now, so it is not released twice.
        VariantClear(&raw[static_cast<size_t>(i)]);
    }
    return children;
}

bool AccessibleTree::resolve(HWND window, const std::vector<long long>& path, AccessibleElement& out) const {
    AccessibleElement element;
    if (FAILED(m_oleacc.fromWindow(window, static_cast<DWORD>(OBJID_CLIENT), element.object.put())) ||
        !element.object)
        return false;
    // Each step lists the live children again. Path {0, 2} goes from the client object to child 0,
    // then to that child's child 2. An empty path yields the client object itself. A negative or
    // out-of-range index, or an empty placeholder, gives false.
    for (long long index : path) {
        std::vector<AccessibleElement> children = childrenOf(element);
        if (index < 0 || static_cast<size_t>(index) >= children.size() ||
            !children[static_cast<size_t>(index)].object)
            return false;
        element = children[static_cast<size_t>(index)];
    }
    out = element;
    return true;
}

static std::optional<std::wstring> readText(HRESULT hr, BSTR text) {
    std::wstring value;
    if (!takeString(hr, text, value))
        return std::nullopt;
    return value;
}

ElementProperties AccessibleTree::read(const AccessibleElement& element) const {
    IAccessible* object = element.object.get();
    VARIANT self = childVariant(element.child);
    ElementProperties p;
    p.childId = element.child == CHILDID_SELF ? 0 : element.child;
    // The call must run before `text` is read: argument order is unspecified.
    BSTR text = nullptr;
    HRESULT hr = object->get_accName(self, &text);
    p.name = readText(hr, text);
    // takeString has already freed the previous string. Resetting the pointer means a call that
    // writes nothing cannot hand that freed pointer on.
    text = nullptr;
    hr = object->get_accValue(self, &text);
    p.value = readText(hr, text);
    text = nullptr;
    hr = object->get_accDefaultAction(self, &text);
    p.defaultAction = readText(hr, text);

    VARIANT v;
    VariantInit(&v);
    // A role comes either as a number or as text. read fills at most one of role and customRole.
    if (SUCCEEDED(object->get_accRole(self, &v)) && v.vt == VT_I4)
        p.role = v.lVal;
    else if (v.vt == VT_BSTR && v.bstrVal)
        p.customRole = std::wstring(v.bstrVal, SysStringLen(v.bstrVal));
    // The variant is cleared before reuse so that a text role's BSTR is freed.
    VariantClear(&v);
    if (SUCCEEDED(object->get_accState(self, &v)) && v.vt == VT_I4)
        p.state = v.lVal;
    VariantClear(&v);

    long x = 0, y = 0, w = 0, h = 0;
    // The rectangle stores width and height in right and bottom, as ElementProperties notes.
    if (SUCCEEDED(object->accLocation(&x, &y, &w, &h, self)))
        p.rect = RECT{x, y, w, h};
    if (element.child != CHILDID_SELF || FAILED(object->get_accChildCount(&p.childCount)))
        p.childCount = 0;
    // Standard-control filling runs only for full objects, using the object's window as windowOf
    // reports it.
    if (element.child == CHILDID_SELF)
        fillStandardControl(m_oleacc.windowOf(object), p);
    return p;
}

static void optionalText(JsonLine& line, const char* key, const std::optional<std::wstring>& text) {
    if (text)
        line.field(key, *text);
    else
        line.null(key);
}

void AccessibleTree::write(const ElementProperties& p, JsonLine& line) const {
    line.field("childId", static_cast<long long>(p.childId));
    optionalText(line, "name", p.name);
    optionalText(line, "value", p.value);
    optionalText(line, "defaultAction", p.defaultAction);
    if (p.role)
        line.field("role", static_cast<long long>(*p.role))
            .field("roleText", m_oleacc.roleText(static_cast<DWORD>(*p.role)));
    else
        line.null("role");
    // With a numeric role the line gets "role":N and the GetRoleTextW text as roleText. With a
    // text role it gets "role":null and that text. With neither, both are null, so roleText
    // appears exactly once.
    if (p.customRole)
        line.field("roleText", *p.customRole);
    else if (!p.role)
        line.null("roleText");
    if (p.state)
        line.field("state", static_cast<long long>(*p.state));
    else
        line.null("state");
    if (p.rect)
        line.numbers("rect", {p.rect->left, p.rect->top, p.rect->right, p.rect->bottom});
    else
        line.null("rect");
    line.field("childCount", static_cast<long long>(p.childCount));
    line.texts("filled", p.filled);
}

void AccessibleTree::describe(HWND window, const AccessibleElement& element,
                              const std::vector<long long>& path) const {
    JsonLine line;
    // The hwnd is written as a plain integer; onElement reads that same number back with wcstoull.
    line.field("kind", "element")
        .field("hwnd", static_cast<long long>(reinterpret_cast<ULONG_PTR>(window)))
        .numbers("path", path);
    write(read(element), line);
    line.write();
}

void AccessibleTree::walkFrom(HWND window, const AccessibleElement& element, std::vector<long long>& path,
                              int& budget) const {
    // The budget is shared by the whole recursion and counts written lines. With limit 3, the root
    // and the next two elements in pre-order are written, and every later call returns at once.
    if (budget-- <= 0)
        return;
    describe(window, element, path);
    // An element at kMaxDepth is still written, but its children are not.
    if (path.size() >= kMaxDepth)
        return;
    std::vector<AccessibleElement> children = childrenOf(element);
    for (size_t i = 0; i < children.size(); ++i) {
        // Empty placeholders are skipped, but i still advances, so later siblings keep their true
        // indices.
        if (!children[i].object)
            continue;
        path.push_back(static_cast<long long>(i));
        walkFrom(window, children[i], path, budget);
        path.pop_back();
    }
}

void AccessibleTree::walk(HWND window, const AccessibleElement& root, std::vector<long long>& path,
                          int limit) const {
    // walkFrom consumes a copy of the limit. Because each push is matched by a pop, path holds the
    // caller's value again on return.
    int budget = limit;
    walkFrom(window, root, path, budget);
}

} // namespace quorgui
