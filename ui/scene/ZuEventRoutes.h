#pragma once

#include "ui/scene/ZuSceneEvent.h"

#include <cstddef>

// The member of a handler that takes the events of one exact class. The default
// handlers route an event through a table of these, one dispatch for all of
// them, instead of a ladder of comparisons each.
template <typename Handler> struct ZuEventRoute {
    const ZuClassRecord* (*record)();
    void (*deliver)(Handler&, ZuSceneEvent*);
};

// Delivers `event` through the route of its exact class; false when there is none.
template <typename Handler, size_t N>
bool zuRouteEvent(Handler& handler, ZuSceneEvent* event, const ZuEventRoute<Handler> (&routes)[N]) {
    const ZuClassRecord* type = event->eventType();
    for (const ZuEventRoute<Handler>& route : routes) {
        if (route.record() == type) {
            route.deliver(handler, event);
            return true;
        }
    }
    return false;
}

// A route to `Handler::method` for events of class `Event`, handed over as their
// family `Family` (the handlers' members take the family). Written inside a
// member of the handler, so that protected members can be named.
#define ZU_EVENT_ROUTE(Handler, Event, Family, method)                                                       \
    ZuEventRoute<Handler> {                                                                                  \
        &Event::staticRecord,                                                                                \
            [](Handler& handler, ZuSceneEvent* event) { handler.method(static_cast<Family*>(event)); }       \
    }

// The routes the scene's and the view's default handlers share: pointer, keys,
// hover and size, each to the member of the same name.
#define ZU_INPUT_EVENT_ROUTES(Handler)                                                                       \
    ZU_EVENT_ROUTE(Handler, ZuMouseDownEvent, ZuMouseEvent, mousePress),                                     \
        ZU_EVENT_ROUTE(Handler, ZuMouseUpEvent, ZuMouseEvent, mouseRelease),                                 \
        ZU_EVENT_ROUTE(Handler, ZuMouseMoveEvent, ZuMouseEvent, mouseMove),                                  \
        ZU_EVENT_ROUTE(Handler, ZuKeyDownEvent, ZuKeyEvent, keyDown),                                        \
        ZU_EVENT_ROUTE(Handler, ZuKeyUpEvent, ZuKeyEvent, keyUp),                                            \
        ZU_EVENT_ROUTE(Handler, ZuCharEvent, ZuCharEvent, charEvent),                                        \
        ZU_EVENT_ROUTE(Handler, ZuHoverEnterEvent, ZuHoverEvent, hoverEnter),                                \
        ZU_EVENT_ROUTE(Handler, ZuHoverGainEvent, ZuHoverEvent, hoverGain),                                  \
        ZU_EVENT_ROUTE(Handler, ZuHoverLeaveEvent, ZuHoverEvent, hoverLeave),                                \
        ZU_EVENT_ROUTE(Handler, ZuResizeEvent, ZuResizeEvent, resize)
