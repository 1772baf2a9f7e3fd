/*
 * Default handler for one scene item. It ignores null or already accepted events and sends the
 * rest, by exact class, through a route table to the member of the matching role. The hover and
 * focus members shown here take no further action on the event. Each asks the owning item, when
 * there is one, to update, so its look can follow hover and focus changes.
 */
#include "ui/scene/ZuDefaultItemEventHandler.h"

#include "ui/scene/ZuEventRoutes.h"

#include "ui/scene/ZuDragEvents.h"
#include "ui/scene/ZuGraphicsItem.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"

ZU_DEFINE_CLASS(ZuDefaultItemEventHandler, ZuItemEventHandler, ZU_TAG('D', 'I', 'E', 'H'))

void ZuDefaultItemEventHandler::handleEvent(ZuSceneEvent* event) {
    // An event that an earlier handler or listener accepted is not routed again.
    if (!event || event->isAccepted())
        return;
    using Self = ZuDefaultItemEventHandler;
    // Built on the first call and shared by every instance. Matching is by exact class, so an
    // event class not listed here, even a subclass of a listed one, is left unrouted.
    static const ZuEventRoute<Self> routes[] = {
        ZU_EVENT_ROUTE(Self, ZuMouseDownEvent, ZuMouseEvent, mouseDown),
        ZU_EVENT_ROUTE(Self, ZuMouseUpEvent, ZuMouseEvent, mouseUp),
        ZU_EVENT_ROUTE(Self, ZuMouseWheelEvent, ZuMouseEvent, mouseWheel),
        ZU_EVENT_ROUTE(Self, ZuMouseMoveEvent, ZuMouseEvent, mouseMove),
        ZU_EVENT_ROUTE(Self, ZuMouseDbClickEvent, ZuMouseEvent, mouseDbClick),
        ZU_EVENT_ROUTE(Self, ZuMouseClickedEvent, ZuMouseEvent, mouseClicked),
        ZU_EVENT_ROUTE(Self, ZuKeyDownEvent, ZuKeyEvent, keyDown),
        ZU_EVENT_ROUTE(Self, ZuKeyUpEvent, ZuKeyEvent, keyUp),
        ZU_EVENT_ROUTE(Self, ZuCharEvent, ZuCharEvent, charEvent),
        ZU_EVENT_ROUTE(Self, ZuHoverEnterEvent, ZuHoverEvent, hoverEnter),
        ZU_EVENT_ROUTE(Self, ZuHoverLeaveEvent, ZuHoverEvent, hoverLeave),
        ZU_EVENT_ROUTE(Self, ZuFocusInEvent, ZuFocusEvent, focusIn),
        ZU_EVENT_ROUTE(Self, ZuFocusOutEvent, ZuFocusEvent, focusOut),
        ZU_EVENT_ROUTE(Self, ZuDragStartEvent, ZuSceneDragEvent, dragStart),
        ZU_EVENT_ROUTE(Self, ZuDragMoveEvent, ZuSceneDragEvent, dragMove),
        ZU_EVENT_ROUTE(Self, ZuDragEndEvent, ZuSceneDragEvent, dragEnd),
    };
    // An event with no route stays unaccepted, so the dispatcher may bubble it to the parent item.
    zuRouteEvent(*this, event, routes);
}

// The event is not accepted here, so delivery still continues past this item.
void ZuDefaultItemEventHandler::hoverEnter(ZuHoverEvent*) {
    if (ZuGraphicsItem* owner = item())
        owner->update();
}
void ZuDefaultItemEventHandler::hoverLeave(ZuHoverEvent*) {
    if (ZuGraphicsItem* owner = item())
        owner->update();
}
void ZuDefaultItemEventHandler::focusIn(ZuFocusEvent*) {
    if (ZuGraphicsItem* owner = item())
        owner->update();
}
void ZuDefaultItemEventHandler::focusOut(ZuFocusEvent*) {
    if (ZuGraphicsItem* owner = item())
        owner->update();
}
