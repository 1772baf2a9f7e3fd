/*
 * Routes a scene event through three levels: the view's handler, then the scene's handler, then a
 * target item that the event finds itself, stopping at the first that accepts. Item delivery
 * either bubbles from the target through its parents or, for downward events, walks the target's
 * subtree depth first, starting from the last child. Each acceptance by an item is reported to
 * that item's scene as an accepted-event notice. Weak references guard every step, because any
 * handler may destroy the view, scene or item it was given.
 */
#include "ui/scene/ZuEventDispatcher.h"

#include "ui/scene/ZuEventHandler.h"
#include "ui/scene/ZuGraphicsItem.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuSceneEvent.h"

#include <atomic>

// Created on first use. If two threads race, the loser deletes its own copy and both return the
// winner's instance.
ZuEventDispatcher* ZuEventDispatcher::instance() {
    static std::atomic<ZuEventDispatcher*> g_dispatcher{nullptr};
    ZuEventDispatcher* current = g_dispatcher.load(std::memory_order_acquire);
    if (current)
        return current;
    auto* mine = new ZuEventDispatcher;
    if (g_dispatcher.compare_exchange_strong(current, mine, std::memory_order_acq_rel))
        return mine;
    delete mine;
    return current;
}

bool ZuEventDispatcher::sendToView(ZuGraphicsView* view, ZuSceneEvent* event) {
    if (!view || !event)
        return false;
    // Counts dispatches in progress, including nested ones started from inside handlers.
    ++m_nesting;
    event->setView(view);
    ZuWeakRef viewRef(view);
    // The view's handler sees the event first. Only an unaccepted event whose view is still alive
    // goes on.
    bool accepted = view->eventHandler() && view->eventHandler()->process(event);
    if (!accepted && viewRef.get()) {
        ZuGraphicsScene* scene = view->scene();
        // Maps the view point into scene coordinates before the scene and item stages.
        event->prepareForView(view);
        ZuWeakRef sceneRef(scene);
        // The scene's handler may have deleted the window, its scene and its view.
        if (scene && !sendToScene(scene, event) && sceneRef.get()) {
            if (ZuGraphicsItem* target = event->findTarget(scene)) {
                // Item coordinates are computed for the target only, not for the parents reached
                // by bubbling.
                event->prepareForItem(target);
                sendToItem(target, event);
            }
        }
    }
    --m_nesting;
    return event->isAccepted();
}

bool ZuEventDispatcher::sendToScene(ZuGraphicsScene* scene, ZuSceneEvent* event) {
    if (!scene || !event)
        return false;
    ZuSceneEventHandler* handler = scene->eventHandler();
    return handler && handler->process(event);
}

// An item receives the event only if it has a handler and the event accepts that item. An item
// reached by bubbling or descent, rather than directly, must also opt in through the matching
// `Receives` flag. Returns true only when the event ends up accepted.
bool ZuEventDispatcher::deliverTo(ZuGraphicsItem* item, ZuSceneEvent* event, bool bubbled) {
    ZuItemEventHandler* handler = item->eventHandler();
    if (!handler || !event->acceptsItem(item))
        return false;
    // Example: a bubbled mouse event reaching a parent whose handler lacks `ReceivesBubbled` skips
    // that parent, and bubbling continues to the parent's own parent.
    uint32_t wanted = event->deliversDownwards() ? ZuItemEventHandler::ReceivesDownward
                                                 : ZuItemEventHandler::ReceivesBubbled;
    if (bubbled && !(handler->flags() & wanted))
        return false;
    ZuWeakRef itemRef(item);
    handler->deliver(event);
    if (!event->isAccepted())
        return false;
    // The item may be gone (destroyed in its own handler): then no one is told.
    if (ZuGraphicsItem* alive = zu_cast<ZuGraphicsItem>(itemRef.get())) {
        event->setAcceptingItem(alive);
        if (ZuGraphicsScene* scene = alive->scene()) {
            ZuEventAcceptedEvent accepted(event);
            sendToScene(scene, &accepted);
        }
    }
    return true;
}

// `m_downwardDepth` is nonzero below the starting item, so only handlers flagged
// `ReceivesDownward` are called there. Children are visited last to first, and the first
// acceptance ends the walk.
bool ZuEventDispatcher::deliverDownwards(ZuGraphicsItem* item, ZuSceneEvent* event) {
    ZuWeakRef itemRef(item);
    if (deliverTo(item, event, event->m_downwardDepth > 0))
        return true;
    if (!itemRef.get())
        return false;
    auto children = item->childItems();
    // Held weakly, since a handler may delete siblings during the descent.
    std::vector<ZuWeakRef> refs(children.begin(), children.end());
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        ZuGraphicsItem* child = zu_cast<ZuGraphicsItem>(it->get());
        if (!child)
            continue;
        ++event->m_downwardDepth;
        bool done = deliverDownwards(child, event);
        --event->m_downwardDepth;
        if (done)
            return true;
    }
    return false;
}

// The target is offered the event at bubble depth 0. Its parents follow with a rising depth until
// one accepts, the chain ends, or the current item is destroyed.
bool ZuEventDispatcher::sendToItem(ZuGraphicsItem* item, ZuSceneEvent* event) {
    if (!item || !event)
        return false;
    ++m_nesting;
    if (event->deliversDownwards()) {
        deliverDownwards(item, event);
    } else {
        ZuWeakRef current(item);
        while (ZuGraphicsItem* target = zu_cast<ZuGraphicsItem>(current.get())) {
            // `deliverTo` sees a nonzero depth for every item above the first, so those items need
            // `ReceivesBubbled`.
            if (deliverTo(target, event, event->m_bubbleDepth > 0))
                break;
            // A handler that did not accept may still have deleted its item.
            if (!current.get())
                break;
            // Read through `target` after the liveness check above, since `current` is still
            // alive.
            ZuGraphicsItem* parent = target->parentItem();
            if (!parent)
                break;
            ++event->m_bubbleDepth;
            current = parent;
        }
    }
    --m_nesting;
    return event->isAccepted();
}
