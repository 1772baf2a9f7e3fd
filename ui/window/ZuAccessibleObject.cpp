/*
 * Builds the accessibility objects that clients see for a scene of graphics items, and hands out
 * the root one for a view. zuAccessibleResult creates the object of the scene's frame window item
 * and passes it to LresultFromObject; clients then go down by child ids or through an IEnumVARIANT
 * snapshot. ZuAccessibleBase turns each IAccessible call into a lookup of the object the child id
 * names, followed by a virtual hook that ZuAccessibleWidget or ZuAccessibleTextItem answers from
 * item properties. Objects are made anew on each lookup, counted by reference, and hold their
 * items weakly, so calls fail once an item is gone.
 */
#include "ui/window/ZuAccessibleObject.h"

#include "base/SystemLibrary.h"
#include "ui/core/ZuDebugOutput.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuWidgetEventHandler.h"
#include "ui/widgets/ZuWidgetItem.h"
#include "ui/window/ZuAccessibleApplication.h"
#include "ui/window/ZuFrameWindow.h"
#include "ui/window/ZuWindow.h"

#include <cmath>
#include <new>

// The interface id answered by QueryInterface and passed to LresultFromObject with the root
// object.
const GUID kZuIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

namespace {

// Enumerates a snapshot of an object's children as VT_DISPATCH entries, the
// way AccessibleChildren reads them.
class ZuAccessibleEnum : public IEnumVARIANT {
public:
    // Takes over one reference to each child in the vector; the destructor releases them.
    explicit ZuAccessibleEnum(std::vector<ZuAccessibleBase*> children) : m_children(std::move(children)) {}
    virtual ~ZuAccessibleEnum() {
        for (ZuAccessibleBase* child : m_children)
            child->Release();
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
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
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&m_refs);
        if (left == 0)
            delete this;
        return ULONG(left);
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
        if (!out)
            return E_POINTER;
        ULONG n = 0;
        // Each filled entry carries a reference of its own for the caller to release; a short
        // batch, such as 2 entries of 5 requested, returns S_FALSE.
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
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        m_next += count;
        // Past the end the cursor clamps to the list size and S_FALSE reports the short skip.
        if (m_next > m_children.size()) {
            m_next = m_children.size();
            return S_FALSE;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        m_next = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (!out)
            return E_POINTER;
        // The copy's references are added first and undone if allocation fails.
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

private:
    volatile LONG m_refs = 1;
    std::vector<ZuAccessibleBase*> m_children;
    size_t m_next = 0;
};

bool isSelf(const VARIANT& child) {
    // Only a VT_I4 CHILDID_SELF counts as self; any other variant type is treated as a child id.
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

void setDispatch(VARIANT* out, ZuAccessibleBase* object) {
    out->vt = VT_DISPATCH;
    out->pdispVal = object; // the reference passes to the caller
}

// The widgets whose nearest widget ancestor is `item`, in child order.
void collectChildWidgets(ZuGraphicsItem* item, std::vector<ZuGraphicsItem*>& out) {
    // Descent stops at each widget found and goes on through plain items, so for page, plain
    // group, button, the button is listed under the page, while widgets inside that button are
    // left to the button.
    if (!item)
        return;
    for (ZuGraphicsItem* child : item->childItems()) {
        if (zu_cast<ZuWidgetItem>(child))
            out.push_back(child);
        else
            collectChildWidgets(child, out);
    }
}

ZuWidgetItem* nearestWidgetAncestor(ZuGraphicsItem* item) {
    // Starts at the parent, so a widget is never its own nearest widget ancestor.
    for (ZuGraphicsItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
        if (auto* widget = zu_cast<ZuWidgetItem>(p))
            return widget;
    return nullptr;
}

std::wstring textOf(const ZuGraphicsItem* item) {
    auto* text = zu_cast<ZuGraphicsSimpleTextItem>(item);
    // Only simple text items have text; every other item gives an empty string.
    return text ? text->text().toStdString() : std::wstring();
}

// A plain item with an object of its own: a text, or an item given a name.
// Only below a widget without a class role: a widget with one (a button,
// an edit) speaks for everything drawn inside it, while a plain widget (a
// page, a window, a message box) is a container whose texts are read one
// by one.
bool isExposedItem(ZuGraphicsItem* item) {
    // Widgets always get widget objects, never a leaf object.
    if (!item || zu_cast<ZuWidgetItem>(item))
        return false;
    if (item->accessibleName().isEmpty() && textOf(item).empty())
        return false;
    ZuWidgetItem* owner = nearestWidgetAncestor(item);
    // A text inside a button whose class role is nonzero is not exposed, while the same text
    // inside a page widget with role 0 is; a text with no widget above it is not exposed.
    return owner && owner->accessibleRole() == 0;
}

// The exposed plain items whose nearest widget ancestor is `item`, in tree order.
void collectChildTexts(ZuGraphicsItem* item, std::vector<ZuGraphicsItem*>& out) {
    if (!item)
        return;
    for (ZuGraphicsItem* child : item->childItems()) {
        // Child widgets are skipped with their whole subtree, since their texts belong to their
        // own objects.
        if (zu_cast<ZuWidgetItem>(child))
            continue;
        if (isExposedItem(child))
            out.push_back(child);
        // Descent goes on below an exposed item too, so a named plain item and the texts inside it
        // are all listed at the same level.
        collectChildTexts(child, out);
    }
}

// A text that takes clicks through a widget handler is read as a link.
bool isLink(const ZuGraphicsItem* item) {
    // All three must hold: a simple text item, a widget event handler, and the left button
    // accepted.
    return zu_cast<ZuGraphicsSimpleTextItem>(item) && zu_cast<ZuWidgetEventHandler>(item->eventHandler()) &&
           (item->acceptedMouseButtons() & ZuGraphicsItem::LeftButton);
}

// The native window and view that show an item, if any.
ZuGraphicsView* viewOf(const ZuGraphicsItem* item) {
    ZuGraphicsScene* scene = item ? item->scene() : nullptr;
    // Only the scene's first view counts; an item outside a scene, or in a scene with no views,
    // has none.
    return scene && !scene->views().empty() ? scene->views().front() : nullptr;
}
HWND handleOf(const ZuGraphicsItem* item) {
    ZuGraphicsView* view = viewOf(item);
    ZuWindow* window = view ? view->window() : nullptr;
    // Null also when the view has no window.
    return window ? window->nativeHandle() : nullptr;
}

bool visibleChain(const ZuGraphicsItem* item) {
    // A null item counts as visible, as the loop never runs.
    for (; item; item = item->parentItem())
        if (!item->isVisible())
            return false;
    return true;
}

long classRole(const ZuGraphicsItem* item) {
    auto* widget = zu_cast<ZuWidgetItem>(item);
    // Non-widgets answer 0, which the callers read as having no class role.
    return widget ? widget->accessibleRole() : 0;
}

// What the objects of widgets and of plain items share. Each holds its item
// weakly: a client may keep the object after the item is gone, and then
// every call fails cleanly.
class ZuAccessibleItem : public ZuAccessibleBase {
public:
    explicit ZuAccessibleItem(ZuGraphicsItem* item) : m_item(item) {}

protected:
    // Null after the item is destroyed; the hooks below dereference it, and the base class calls
    // them only after isAlive held.
    ZuGraphicsItem* item() const { return static_cast<ZuGraphicsItem*>(m_item.get()); }
    bool isAlive() const override { return item() != nullptr; }

    // The nearest widget above answers as parent; with none, the application object does.
    ZuAccessibleBase* parentObject() override {
        if (ZuWidgetItem* parent = nearestWidgetAncestor(item()))
            return zuAccessibleFor(parent);
        return ZuAccessibleApplication::create();
    }

    std::wstring description() override {
        // An empty own description falls back to the tooltip text.
        std::wstring own = item()->accessibleDescription().toStdString();
        return own.empty() ? item()->toolTip().toStdString() : own;
    }
    std::wstring help() override { return item()->helpText().toStdString(); }

    // Visibility, availability and focus, as every item has them.
    long itemState() {
        ZuGraphicsItem* it = item();
        long s = 0;
        // A hidden ancestor is enough to mark the item invisible.
        if (!visibleChain(it))
            s |= STATE_SYSTEM_INVISIBLE;
        if (!it->isEnabled())
            s |= STATE_SYSTEM_UNAVAILABLE;
        if (it->hasItemFlag(ZuGraphicsItem::Focusable))
            s |= STATE_SYSTEM_FOCUSABLE;
        if (it->hasFocus())
            s |= STATE_SYSTEM_FOCUSED;
        return s;
    }

    // What a click delivers, through the same route.
    bool sendClick() {
        ZuGraphicsItem* it = item();
        // Disabled items and items outside a scene refuse the click and report false.
        if (!it->isEnabled() || !it->scene())
            return false;
        ZuMouseClickedEvent clicked;
        clicked.setClickedItem(it);
        clicked.buttons = ZuGraphicsItem::LeftButton;
        it->scene()->sendEvent(&clicked);
        return true;
    }

    bool select(long flags) override {
        // Only the take-focus flag is honoured, and only on focusable items.
        if (!(flags & SELFLAG_TAKEFOCUS) || !item()->hasItemFlag(ZuGraphicsItem::Focusable))
            return false;
        item()->setFocus();
        return true;
    }

    bool location(RECT& out) override {
        ZuGraphicsItem* it = item();
        ZuGraphicsView* view = viewOf(it);
        HWND hwnd = handleOf(it);
        if (!view || !hwnd)
            return false;
        // Each edge is rounded on its own: x 10.4 and width 100.5 give left 10 and width 101
        // before ClientToScreen shifts them to screen pixels.
        ZuRectF r = view->mapFromScene(it->sceneBoundingRect());
        POINT topLeft{LONG(std::lround(r.x)), LONG(std::lround(r.y))};
        ClientToScreen(hwnd, &topLeft);
        out = {topLeft.x, topLeft.y, topLeft.x + LONG(std::lround(r.width)),
               topLeft.y + LONG(std::lround(r.height))};
        return true;
    }

private:
    ZuWeakRef m_item;
};

// A text, or a plain item given a name: a leaf below its nearest widget.
// Its name is the given name, else the text; its value is the text.
class ZuAccessibleTextItem : public ZuAccessibleItem {
public:
    explicit ZuAccessibleTextItem(ZuGraphicsItem* item) : ZuAccessibleItem(item) {}

protected:
    // A leaf: child ids other than CHILDID_SELF resolve to nothing.
    std::vector<ZuAccessibleBase*> childObjects() override { return {}; }

    std::wstring name() override {
        // A pixmap is exposed only when named, since textOf gives it no text, so its name comes
        // from the given name.
        std::wstring own = item()->accessibleName().toStdString();
        return own.empty() ? textOf(item()) : own;
    }
    std::wstring value() override { return textOf(item()); }

    long role() override {
        // Link is checked first; isLink needs a simple text item, so a pixmap is never a link.
        if (isLink(item()))
            return ROLE_SYSTEM_LINK;
        if (zu_cast<ZuGraphicsPixmapItem>(item()))
            return ROLE_SYSTEM_GRAPHIC;
        return ROLE_SYSTEM_STATICTEXT;
    }

    long state() override {
        long s = itemState();
        // Links are marked linked and every other leaf read-only.
        s |= isLink(item()) ? STATE_SYSTEM_LINKED : STATE_SYSTEM_READONLY;
        return s;
    }

    std::wstring defaultAction() override { return isLink(item()) ? L"Click" : std::wstring(); }
    // Only links act, and sendClick still refuses for a disabled item or one outside a scene.
    bool doDefaultAction() override { return isLink(item()) && sendClick(); }

    ZuAccessibleBase* hitTest(long x, long y, bool& self) override {
        RECT r{};
        // The rectangle is half-open: a point on the right or bottom edge misses, as does any
        // point when an ancestor is hidden or the item has no place on screen.
        self =
            visibleChain(item()) && location(r) && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        return nullptr;
    }

    ZuAccessibleBase* focusObject(bool& self) override {
        ZuGraphicsItem* it = item();
        // Focus counts only while the scene is active.
        self = it->scene() && it->scene()->isActive() && it->scene()->focusItem() == it;
        return nullptr;
    }
};

// One widget's accessible object. Its children are the widgets below it,
// then the texts and named items it holds directly: widgets keep the child
// ids they had before texts were read.
class ZuAccessibleWidget : public ZuAccessibleItem {
public:
    explicit ZuAccessibleWidget(ZuGraphicsItem* item) : ZuAccessibleItem(item) {}

protected:
    std::vector<ZuAccessibleBase*> childObjects() override {
        // Child ids follow this order: widgets below the item, then widgets of the frame's popup
        // layer, then exposed texts; two widgets and one text give ids 1 and 2 to the widgets and
        // 3 to the text. An object that fails to allocate is left out, and later ids shift down.
        std::vector<ZuGraphicsItem*> items;
        ZuGraphicsItem* popups = nullptr;
        if (auto* frame = zu_cast<ZuFrameWindow>(item()))
            popups = frame->popupLayer();
        collectChildWidgets(item(), items);
        // For anything but a frame window, popups is null and nothing is added.
        collectChildWidgets(popups, items);
        collectChildTexts(item(), items);
        std::vector<ZuAccessibleBase*> out;
        for (ZuGraphicsItem* child : items)
            if (ZuAccessibleBase* object = zuAccessibleFor(child))
                out.push_back(object);
        return out;
    }

    std::wstring name() override {
        ZuGraphicsItem* it = item();
        // The name is the own name, else the class name, else a frame's window title, else a fixed
        // fallback text.
        std::wstring own = it->accessibleName().toStdString();
        if (!own.empty())
            return own;
        std::wstring byClass = classText(it);
        if (!byClass.empty())
            return byClass;
        if (auto* frame = zu_cast<ZuFrameWindow>(it))
            return frame->windowTitle();
        return L"NoNameWidget";
    }

    std::wstring value() override { return classValue(item()); }
    // Class values exist only on widget items; elsewhere setValue gives false, which put_accValue
    // turns into E_NOTIMPL.
    bool setValue(const std::wstring& text) override { return setClassValue(item(), text); }

    long role() override {
        // A nonzero class role wins; otherwise a frame window is a window and any other item a
        // client area.
        long byClass = classRole(item());
        if (byClass)
            return byClass;
        return zu_cast<ZuFrameWindow>(item()) ? ROLE_SYSTEM_WINDOW : ROLE_SYSTEM_CLIENT;
    }

    long state() override {
        long s = itemState();
        // Checked is set only for a check box that is checked.
        if (isChecked(item()))
            s |= STATE_SYSTEM_CHECKED;
        return s;
    }

    std::wstring defaultAction() override {
        // Push and check buttons are pressed, other focusable widgets take focus, and the rest
        // have no action, which accDoDefaultAction answers with DISP_E_MEMBERNOTFOUND.
        long r = role();
        if (r == ROLE_SYSTEM_PUSHBUTTON || r == ROLE_SYSTEM_CHECKBUTTON)
            return L"Press";
        if (item()->hasItemFlag(ZuGraphicsItem::Focusable))
            return L"SetFocus";
        return {};
    }

    bool doDefaultAction() override {
        ZuGraphicsItem* it = item();
        // Disabled widgets and widgets outside a scene refuse both actions.
        if (!it->isEnabled() || !it->scene())
            return false;
        std::wstring action = defaultAction();
        // Dispatching on the string defaultAction returns keeps the advertised action and the
        // performed one the same.
        if (action == L"Press")
            return sendClick();
        if (action == L"SetFocus") {
            it->setFocus();
            return true;
        }
        return false;
    }

    ZuAccessibleBase* hitTest(long x, long y, bool& self) override {
        self = false;
        ZuGraphicsItem* it = item();
        ZuGraphicsView* view = viewOf(it);
        HWND hwnd = handleOf(it);
        if (!view || !hwnd || !it->scene())
            return nullptr;
        POINT p{x, y};
        // The screen point goes to client pixels, then to scene coordinates.
        ScreenToClient(hwnd, &p);
        ZuPointF scenePoint = view->mapToScene(ZuPointF{double(p.x), double(p.y)});
        // Items at the point are taken in the order itemsAt gives; the first one with a widget,
        // itself or above it, decides.
        for (ZuGraphicsItem* hit : it->scene()->itemsAt(scenePoint)) {
            // The nearest widget at the point, then the child of this object that holds it.
            ZuGraphicsItem* widget = zu_cast<ZuWidgetItem>(hit) ? hit : nearestWidgetAncestor(hit);
            if (!widget)
                continue;
            // A hit inside this widget itself gives an exposed text's object, or else this object
            // as self.
            if (widget == it) {
                if (hit != it && isExposedItem(hit))
                    return zuAccessibleFor(hit);
                self = true;
                return nullptr;
            }
            // A widget outside this subtree ends the search and leads to the rectangle test below.
            if (!it->isAncestorOf(widget))
                break;
            // Climbs to the direct child widget: for page, panel, button, a hit in the button
            // gives the panel's object, since the page's child ids address the panel.
            while (nearestWidgetAncestor(widget) != it)
                widget = nearestWidgetAncestor(widget);
            return zuAccessibleFor(widget);
        }
        RECT r{};
        // Reached when nothing decided: self when the point lies in this object's own half-open
        // rectangle.
        self = location(r) && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        return nullptr;
    }

    ZuAccessibleBase* focusObject(bool& self) override {
        self = false;
        ZuGraphicsItem* it = item();
        // Only the focus item of an active scene counts.
        ZuGraphicsItem* focus = it->scene() && it->scene()->isActive() ? it->scene()->focusItem() : nullptr;
        if (!focus)
            return nullptr;
        if (focus == it) {
            self = true;
            return nullptr;
        }
        // Focus outside this subtree is not reported.
        if (!it->isAncestorOf(focus))
            return nullptr;
        // An exposed item owned directly by this widget answers with its own leaf object.
        if (isExposedItem(focus) && nearestWidgetAncestor(focus) == it)
            return zuAccessibleFor(focus);
        ZuGraphicsItem* widget = zu_cast<ZuWidgetItem>(focus) ? focus : nearestWidgetAncestor(focus);
        // Climbs to the direct child widget as hitTest does; if the chain runs out, nothing is
        // reported.
        while (widget && nearestWidgetAncestor(widget) != it)
            widget = nearestWidgetAncestor(widget);
        return widget ? zuAccessibleFor(widget) : nullptr;
    }

private:
    static std::wstring classText(ZuGraphicsItem* item) {
        auto* widget = zu_cast<ZuWidgetItem>(item);
        return widget ? widget->accessibleClassName().toStdString() : std::wstring();
    }
    static std::wstring classValue(ZuGraphicsItem* item) {
        auto* widget = zu_cast<ZuWidgetItem>(item);
        return widget ? widget->accessibleClassValue().toStdString() : std::wstring();
    }
    static bool setClassValue(ZuGraphicsItem* item, const std::wstring& text) {
        auto* widget = zu_cast<ZuWidgetItem>(item);
        // The string is built from pointer and length, so the text keeps its exact length.
        return widget && widget->setAccessibleClassValue(ZuString(text.c_str(), int(text.size())));
    }
    static bool isChecked(ZuGraphicsItem* item) {
        auto* box = zu_cast<ZuCheckBox>(item);
        return box && box->isChecked();
    }
};

using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

// Loaded once; a missing DLL or entry point leaves WM_GETOBJECT to the default procedure.
LresultFromObjectFn lresultFromObject() {
    // Set before the lookup, so a failed load is not tried again on later calls and null is
    // returned each time.
    static bool tried = false;
    static LresultFromObjectFn function = nullptr;
    if (tried)
        return function;
    tried = true;
    HMODULE module = quor::loadSystemLibrary(L"oleacc.dll");
    if (module)
        function = reinterpret_cast<LresultFromObjectFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "LresultFromObject")));
    if (!function)
        zuDebugLine(L"ZuWindowAdapter::getObject, LresultFromObject of oleacc.dll is not available");
    return function;
}

} // namespace

ZuAccessibleBase* zuAccessibleFor(ZuGraphicsItem* item) {
    // Exposed plain items get leaf objects and any other item a widget object; null on allocation
    // failure.
    if (!item)
        return nullptr;
    if (isExposedItem(item))
        return new (std::nothrow) ZuAccessibleTextItem(item);
    return new (std::nothrow) ZuAccessibleWidget(item);
}

bool zuAccessibleResult(ZuGraphicsView* view, WPARAM wParam, LRESULT& result) {
    // Only a scene with an item in its frame window slot is answered; false means no result was
    // produced.
    ZuGraphicsScene* scene = view ? view->scene() : nullptr;
    ZuGraphicsItem* frame = scene ? scene->specialItem(ZuGraphicsScene::FrameWindowSlot) : nullptr;
    if (!frame)
        return false;
    LresultFromObjectFn function = lresultFromObject();
    if (!function)
        return false;
    ZuAccessibleBase* object = zuAccessibleFor(frame);
    if (!object)
        return false;
    // LresultFromObject takes its own reference, so the creation reference is released right
    // after; a failing call returns a negative HRESULT, so only a positive result counts.
    result = function(kZuIidAccessible, wParam, object);
    object->Release();
    return result > 0;
}

// ---- ZuAccessibleBase ----

HRESULT ZuAccessibleBase::QueryInterface(REFIID riid, void** object) {
    // The IAccessible pointer answers all three ids, since IAccessible derives from IDispatch.
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, kZuIidAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    // Each query builds a new enumerator over a fresh child snapshot; its initial reference passes
    // to the caller, so no AddRef follows. An object whose item is gone answers E_NOINTERFACE.
    if (IsEqualIID(riid, IID_IEnumVARIANT) && isAlive()) {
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
    // The count starts at 1 for the creator; the object deletes itself when it reaches 0.
    LONG left = InterlockedDecrement(&m_refs);
    if (left == 0)
        delete this;
    return ULONG(left);
}

HRESULT ZuAccessibleBase::GetTypeInfoCount(UINT* count) {
    // No type information is offered, so GetTypeInfo, GetIDsOfNames and Invoke report E_NOTIMPL
    // and clients call through the vtable.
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
    // Child ids start at 1; other variant types and ids below 1 resolve to nothing.
    if (child.vt != VT_I4 || child.lVal < 1)
        return nullptr;
    // For id 2 with three children, children[1] is kept and the other two released; id 4 releases
    // all three and gives null.
    std::vector<ZuAccessibleBase*> children = childObjects();
    ZuAccessibleBase* found = nullptr;
    for (size_t i = 0; i < children.size(); ++i) {
        if (long(i) + 1 == child.lVal)
            found = children[i];
        else
            children[i]->Release();
    }
    return found;
}

template <typename F> HRESULT ZuAccessibleBase::withTarget(const VARIANT& child, F f) {
    // This object gone gives CO_E_OBJNOTCONNECTED, a bad id E_INVALIDARG, a gone target
    // CO_E_OBJNOTCONNECTED, otherwise f's result; the target's reference is released in every
    // case.
    if (!isAlive())
        return CO_E_OBJNOTCONNECTED;
    ZuAccessibleBase* target = resolve(child);
    if (!target)
        return E_INVALIDARG;
    HRESULT hr = target->isAlive() ? f(target) : CO_E_OBJNOTCONNECTED;
    target->Release();
    return hr;
}

HRESULT ZuAccessibleBase::text(const std::wstring& value, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Empty text gives a null BSTR and S_FALSE instead of an empty allocated string.
    if (value.empty())
        return S_FALSE;
    *out = SysAllocStringLen(value.data(), UINT(value.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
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
    // Child objects are built only to be counted and released again.
    std::vector<ZuAccessibleBase*> children = childObjects();
    *count = long(children.size());
    for (ZuAccessibleBase* child : children)
        child->Release();
    return S_OK;
}

HRESULT ZuAccessibleBase::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (!dispatch)
        return E_POINTER;
    *dispatch = nullptr;
    // CHILDID_SELF is not a child here, though resolve would accept it.
    if (isSelf(child))
        return E_INVALIDARG;
    ZuAccessibleBase* found = resolve(child);
    if (!found)
        return E_INVALIDARG;
    *dispatch = found;
    return S_OK;
}

HRESULT ZuAccessibleBase::get_accName(VARIANT child, BSTR* out) {
    // Each text getter runs withTarget then text, so an empty property answers S_FALSE.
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
    // No shortcuts exist: every addressable object answers S_FALSE with a null string.
    return withTarget(child, [out](ZuAccessibleBase*) { return text(std::wstring(), out); });
}
HRESULT ZuAccessibleBase::get_accDefaultAction(VARIANT child, BSTR* out) {
    return withTarget(child, [out](ZuAccessibleBase* t) { return text(t->defaultAction(), out); });
}

HRESULT ZuAccessibleBase::get_accRole(VARIANT child, VARIANT* out) {
    if (!out)
        return E_POINTER;
    // Cleared first, so any failure leaves VT_EMPTY.
    VariantInit(out);
    return withTarget(child, [out](ZuAccessibleBase* t) {
        out->vt = VT_I4;
        out->lVal = t->role();
        return S_OK;
    });
}

HRESULT ZuAccessibleBase::get_accState(VARIANT child, VARIANT* out) {
    if (!out)
        return E_POINTER;
    VariantInit(out);
    return withTarget(child, [out](ZuAccessibleBase* t) {
        out->vt = VT_I4;
        out->lVal = t->state();
        return S_OK;
    });
}

// No help file exists: null, topic -1 and S_FALSE for any child.
HRESULT ZuAccessibleBase::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file)
        *file = nullptr;
    if (topic)
        *topic = -1;
    return S_FALSE;
}

HRESULT ZuAccessibleBase::get_accFocus(VARIANT* out) {
    if (!out)
        return E_POINTER;
    VariantInit(out);
    if (!isAlive())
        return CO_E_OBJNOTCONNECTED;
    bool self = false;
    ZuAccessibleBase* focus = focusObject(self);
    // Self takes precedence over a returned object.
    if (self) {
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
        return S_OK;
    }
    if (!focus)
        return S_FALSE;
    // focusObject's new reference passes to the caller.
    setDispatch(out, focus);
    return S_OK;
}

HRESULT ZuAccessibleBase::get_accSelection(VARIANT* out) {
    if (!out)
        return E_POINTER;
    // No selection is kept: S_FALSE with VT_EMPTY.
    VariantInit(out);
    return S_FALSE;
}

HRESULT ZuAccessibleBase::accSelect(long flags, VARIANT child) {
    // S_FALSE when the target's hook declines.
    return withTarget(child, [flags](ZuAccessibleBase* t) { return t->select(flags) ? S_OK : S_FALSE; });
}

HRESULT ZuAccessibleBase::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    // Outputs were zeroed first, so a failure leaves a zero rectangle; RECT 10, 20, 110, 50 gives
    // left 10, top 20, width 100, height 30.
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
    // Navigation is not offered; end stays VT_EMPTY.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT ZuAccessibleBase::accHitTest(long x, long y, VARIANT* out) {
    if (!out)
        return E_POINTER;
    VariantInit(out);
    if (!isAlive())
        return CO_E_OBJNOTCONNECTED;
    bool self = false;
    // A hit object goes first, then self; otherwise S_FALSE with VT_EMPTY.
    ZuAccessibleBase* hit = hitTest(x, y, self);
    if (hit) {
        setDispatch(out, hit);
        return S_OK;
    }
    if (!self)
        return S_FALSE;
    out->vt = VT_I4;
    out->lVal = CHILDID_SELF;
    return S_OK;
}

HRESULT ZuAccessibleBase::accDoDefaultAction(VARIANT child) {
    // A refused action answers DISP_E_MEMBERNOTFOUND.
    return withTarget(
        child, [](ZuAccessibleBase* t) { return t->doDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND; });
}

HRESULT ZuAccessibleBase::put_accName(VARIANT, BSTR) {
    // Names can never be set.
    return E_NOTIMPL;
}

HRESULT ZuAccessibleBase::put_accValue(VARIANT child, BSTR value) {
    // A null BSTR becomes an empty string, and SysStringLen keeps any embedded null characters; a
    // refused value answers E_NOTIMPL.
    std::wstring text = value ? std::wstring(value, SysStringLen(value)) : std::wstring();
    return withTarget(child, [&text](ZuAccessibleBase* t) { return t->setValue(text) ? S_OK : E_NOTIMPL; });
}
