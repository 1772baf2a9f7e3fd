/*
 * Scene-level default handling of pointer gestures. A press records the pressed item and then
 * either starts a drag on a movable item or takes an implicit mouse grab on a click-focusable one.
 * A move forwards drag motion. A release turns a press and release on the same item into a click,
 * ends any drag with end and drop events, and drops implicit grabs before each view recomputes
 * hover. The state for one gesture lives in the scene's pressed, drag and dragged-since slots plus
 * the implicit grab count, so press, move and release are expected in that order.
 */
#include "ui/scene/ZuDefaultSceneEventHandler.h"

#include "ui/scene/ZuDragEvents.h"
#include "ui/scene/ZuEventDispatcher.h"
#include "ui/scene/ZuEventRoutes.h"
#include "ui/scene/ZuGraphicsItem.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"

ZU_DEFINE_CLASS(ZuDefaultSceneEventHandler, ZuSceneEventHandler, 0)

void ZuDefaultSceneEventHandler::handleEvent(ZuSceneEvent* event) {
    using Self = ZuDefaultSceneEventHandler;
    // The shared input routes, plus the wheel and the notice the dispatcher sends after an item
    // accepts an event.
    static const ZuEventRoute<Self> routes[] = {
        ZU_INPUT_EVENT_ROUTES(Self),
        ZU_EVENT_ROUTE(Self, ZuMouseWheelEvent, ZuMouseEvent, mouseWheel),
        ZU_EVENT_ROUTE(Self, ZuEventAcceptedEvent, ZuEventAcceptedEvent, eventAccepted),
    };
    zuRouteEvent(*this, event, routes);
}

void ZuDefaultSceneEventHandler::releaseImplicitGrabs() {
    ZuGraphicsScene* s = scene();
    if (!s)
        return;
    // Pops grabs only while the scene's top grab is still implicit, so an explicit grab taken
    // later stays in place.
    while (m_implicitGrabs > 0 && s->mouseGrabber() && s->topGrabIsImplicit()) {
        s->ungrabMouse(s->mouseGrabber());
        --m_implicitGrabs;
    }
    // The count is zeroed even when some grabs were not popped. For example, with 2 counted and an
    // explicit grab on top, nothing is released and the count becomes 0.
    m_implicitGrabs = 0;
}

void ZuDefaultSceneEventHandler::mousePress(ZuMouseEvent* event) {
    ZuGraphicsScene* s = scene();
    if (!s)
        return;
    // Leftover implicit grabs from an earlier press go first; otherwise `findTarget` would return
    // the stale grabber.
    releaseImplicitGrabs();
    ZuGraphicsItem* target = event->findTarget(s);
    // Set even when the target is null, which clears the slot for a press on empty space.
    s->setSpecialItem(ZuGraphicsScene::PressedSlot, target);
    if (!target)
        return;
    // A movable item starts a drag instead of being grabbed. The drag slot takes whatever item the
    // drag-start handlers named, possibly none.
    if (target->hasItemFlag(ZuGraphicsItem::Movable)) {
        ZuDragStartEvent start;
        start.mouse.copyMouseData(*event);
        s->sendEventTo(target, &start);
        s->setSpecialItem(ZuGraphicsScene::DragSlot, start.dragItem());
    } else if ((target->acceptedMouseButtons() & event->buttons) &&
               (target->focusPolicy() & ZuGraphicsItem::ClickFocus)) {
        // The `true` argument marks the grab as implicit, which `releaseImplicitGrabs` checks
        // before popping it.
        s->grabMouse(target, true);
        ++m_implicitGrabs;
    }
}

void ZuDefaultSceneEventHandler::mouseMove(ZuMouseEvent* event) {
    ZuGraphicsScene* s = scene();
    if (!s)
        return;
    // A null result means the event is not a move event, so it has no delta to forward.
    auto* move = zu_cast<ZuMouseMoveEvent>(event);
    ZuGraphicsItem* drag = s->specialItem(ZuGraphicsScene::DragSlot);
    // Clearing dragged-since here keeps a later release on the pressed item eligible as a click.
    if (!drag || !move) {
        s->setSpecialItem(ZuGraphicsScene::DraggedSinceSlot, nullptr);
        return;
    }
    // Pins this move to the dragged item, so routing that follows skips the search by point.
    event->setExplicitTarget(drag);
    // A non-null dragged-since slot suppresses the click on release.
    s->setSpecialItem(ZuGraphicsScene::DraggedSinceSlot, drag);
    ZuDragMoveEvent dragMove;
    dragMove.mouse.copyMouseData(*event);
    dragMove.setDragItem(drag);
    dragMove.scenePoint = event->scenePoint;
    dragMove.delta = move->delta;
    s->sendEventTo(drag, &dragMove);
}

void ZuDefaultSceneEventHandler::mouseRelease(ZuMouseEvent* event) {
    ZuGraphicsScene* s = scene();
    if (!s)
        return;
    // Any handler called below may destroy the scene, so this weak reference is checked after each
    // send before `s` is used again.
    ZuWeakRef sceneRef(s);
    if (ZuGraphicsItem* pressed = s->specialItem(ZuGraphicsScene::PressedSlot)) {
        ZuGraphicsItem* target = event->findTarget(s);
        // One press gives at most one click.
        s->setSpecialItem(ZuGraphicsScene::PressedSlot, nullptr);
        // Press and release on the same item give a click only when the release point lies inside
        // the bounding rect, with the left and top edges included and the right and bottom
        // excluded, and no drag moved since the press. For example, with bounds x 0 and width 10,
        // a local x of 9.9 counts and 10 does not.
        if (target == pressed) {
            // The release still reaches it once the implicit grab is gone.
            event->setExplicitTarget(pressed);
            // The rounded integer scene point is mapped back into the item's own coordinates for
            // the bounds test.
            ZuPointF local =
                pressed->mapFromScene(ZuPointF{double(event->scenePoint.x), double(event->scenePoint.y)});
            ZuRectF bounds = pressed->boundingRect();
            bool inside = local.x >= bounds.x && local.x < bounds.x + bounds.width && local.y >= bounds.y &&
                          local.y < bounds.y + bounds.height;
            if (inside && !s->specialItem(ZuGraphicsScene::DraggedSinceSlot)) {
                ZuMouseClickedEvent clicked;
                clicked.copyMouseData(*event);
                clicked.setClickedItem(pressed);
                clicked.setView(event->view());
                s->sendEvent(&clicked);
            }
        } else {
            // Released over another item or empty space: the pressed item still gets a copy of the
            // up event, and the original is marked accepted.
            ZuMouseUpEvent copy;
            copy.copyMouseData(*event);
            copy.setView(event->view());
            s->sendEventTo(pressed, &copy);
            event->accept();
        }
    }
    if (!sceneRef.get())
        return;
    // The drag end goes to the dragged item, then a drop goes to whichever item under the point
    // accepts drops. The slot is cleared first, so a reentrant release finds no drag.
    if (ZuGraphicsItem* drag = s->specialItem(ZuGraphicsScene::DragSlot)) {
        event->setExplicitTarget(drag);
        s->setSpecialItem(ZuGraphicsScene::DragSlot, nullptr);
        ZuDragEndEvent end;
        end.mouse.copyMouseData(*event);
        end.setDragItem(drag);
        s->sendEventTo(drag, &end);
        if (!sceneRef.get())
            return;
        ZuDragDropEvent drop;
        drop.copyMouseData(*event);
        drop.setDraggedItem(drag);
        s->sendEvent(&drop);
        if (!sceneRef.get())
            return;
    }
    // Hover updates are skipped while a grabber exists, so once the implicit grab is gone each
    // view recomputes hover from this release.
    if (m_implicitGrabs > 0) {
        releaseImplicitGrabs();
        std::vector<ZuGraphicsView*> views = s->views();
        // Views are held weakly because a hover handler may destroy a view. The scene is checked
        // before each view.
        std::vector<ZuWeakRef> viewRefs(views.begin(), views.end());
        for (ZuWeakRef& viewRef : viewRefs) {
            auto* view = zu_cast<ZuGraphicsView>(viewRef.get());
            if (!sceneRef.get())
                return;
            if (!view)
                continue;
            ZuUpdateHoverEvent update(event);
            ZuEventDispatcher::instance()->sendToView(view, &update);
        }
    }
}

// When an item accepted a mouse-down, the pressed slot moves to that item instead of the target
// chosen by point in `mousePress`.
void ZuDefaultSceneEventHandler::eventAccepted(ZuEventAcceptedEvent* event) {
    ZuSceneEvent* accepted = event->acceptedEvent();
    ZuGraphicsScene* s = scene();
    if (s && accepted && accepted->eventType() == ZuMouseDownEvent::staticRecord())
        s->setSpecialItem(ZuGraphicsScene::PressedSlot, accepted->acceptingItem());
}
