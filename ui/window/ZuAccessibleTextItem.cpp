/*
 * Answers accessibility queries for a leaf item: a text, or a named plain item, below a widget.
 * Every answer is read straight from the wrapped graphics item. Whether the item counts as a link
 * decides its role, its state and its default action together, so the three stay consistent. Hit
 * testing and focus only ever report the object itself, never a child.
 */
#include "ui/window/ZuAccessibleTextItem.h"

#include "ui/scene/ZuGraphicsScene.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuWidgetEventHandler.h"
#include "ui/window/ZuAccessibleTree.h"

using namespace ZuAccessibleTree;

namespace {

// A text that takes clicks through a widget handler is read as a link.
bool isLink(const ZuGraphicsItem* item) {
    return zu_cast<ZuGraphicsSimpleTextItem>(item) && zu_cast<ZuWidgetEventHandler>(item->eventHandler()) &&
           (item->acceptedMouseButtons() & ZuGraphicsItem::LeftButton);
}

} // namespace

std::wstring ZuAccessibleTextItem::name() {
    std::wstring own = item()->accessibleName().toStdString();
    // A given accessible name wins. An empty one falls back to the drawn text, which is empty for
    // anything that is not a simple text item.
    return own.empty() ? textOf(item()) : own;
}

std::wstring ZuAccessibleTextItem::value() {
    return textOf(item());
}

long ZuAccessibleTextItem::role() {
    if (isLink(item()))
        return ROLE_SYSTEM_LINK;
    if (zu_cast<ZuGraphicsPixmapItem>(item()))
        return ROLE_SYSTEM_GRAPHIC;
    return ROLE_SYSTEM_STATICTEXT;
}

long ZuAccessibleTextItem::state() {
    long s = itemState();
    s |= isLink(item()) ? STATE_SYSTEM_LINKED : STATE_SYSTEM_READONLY;
    return s;
}

std::wstring ZuAccessibleTextItem::defaultAction() {
    return isLink(item()) ? L"Click" : std::wstring();
}

bool ZuAccessibleTextItem::doDefaultAction() {
    // Only links act, and the result of sendClick is passed on unchanged.
    return isLink(item()) && sendClick();
}

ZuAccessibleBase* ZuAccessibleTextItem::hitTest(long x, long y, bool& self) {
    RECT r{};
    // A hit needs every item up the parent chain to be visible and the point to lie inside the
    // rectangle that location fills in, with the right and bottom edges excluded.
    self = visibleChain(item()) && location(r) && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return nullptr;
}

ZuAccessibleBase* ZuAccessibleTextItem::focusObject(bool& self) {
    ZuGraphicsItem* it = item();
    self = it->scene() && it->scene()->isActive() && it->scene()->focusItem() == it;
    return nullptr;
}
