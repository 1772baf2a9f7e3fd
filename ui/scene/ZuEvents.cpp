/*
 * Defines the scene event classes. For each class it sets how the event finds its target item,
 * which items may accept it, and how its positions are mapped. Positional events map the view
 * point to a scene point on reaching a scene, and the scene point to an item point at the target,
 * rounding to whole pixels. A target search stores its result in the event as a searched flag plus
 * target, so repeated `findTarget` calls during one dispatch give the same item. Mouse events
 * prefer the scene's mouse grabber, key events the keyboard grabber and then the focus item, while
 * drops and hit tests search under the point.
 */
#include "ui/scene/ZuDragEvents.h"
#include "ui/scene/ZuGraphicsItem.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"

#include <cmath>

// The route tables compare an event's exact record with these, so a class defined here is routed
// only where it is listed by name.
ZU_DEFINE_CLASS(ZuSceneEvent, ZuEvent, 0)
ZU_DEFINE_CLASS(ZuEventAcceptedEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuMouseEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuSceneMouseEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuMouseDownEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuMouseUpEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuMouseDbClickEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuMouseHoverEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuMouseLeaveEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuMouseMoveEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuMouseWheelEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuMouseClickedEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuDragDropEvent, ZuMouseEvent, 0)
ZU_DEFINE_CLASS(ZuKeyEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuKeyDownEvent, ZuKeyEvent, 0)
ZU_DEFINE_CLASS(ZuKeyUpEvent, ZuKeyEvent, 0)
ZU_DEFINE_CLASS(ZuCharEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuHoverEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuHoverEnterEvent, ZuHoverEvent, 0)
ZU_DEFINE_CLASS(ZuHoverGainEvent, ZuHoverEvent, 0)
ZU_DEFINE_CLASS(ZuHoverLeaveEvent, ZuHoverEvent, 0)
ZU_DEFINE_CLASS(ZuFocusEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuFocusInEvent, ZuFocusEvent, 0)
ZU_DEFINE_CLASS(ZuFocusOutEvent, ZuFocusEvent, 0)
ZU_DEFINE_CLASS(ZuFocusGainEvent, ZuFocusEvent, 0)
ZU_DEFINE_CLASS(ZuSceneDragEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuDragStartEvent, ZuSceneDragEvent, 0)
ZU_DEFINE_CLASS(ZuDragEndEvent, ZuSceneDragEvent, 0)
ZU_DEFINE_CLASS(ZuDragMoveEvent, ZuSceneDragEvent, 0)
ZU_DEFINE_CLASS(ZuWinEventBase, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuWinEvent, ZuWinEventBase, 0)
ZU_DEFINE_CLASS(ZuResizeEvent, ZuWinEventBase, 0)
ZU_DEFINE_CLASS(ZuMoveEvent, ZuWinEventBase, 0)
ZU_DEFINE_CLASS(ZuWinOnShowEvent, ZuWinEventBase, 0)
ZU_DEFINE_CLASS(ZuNcHitTestEvent, ZuWinEvent, 0)
ZU_DEFINE_CLASS(ZuWinCommandEventBase, ZuWinEventBase, 0)
ZU_DEFINE_CLASS(ZuWinCommandEvent, ZuWinCommandEventBase, 0)
ZU_DEFINE_CLASS(ZuWinSysCommandEvent, ZuWinCommandEventBase, 0)
ZU_DEFINE_CLASS(ZuWindowEvent, ZuWinEventBase, 0)
ZU_DEFINE_CLASS(ZuPaintEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuEraseBkgndEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuMouseNcToClientEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuUpdateHoverEvent, ZuSceneEvent, 0)
ZU_DEFINE_CLASS(ZuWidgetEvent, ZuSceneEvent, 0)

namespace {
ZuGraphicsItem* asItem(ZuRttiObject* object) {
    return zu_cast<ZuGraphicsItem>(object);
}
bool hasFocusOrGrab(ZuGraphicsItem* item) {
    return item->hasFocus() || (item->scene() && item->scene()->mouseGrabber() == item);
}
// `lround` rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
ZuPoint rounded(const ZuPointF& p) {
    return {int32_t(std::lround(p.x)), int32_t(std::lround(p.y))};
}
ZuPointF exact(const ZuPoint& p) {
    return {double(p.x), double(p.y)};
}

// The mapping every event with a position does on its way: view point to
// scene point when it reaches the scene, scene point to item point at each item.
void mapViewToScene(ZuGraphicsView* view, const ZuPoint& viewPoint, ZuPoint& scenePoint) {
    // Without a view the scene point is left unchanged.
    if (view)
        scenePoint = rounded(view->mapToScene(exact(viewPoint)));
}
void mapSceneToItem(ZuGraphicsItem* item, const ZuPoint& scenePoint, ZuPoint& itemPoint) {
    if (item)
        itemPoint = rounded(item->mapFromScene(exact(scenePoint)));
}

// Topmost item under the scene point that `event` accepts; ends after an item
// that blocks the mouse.
ZuGraphicsItem* firstAcceptingAt(const ZuSceneEvent& event, ZuGraphicsScene* scene,
                                 const ZuPoint& scenePoint) {
    // An item that blocks the mouse ends the search even if it did not accept, so items beneath it
    // are never chosen.
    for (ZuGraphicsItem* item : scene->itemsAt(exact(scenePoint))) {
        if (event.acceptsItem(item))
            return item;
        if (item->hasItemFlag(ZuGraphicsItem::BlocksMouse))
            break;
    }
    return nullptr;
}
} // namespace

// ZuSceneEvent ----------------------------------------------------------------

ZuGraphicsItem* ZuSceneEvent::explicitTarget() const {
    return asItem(target());
}
// A non-null target also marks the search done, so `findTarget` returns it without searching by
// point. Setting null re-enables the search.
void ZuSceneEvent::setExplicitTarget(ZuGraphicsItem* item) {
    setTarget(item);
    m_searched = item != nullptr;
}
ZuGraphicsItem* ZuSceneEvent::acceptingItem() const {
    return asItem(m_acceptingItem.get());
}
void ZuSceneEvent::setAcceptingItem(ZuGraphicsItem* item) {
    m_acceptingItem = item;
}
ZuGraphicsView* ZuSceneEvent::view() const {
    return zu_cast<ZuGraphicsView>(m_view.get());
}
void ZuSceneEvent::setView(ZuGraphicsView* view) {
    m_view = static_cast<ZuRttiObject*>(view);
}

// A plain scene event has only its explicit target; the scene argument is ignored.
ZuGraphicsItem* ZuSceneEvent::findTarget(ZuGraphicsScene*) {
    return explicitTarget();
}

// Null when there is no view or the view has no scene.
ZuGraphicsItem* ZuSceneEvent::routeInScene(ZuGraphicsView* view) {
    prepareForView(view);
    return view && view->scene() ? findTarget(view->scene()) : nullptr;
}

bool ZuSceneEvent::acceptsItem(ZuGraphicsItem*) const {
    return true;
}

// Marks the search done even on a miss, so a miss is not searched again. Later calls then return
// the explicit target, which stays null.
ZuGraphicsItem* ZuSceneEvent::cacheSearch(ZuGraphicsItem* found) {
    m_searched = true;
    if (found)
        setTarget(found);
    return found;
}

// Mouse -----------------------------------------------------------------------

void ZuMouseEvent::copyMouseData(const ZuMouseEvent& other) {
    // Copies positions, buttons and native data only. Target, view, acceptance and search state
    // are not copied, so the copy is routed afresh.
    screenPoint = other.screenPoint;
    windowPoint = other.windowPoint;
    viewPoint = other.viewPoint;
    scenePoint = other.scenePoint;
    itemPoint = other.itemPoint;
    buttons = other.buttons;
    flag = other.flag;
    nonClient = other.nonClient;
    nativeData = other.nativeData;
}

void ZuMouseEvent::prepareForView(ZuGraphicsView* view) {
    mapViewToScene(view, viewPoint, scenePoint);
}

void ZuMouseEvent::prepareForItem(ZuGraphicsItem* item) {
    mapSceneToItem(item, scenePoint, itemPoint);
}

ZuGraphicsItem* ZuMouseEvent::searchAtPoint(ZuGraphicsScene* scene) {
    return cacheSearch(firstAcceptingAt(*this, scene, scenePoint));
}

// The mouse grabber wins even over an explicit target. Next comes a cached or explicit target,
// then the search by point.
ZuGraphicsItem* ZuMouseEvent::findTarget(ZuGraphicsScene* scene) {
    if (!scene)
        return nullptr;
    if (ZuGraphicsItem* grabber = scene->mouseGrabber())
        return grabber;
    if (searched() || explicitTarget())
        return explicitTarget();
    return searchAtPoint(scene);
}

bool ZuMouseEvent::acceptsItem(ZuGraphicsItem* item) const {
    // A `buttons` value of 0 accepts any item. Otherwise the item must accept at least one pressed
    // bit; for example, 0b10 against an accepted mask of 0b01 fails.
    return item && (buttons == 0 || (item->acceptedMouseButtons() & buttons) != 0);
}

ZuGraphicsItem* ZuMouseMoveEvent::findTarget(ZuGraphicsScene* scene) {
    if (!scene)
        return nullptr;
    if (ZuGraphicsItem* grabber = scene->mouseGrabber())
        return grabber;
    if (searched() || explicitTarget())
        return explicitTarget();
    // Without a grab, a move goes to the scene's hover-slot item before any search by point, and
    // that choice is cached.
    if (ZuGraphicsItem* hovered = scene->specialItem(ZuGraphicsScene::HoverSlot))
        return cacheSearch(hovered);
    return searchAtPoint(scene);
}

ZuGraphicsItem* ZuMouseWheelEvent::findTarget(ZuGraphicsScene* scene) {
    if (!scene)
        return nullptr;
    if (ZuGraphicsItem* grabber = scene->mouseGrabber())
        return grabber;
    if (searched() || explicitTarget())
        return explicitTarget();
    // The wheel goes to the focus item, not the item under the pointer. A null focus is cached as
    // a miss.
    return cacheSearch(scene->focusItem());
}

bool ZuMouseWheelEvent::acceptsItem(ZuGraphicsItem* item) const {
    return item && item->hasItemFlag(ZuGraphicsItem::Focusable);
}

ZuGraphicsItem* ZuMouseClickedEvent::clickedItem() const {
    return asItem(m_clicked.get());
}
void ZuMouseClickedEvent::setClickedItem(ZuGraphicsItem* item) {
    m_clicked = item;
}
// The clicked item is the target regardless of any grab or position.
ZuGraphicsItem* ZuMouseClickedEvent::findTarget(ZuGraphicsScene*) {
    return clickedItem();
}

ZuGraphicsItem* ZuDragDropEvent::draggedItem() const {
    return asItem(m_dragged.get());
}
void ZuDragDropEvent::setDraggedItem(ZuGraphicsItem* item) {
    m_dragged = item;
}
// No grabber check here: a drop searches under the point.
ZuGraphicsItem* ZuDragDropEvent::findTarget(ZuGraphicsScene* scene) {
    if (searched() || explicitTarget())
        return explicitTarget();
    return scene ? searchAtPoint(scene) : nullptr;
}
bool ZuDragDropEvent::acceptsItem(ZuGraphicsItem* item) const {
    // The dragged item cannot be its own drop target, and hidden or disabled items are skipped.
    return item && item != draggedItem() && item->hasItemFlag(ZuGraphicsItem::AcceptsDrops) &&
           item->isVisible() && item->isEnabled();
}

// Keys ------------------------------------------------------------------------

ZuKeyEvent::ZuKeyEvent(WPARAM key, LPARAM lParam) : key(key), lParam(lParam) {
    // A negative `GetKeyState` result means the key is down. Modifiers are sampled once, when the
    // event is built.
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= Shift;
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= Control;
    if (GetKeyState(VK_MENU) < 0)
        modifiers |= Alt;
}

namespace {
// Keyboard grabber first, then the explicit target, then the focus item. Nothing is cached.
ZuGraphicsItem* keyTarget(ZuSceneEvent* event, ZuGraphicsScene* scene) {
    if (!scene)
        return nullptr;
    if (ZuGraphicsItem* grabber = scene->specialItem(ZuGraphicsScene::KeyboardGrabberSlot))
        return grabber;
    if (ZuGraphicsItem* target = event->explicitTarget())
        return target;
    return scene->focusItem();
}
} // namespace

ZuGraphicsItem* ZuKeyEvent::findTarget(ZuGraphicsScene* scene) {
    return keyTarget(this, scene);
}
// Only the focus item or the mouse grabber takes keys, so bubbling does not reach an unfocused
// parent.
bool ZuKeyEvent::acceptsItem(ZuGraphicsItem* item) const {
    return item && hasFocusOrGrab(item);
}
ZuGraphicsItem* ZuCharEvent::findTarget(ZuGraphicsScene* scene) {
    return keyTarget(this, scene);
}
bool ZuCharEvent::acceptsItem(ZuGraphicsItem* item) const {
    return item && hasFocusOrGrab(item);
}

// Hover, focus, drag ------------------------------------------------------------

bool ZuHoverEvent::acceptsItem(ZuGraphicsItem* item) const {
    return item && item->hasItemFlag(ZuGraphicsItem::AcceptsHover);
}
bool ZuFocusEvent::acceptsItem(ZuGraphicsItem* item) const {
    return item && item->hasItemFlag(ZuGraphicsItem::Focusable);
}
ZuGraphicsItem* ZuSceneDragEvent::dragItem() const {
    return asItem(m_dragItem.get());
}
void ZuSceneDragEvent::setDragItem(ZuGraphicsItem* item) {
    m_dragItem = item;
}
bool ZuSceneDragEvent::acceptsItem(ZuGraphicsItem* item) const {
    return item && item->hasItemFlag(ZuGraphicsItem::Movable);
}

// Native-window events ------------------------------------------------------------

ZuGraphicsItem* ZuWinEventBase::findTarget(ZuGraphicsScene* scene) {
    // The explicit target comes first. Otherwise the frame-window slot is used, but only when that
    // item inherits `ZuFrameWindow` by class name.
    if (ZuGraphicsItem* target = explicitTarget())
        return target;
    ZuGraphicsItem* frame = scene ? scene->specialItem(ZuGraphicsScene::FrameWindowSlot) : nullptr;
    return frame && frame->inherits("ZuFrameWindow") ? frame : nullptr;
}

bool ZuResizeEvent::acceptsItem(ZuGraphicsItem* item) const {
    // Hidden items get no resize.
    return item && item->isVisible();
}

void ZuNcHitTestEvent::prepareForView(ZuGraphicsView* view) {
    mapViewToScene(view, viewPoint, scenePoint);
}
void ZuNcHitTestEvent::prepareForItem(ZuGraphicsItem* item) {
    mapSceneToItem(item, scenePoint, itemPoint);
}
// Unlike mouse events, hit tests ignore the mouse grabber. The result of the search by point is
// cached.
ZuGraphicsItem* ZuNcHitTestEvent::findTarget(ZuGraphicsScene* scene) {
    if (searched() || explicitTarget())
        return explicitTarget();
    if (!scene)
        return nullptr;
    return cacheSearch(firstAcceptingAt(*this, scene, scenePoint));
}
bool ZuNcHitTestEvent::acceptsItem(ZuGraphicsItem* item) const {
    // Every widget carries the widget flag; the scene knows no widget class.
    return item && item->hasItemFlag(ZuGraphicsItem::WidgetFlag);
}
