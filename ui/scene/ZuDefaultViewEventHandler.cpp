/*
 * Default handling for one view. It keeps a stack of hovered items, ordered from outermost
 * ancestor to innermost item, and sends leave and enter events as the pointer moves. It also moves
 * focus on click and on Tab, paints the viewport, and resets hover and focus on resize. It
 * observes the view's scene, so removed items drop out of the hover stack and the under-mouse
 * list. Items under the pointer are looked up at most once per mouse event and cached until the
 * next one. Any hover event sent may destroy this handler, so each loop checks a weak reference
 * before touching members again.
 */
#include "ui/scene/ZuDefaultViewEventHandler.h"

#include "ui/scene/ZuEventRoutes.h"

#include "ui/core/ZuClock.h"
#include "ui/scene/ZuGraphicsItem.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"

#include <algorithm>

ZU_DEFINE_CLASS(ZuDefaultViewEventHandler, ZuViewEventHandler, 0)

ZuDefaultViewEventHandler::ZuDefaultViewEventHandler(ZuGraphicsView* view) : ZuViewEventHandler(view) {
    // Observing starts at construction, and the destructor detaches, so the scene keeps no
    // observer pointer to a destroyed handler.
    if (view)
        attachScene(view->scene());
}

ZuDefaultViewEventHandler::~ZuDefaultViewEventHandler() {
    attachScene(nullptr);
}

void ZuDefaultViewEventHandler::attachScene(ZuGraphicsScene* scene) {
    // Attaching the same scene again keeps the hover state. A different scene clears the hover
    // stack and the cache, because they held the old scene's items.
    if (scene == m_observed)
        return;
    if (m_observed)
        m_observed->removeObserver(this);
    m_observed = scene;
    m_hoverStack.clear();
    m_underMouse.clear();
    m_underMouseValid = false;
    if (m_observed)
        m_observed->addObserver(this);
}

// Only removals matter. The item is erased from both lists before it goes, so later hover passes
// never send it a leave. Other change codes are ignored.
void ZuDefaultViewEventHandler::sceneChanged(int code, ZuGraphicsScene*, ZuGraphicsItem* item) {
    if (code != AboutToRemove)
        return;
    std::erase(m_hoverStack, item);
    std::erase(m_underMouse, item);
}

void ZuDefaultViewEventHandler::handleEvent(ZuSceneEvent* event) {
    // Every mouse event invalidates both this cache and the scene's items-at cache, since the
    // pointer may have moved.
    if (zu_cast<ZuMouseEvent>(event)) {
        m_underMouseValid = false;
        m_underMouse.clear();
        if (ZuGraphicsScene* scene = view() ? view()->scene() : nullptr)
            scene->invalidateItemsAtCache();
    }
    using Self = ZuDefaultViewEventHandler;
    static const ZuEventRoute<Self> routes[] = {
        ZU_INPUT_EVENT_ROUTES(Self),
        ZU_EVENT_ROUTE(Self, ZuPaintEvent, ZuPaintEvent, paint),
        ZU_EVENT_ROUTE(Self, ZuUpdateHoverEvent, ZuUpdateHoverEvent, updateHover),
    };
    zuRouteEvent(*this, event, routes);
}

const std::vector<ZuGraphicsItem*>& ZuDefaultViewEventHandler::itemsUnderMouse(ZuMouseEvent* event) {
    // The scene point is refreshed from the view point before the lookup. Without a view or scene
    // the result is an empty list, still marked valid until the next mouse event.
    if (!m_underMouseValid) {
        m_underMouse.clear();
        ZuGraphicsView* v = view();
        if (v && v->scene()) {
            event->prepareForView(v);
            m_underMouse =
                v->scene()->itemsAt(ZuPointF{double(event->scenePoint.x), double(event->scenePoint.y)});
        }
        m_underMouseValid = true;
    }
    return m_underMouse;
}

void ZuDefaultViewEventHandler::mousePress(ZuMouseEvent* event) {
    hoverUpdate(event);
    clickFocus(event);
}

void ZuDefaultViewEventHandler::mouseRelease(ZuMouseEvent* event) {
    hoverUpdate(event);
}

void ZuDefaultViewEventHandler::mouseMove(ZuMouseEvent* event) {
    hoverUpdate(event);
}

namespace {
bool acceptsHover(const ZuGraphicsItem* item) {
    return item && item->hasItemFlag(ZuGraphicsItem::AcceptsHover);
}
} // namespace

void ZuDefaultViewEventHandler::hoverUpdate(ZuMouseEvent* event) {
    ZuGraphicsView* v = view();
    ZuGraphicsScene* scene = v ? v->scene() : nullptr;
    // Hover stays frozen while any item grabs the mouse.
    if (!scene || scene->mouseGrabber())
        return;
    // A copy, because removal notices during leave or enter events edit the cached list.
    const std::vector<ZuGraphicsItem*> under = itemsUnderMouse(event);
    ZuGraphicsItem* hover = nullptr;
    // The first hover-accepting item in the list wins.
    for (ZuGraphicsItem* item : under)
        if (acceptsHover(item)) {
            hover = item;
            break;
        }
    // Failing that, the nearest hover-accepting ancestor of the first listed item is used.
    if (!hover && !under.empty())
        for (ZuGraphicsItem* up = under.front()->parentItem(); up && !hover; up = up->parentItem())
            if (acceptsHover(up))
                hover = up;

    // `common` is the deepest hover-accepting ancestor shared with the current innermost hovered
    // item. It is kept only when it lies in the same top-level tree and is on the stack.
    // `position` is its index, or -1 when there is none. Items above `position` get a leave, and
    // items from `hover` up to, but not including, `common` get an enter.
    ZuGraphicsItem* common = nullptr;
    int position = -1;
    if (hover && !m_hoverStack.empty()) {
        ZuGraphicsItem* ancestor = hover->commonAncestorItem(m_hoverStack.back());
        while (ancestor && !acceptsHover(ancestor))
            ancestor = ancestor->parentItem();
        if (ancestor && ancestor->topLevelItem() == hover->topLevelItem()) {
            common = ancestor;
            auto it = std::find(m_hoverStack.begin(), m_hoverStack.end(), common);
            position = it == m_hoverStack.end() ? -1 : int(it - m_hoverStack.begin());
            if (position < 0)
                common = nullptr;
        }
    }
    // A leave or enter handler may delete the window, and this handler with its view.
    ZuWeakRef viewRef(v);
    // Example: with stack [A, B, C] and `common` B at position 1, only C is popped and left. With
    // position -1 the whole stack empties.
    while (int(m_hoverStack.size()) > position + 1) {
        ZuGraphicsItem* leaving = m_hoverStack.back();
        m_hoverStack.pop_back();
        if (acceptsHover(leaving)) {
            ZuHoverLeaveEvent leave;
            v->sendEventTo(leaving, &leave);
            if (!viewRef.get())
                return;
        }
    }
    // With no hover target, position stayed -1, so the stack is now empty and nothing is entered.
    if (!hover)
        return;
    // Collected innermost first, then pushed outermost first, so the stack keeps ancestors below
    // descendants.
    std::vector<ZuGraphicsItem*> entering;
    for (ZuGraphicsItem* item = hover; item && item != common; item = item->parentItem())
        entering.push_back(item);
    // Items between `hover` and `common` that do not accept hover are pushed but get no enter.
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        ZuGraphicsItem* item = *it;
        m_hoverStack.push_back(item);
        if (acceptsHover(item)) {
            ZuHoverEnterEvent enter;
            v->sendEventTo(item, &enter);
            if (!viewRef.get())
                return;
        }
    }
}

// The first focusable, enabled, click-focus item under the pointer gets focus. An item flagged
// `StopsClickFocus` ends the search, as does an empty list.
void ZuDefaultViewEventHandler::clickFocus(ZuMouseEvent* event) {
    ZuGraphicsView* v = view();
    ZuGraphicsScene* scene = v ? v->scene() : nullptr;
    if (!scene || scene->mouseGrabber())
        return;
    const std::vector<ZuGraphicsItem*> under = itemsUnderMouse(event);
    for (ZuGraphicsItem* item : under) {
        if (item->hasItemFlag(ZuGraphicsItem::Focusable) && item->isEnabled() &&
            (item->focusPolicy() & ZuGraphicsItem::ClickFocus)) {
            if (!item->hasFocus())
                scene->setFocusItem(item, ZuGraphicsItem::MouseFocusReason);
            return;
        }
        if (item->hasItemFlag(ZuGraphicsItem::StopsClickFocus))
            break;
    }
    // Reached when no item took focus. Focus is cleared unless the scene has `KeepFocus`.
    if (!(scene->flags() & ZuGraphicsScene::KeepFocus))
        scene->setFocusItem(nullptr, ZuGraphicsItem::MouseFocusReason);
}

// Tab moves focus only when there is no keyboard grabber, and either nothing has focus or the
// focus item lets the view handle Tab.
void ZuDefaultViewEventHandler::keyDown(ZuKeyEvent* event) {
    ZuGraphicsView* v = view();
    ZuGraphicsScene* scene = v ? v->scene() : nullptr;
    if (!scene || scene->specialItem(ZuGraphicsScene::KeyboardGrabberSlot))
        return;
    ZuGraphicsItem* focus = scene->focusItem();
    if (focus && !focus->hasItemFlag(ZuGraphicsItem::ViewHandlesTab))
        return;
    // Tab held with Control or Alt is left unhandled.
    if (event->key != VK_TAB || (event->modifiers & (ZuKeyEvent::Control | ZuKeyEvent::Alt)))
        return;
    // Shift goes backwards. The event is accepted only if focus actually moved.
    if (scene->focusNextPrevChild(!(event->modifiers & ZuKeyEvent::Shift)))
        event->accept();
    else
        event->ignore();
}

// The entered item becomes the scene's hover slot, which mouse-move targeting prefers over a
// search by point.
void ZuDefaultViewEventHandler::hoverEnter(ZuHoverEvent* event) {
    if (ZuGraphicsScene* scene = view() ? view()->scene() : nullptr)
        scene->setSpecialItem(ZuGraphicsScene::HoverSlot, event->explicitTarget());
    m_hoverTime = monotonicMilliseconds();
}

void ZuDefaultViewEventHandler::hoverGain(ZuHoverEvent*) {
    m_hoverTime = monotonicMilliseconds();
}

void ZuDefaultViewEventHandler::hoverLeave(ZuHoverEvent* event) {
    ZuGraphicsView* v = view();
    ZuGraphicsScene* scene = v ? v->scene() : nullptr;
    if (!scene)
        return;
    // Route it first, so the item sees its leave before the slot moves on.
    ZuWeakRef self(this);
    if (ZuGraphicsItem* target = event->findTarget(scene)) {
        scene->sendEventTo(target, event);
    }
    if (!self.get())
        return;
    event->accept();
    // The hover slot falls back to the innermost item still on the stack, or null when the stack
    // is empty.
    scene->setSpecialItem(ZuGraphicsScene::HoverSlot, m_hoverStack.empty() ? nullptr : m_hoverStack.back());
    if (!m_hoverStack.empty())
        m_hoverTime = monotonicMilliseconds();
}

void ZuDefaultViewEventHandler::resize(ZuResizeEvent* event) {
    ZuGraphicsView* v = view();
    if (!v)
        return;
    // The scene rect and the viewport follow the client size. For example, an 800 by 600 client
    // sets both to 0, 0, 800, 600.
    ZuRectF client{0, 0, event->clientWidth, event->clientHeight};
    v->setSceneRect(client);
    v->setViewport(client);
    ZuWeakRef self(this);
    // Every stacked item gets a leave, innermost first, with no check that it accepts hover. Focus
    // and hover time are reset afterwards.
    while (!m_hoverStack.empty()) {
        ZuGraphicsItem* leaving = m_hoverStack.back();
        m_hoverStack.pop_back();
        ZuHoverLeaveEvent leave;
        v->sendEventTo(leaving, &leave);
        if (!self.get())
            return;
    }
    if (ZuGraphicsScene* scene = v->scene())
        scene->clearFocus();
    m_hoverTime = 0;
}

// Paint is accepted even when there is no view to draw.
void ZuDefaultViewEventHandler::paint(ZuPaintEvent* event) {
    if (ZuGraphicsView* v = view())
        v->drawViewPort(event->painter, event->exposedRect);
    event->accept();
}

// Forces a fresh lookup from the event that caused the refresh. The scene handler sends this after
// implicit grabs end.
void ZuDefaultViewEventHandler::updateHover(ZuUpdateHoverEvent* event) {
    if (event->cause) {
        m_underMouseValid = false;
        hoverUpdate(event->cause);
    }
    event->accept();
}
