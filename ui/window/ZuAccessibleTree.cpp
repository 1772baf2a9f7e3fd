/*
 * Places graphics items in the accessible tree by walking parent links. It finds the owning widget
 * and the text an item draws. It decides whether a plain item gets an object of its own. It also
 * finds the view and native window that show an item, and checks visibility along its whole chain.
 */
#include "ui/window/ZuAccessibleTree.h"

#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuWidgetItem.h"
#include "ui/window/ZuWindow.h"

namespace ZuAccessibleTree {

ZuWidgetItem* nearestWidgetAncestor(ZuGraphicsItem* item) {
    // Starts at the parent, so a widget passed in is never its own answer; a null item yields
    // null.
    for (ZuGraphicsItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
        if (auto* widget = zu_cast<ZuWidgetItem>(p))
            return widget;
    return nullptr;
}

std::wstring textOf(const ZuGraphicsItem* item) {
    auto* text = zu_cast<ZuGraphicsSimpleTextItem>(item);
    return text ? text->text().toStdString() : std::wstring();
}

bool isExposedItem(ZuGraphicsItem* item) {
    if (!item || zu_cast<ZuWidgetItem>(item))
        return false;
    if (item->accessibleName().isEmpty() && textOf(item).empty())
        return false;
    ZuWidgetItem* owner = nearestWidgetAncestor(item);
    // An item with no widget anywhere above it is not exposed either.
    return owner && owner->accessibleRole() == 0;
}

ZuGraphicsView* viewOf(const ZuGraphicsItem* item) {
    ZuGraphicsScene* scene = item ? item->scene() : nullptr;
    // Only the scene's first view counts when a scene is shown in several.
    return scene && !scene->views().empty() ? scene->views().front() : nullptr;
}
HWND handleOf(const ZuGraphicsItem* item) {
    ZuGraphicsView* view = viewOf(item);
    ZuWindow* window = view ? view->window() : nullptr;
    return window ? window->nativeHandle() : nullptr;
}

bool visibleChain(const ZuGraphicsItem* item) {
    // A hidden ancestor makes the item count as hidden whatever its own flag; null input gives
    // true.
    for (; item; item = item->parentItem())
        if (!item->isVisible())
            return false;
    return true;
}

} // namespace ZuAccessibleTree
