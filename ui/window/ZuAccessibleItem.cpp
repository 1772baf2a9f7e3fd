/*
 * Implements the item-backed members of the accessible objects: the parent lookup, description and
 * help texts, the state bits every item has, clicks and focus on request, and the screen
 * rectangle. Each member reads the item through item(), which is null once the item is destroyed,
 * so these members expect isAlive to have been checked first.
 */
#include "ui/window/ZuAccessibleItem.h"

#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuWidgetItem.h"
#include "ui/window/ZuAccessible.h"
#include "ui/window/ZuAccessibleApplication.h"
#include "ui/window/ZuAccessibleTree.h"

#include <cmath>

using namespace ZuAccessibleTree;

ZuAccessibleItem::ZuAccessibleItem(ZuGraphicsItem* item) : m_item(item) {}

ZuGraphicsItem* ZuAccessibleItem::item() const {
    return static_cast<ZuGraphicsItem*>(m_item.get());
}

// The parent is the object of the nearest widget above the item; an item with no widget above it
// answers with the application object.
ZuAccessibleBase* ZuAccessibleItem::parentObject() {
    if (ZuWidgetItem* parent = nearestWidgetAncestor(item()))
        return zuAccessibleFor(parent);
    return ZuAccessibleApplication::create();
}

std::wstring ZuAccessibleItem::description() {
    // An empty own description falls back to the tooltip text.
    std::wstring own = item()->accessibleDescription().toStdString();
    return own.empty() ? item()->toolTip().toStdString() : own;
}

std::wstring ZuAccessibleItem::help() {
    return item()->helpText().toStdString();
}

long ZuAccessibleItem::itemState() {
    ZuGraphicsItem* it = item();
    long s = 0;
    // Invisible is set when the item or any ancestor is hidden, not only the item itself.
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

bool ZuAccessibleItem::sendClick() {
    ZuGraphicsItem* it = item();
    if (!it->isEnabled() || !it->scene())
        return false;
    // The click reaches the scene as a mouse-clicked event naming this item with the left button,
    // the same event a real click produces.
    ZuMouseClickedEvent clicked;
    clicked.setClickedItem(it);
    clicked.buttons = ZuGraphicsItem::LeftButton;
    it->scene()->sendEvent(&clicked);
    return true;
}

bool ZuAccessibleItem::select(long flags) {
    // Only the take-focus flag is honoured, and only on focusable items; any other flag gives
    // false.
    if (!(flags & SELFLAG_TAKEFOCUS) || !item()->hasItemFlag(ZuGraphicsItem::Focusable))
        return false;
    item()->setFocus();
    return true;
}

bool ZuAccessibleItem::location(RECT& out) {
    ZuGraphicsItem* it = item();
    ZuGraphicsView* view = viewOf(it);
    HWND hwnd = handleOf(it);
    if (!view || !hwnd)
        return false;
    // Scene coordinates map to view client pixels and then to the screen; each value is rounded on
    // its own, so x 10.4 and width 100.5 give left 10 and width 101 before ClientToScreen shifts
    // them.
    ZuRectF r = view->mapFromScene(it->sceneBoundingRect());
    POINT topLeft{LONG(std::lround(r.x)), LONG(std::lround(r.y))};
    ClientToScreen(hwnd, &topLeft);
    out = {topLeft.x, topLeft.y, topLeft.x + LONG(std::lround(r.width)),
           topLeft.y + LONG(std::lround(r.height))};
    return true;
}
