/*
 * Answers accessibility queries for one widget item and builds its children from the widget tree.
 * The children are first the nearest descendant widgets, then, for a frame window, the widgets in
 * its popup layer, then the exposed texts the widget owns directly. Name, role and value come from
 * the widget class's accessible hooks before the frame or generic fallbacks. Hit testing and focus
 * map a scene item back to the direct child object holding it. They do this by climbing
 * nearest-widget links until the owner is this widget.
 */
#include "ui/window/ZuAccessibleWidget.h"

#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuWidgetItem.h"
#include "ui/window/ZuAccessible.h"
#include "ui/window/ZuAccessibleTree.h"
#include "ui/window/ZuFrameWindow.h"

using namespace ZuAccessibleTree;

namespace {

// The widgets whose nearest widget ancestor is `item`, in child order.
void collectChildWidgets(ZuGraphicsItem* item, std::vector<ZuGraphicsItem*>& out) {
    if (!item)
        return;
    for (ZuGraphicsItem* child : item->childItems()) {
        // A widget stops the descent: the widgets below it are its own children, not this one's.
        if (zu_cast<ZuWidgetItem>(child))
            out.push_back(child);
        else
            collectChildWidgets(child, out);
    }
}

// The exposed plain items whose nearest widget ancestor is `item`, in tree order.
void collectChildTexts(ZuGraphicsItem* item, std::vector<ZuGraphicsItem*>& out) {
    if (!item)
        return;
    for (ZuGraphicsItem* child : item->childItems()) {
        // Widgets are never entered, so texts inside a child widget belong to that widget.
        if (zu_cast<ZuWidgetItem>(child))
            continue;
        if (isExposedItem(child))
            out.push_back(child);
        // Recursion continues after a match, so named items drawn below an exposed text are found
        // as well.
        collectChildTexts(child, out);
    }
}

long classRole(const ZuGraphicsItem* item) {
    auto* widget = zu_cast<ZuWidgetItem>(item);
    return widget ? widget->accessibleRole() : 0;
}
std::wstring classText(ZuGraphicsItem* item) {
    auto* widget = zu_cast<ZuWidgetItem>(item);
    return widget ? widget->accessibleClassName().toStdString() : std::wstring();
}
std::wstring classValue(ZuGraphicsItem* item) {
    auto* widget = zu_cast<ZuWidgetItem>(item);
    return widget ? widget->accessibleClassValue().toStdString() : std::wstring();
}
bool setClassValue(ZuGraphicsItem* item, const std::wstring& text) {
    auto* widget = zu_cast<ZuWidgetItem>(item);
    return widget && widget->setAccessibleClassValue(ZuString(text.c_str(), int(text.size())));
}
bool isChecked(ZuGraphicsItem* item) {
    auto* box = zu_cast<ZuCheckBox>(item);
    return box && box->isChecked();
}

} // namespace

std::vector<ZuAccessibleBase*> ZuAccessibleWidget::childObjects() {
    std::vector<ZuGraphicsItem*> items;
    // The popup layer is a sibling of the frame item under the content container, not a
    // descendant, so it has to be walked explicitly here.
    ZuGraphicsItem* popups = nullptr;
    if (auto* frame = zu_cast<ZuFrameWindow>(item()))
        popups = frame->popupLayer();
    collectChildWidgets(item(), items);
    collectChildWidgets(popups, items);
    collectChildTexts(item(), items);
    std::vector<ZuAccessibleBase*> out;
    // Items for which zuAccessibleFor gives no object are dropped, so child indexes count only the
    // objects returned.
    for (ZuGraphicsItem* child : items)
        if (ZuAccessibleBase* object = zuAccessibleFor(child))
            out.push_back(object);
    return out;
}

std::wstring ZuAccessibleWidget::name() {
    ZuGraphicsItem* it = item();
    // The order is the item's accessible name, then the widget class's name, then a frame's title,
    // then a fixed placeholder; only a frame with an empty title yields an empty name.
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

std::wstring ZuAccessibleWidget::value() {
    return classValue(item());
}

bool ZuAccessibleWidget::setValue(const std::wstring& text) {
    return setClassValue(item(), text);
}

long ZuAccessibleWidget::role() {
    long byClass = classRole(item());
    if (byClass)
        return byClass;
    // A class role of 0 means none. A frame window without a class role is then a window, and any
    // other widget a client area.
    return zu_cast<ZuFrameWindow>(item()) ? ROLE_SYSTEM_WINDOW : ROLE_SYSTEM_CLIENT;
}

long ZuAccessibleWidget::state() {
    long s = itemState();
    if (isChecked(item()))
        s |= STATE_SYSTEM_CHECKED;
    return s;
}

std::wstring ZuAccessibleWidget::defaultAction() {
    // The action follows the role, so a widget whose class role is a push or check button is
    // pressed even when it is not focusable; other focusable widgets take focus instead.
    long r = role();
    if (r == ROLE_SYSTEM_PUSHBUTTON || r == ROLE_SYSTEM_CHECKBUTTON)
        return L"Press";
    if (item()->hasItemFlag(ZuGraphicsItem::Focusable))
        return L"SetFocus";
    return {};
}

bool ZuAccessibleWidget::doDefaultAction() {
    ZuGraphicsItem* it = item();
    // A disabled widget, or one outside any scene, does nothing even though defaultAction may
    // still name an action.
    if (!it->isEnabled() || !it->scene())
        return false;
    std::wstring action = defaultAction();
    if (action == L"Press")
        return sendClick();
    if (action == L"SetFocus") {
        it->setFocus();
        return true;
    }
    return false;
}

ZuAccessibleBase* ZuAccessibleWidget::hitTest(long x, long y, bool& self) {
    self = false;
    ZuGraphicsItem* it = item();
    ZuGraphicsView* view = viewOf(it);
    HWND hwnd = handleOf(it);
    if (!view || !hwnd || !it->scene())
        return nullptr;
    POINT p{x, y};
    // x and y are screen coordinates: they are mapped to the native window's client area, then
    // through the view into scene coordinates.
    ScreenToClient(hwnd, &p);
    ZuPointF scenePoint = view->mapToScene(ZuPointF{double(p.x), double(p.y)});
    // The first item in the scene's list at the point that leads to a widget decides the answer.
    for (ZuGraphicsItem* hit : it->scene()->itemsAt(scenePoint)) {
        // The nearest widget at the point, then the child of this object that holds it.
        ZuGraphicsItem* widget = zu_cast<ZuWidgetItem>(hit) ? hit : nearestWidgetAncestor(hit);
        if (!widget)
            continue;
        if (widget == it) {
            // A hit inside this widget's own area returns the exposed text under the point if
            // there is one; otherwise it is this object.
            if (hit != it && isExposedItem(hit))
                return zuAccessibleFor(hit);
            self = true;
            return nullptr;
        }
        // A widget outside this subtree ends the scan and leaves the answer to the rectangle test
        // below.
        if (!it->isAncestorOf(widget))
            break;
        // Climb until the owner is this widget. For example, a button inside a panel inside this
        // window yields the panel, and the client then asks the panel in turn.
        while (nearestWidgetAncestor(widget) != it)
            widget = nearestWidgetAncestor(widget);
        return zuAccessibleFor(widget);
    }
    RECT r{};
    // Nothing in the scene settled the point, so it counts as this object when it lies in its
    // location, with the right and bottom edges excluded.
    self = location(r) && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return nullptr;
}

ZuAccessibleBase* ZuAccessibleWidget::focusObject(bool& self) {
    self = false;
    ZuGraphicsItem* it = item();
    // Focus is reported only while the scene is active.
    ZuGraphicsItem* focus = it->scene() && it->scene()->isActive() ? it->scene()->focusItem() : nullptr;
    if (!focus)
        return nullptr;
    if (focus == it) {
        self = true;
        return nullptr;
    }
    if (!it->isAncestorOf(focus))
        return nullptr;
    // A focused exposed text owned directly by this widget is returned as itself. Deeper focus is
    // represented by the direct child widget that leads to it.
    if (isExposedItem(focus) && nearestWidgetAncestor(focus) == it)
        return zuAccessibleFor(focus);
    ZuGraphicsItem* widget = zu_cast<ZuWidgetItem>(focus) ? focus : nearestWidgetAncestor(focus);
    // Same climb as in hitTest: it stops at the widget whose nearest widget ancestor is this one.
    while (widget && nearestWidgetAncestor(widget) != it)
        widget = nearestWidgetAncestor(widget);
    return widget ? zuAccessibleFor(widget) : nullptr;
}
