/*
 * Holds a tree of items and routes input, focus and repaints through it. Top-level items sit in a
 * list that is sorted lazily by z value and insertion order. A spatial index answers area queries,
 * while point hits walk the tree and are cached for the last point asked. Special slots hold the
 * focus item, the last focus item and the tab-chain start, and a stack holds the mouse grabbers.
 * Item and area updates gather until a timer tick hands the dirty rectangles to every view.
 * Observers are told before and after each add and remove.
 */
#include "ui/scene/ZuGraphicsScene.h"

#include "ui/scene/ZuDefaultSceneEventHandler.h"
#include "ui/scene/ZuEventDispatcher.h"
#include "ui/scene/ZuGraphicsItem.h"
#include "ui/scene/ZuGraphicsSceneIndex.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuScenePainting.h"

#include <algorithm>
#include <cmath>

ZU_DEFINE_CLASS(ZuGraphicsScene, ZuRttiObject, 0)

namespace {
// Edges count as inside. invalidate uses this to ask whether a dirty rectangle covers the whole
// scene.
bool contains(const ZuRectF& outer, const ZuRectF& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}
} // namespace

// The scene starts with the linear index and the default handler, and it owns the handler. The
// timer is wired to updateTick so that queued dirty areas reach the views.
ZuGraphicsScene::ZuGraphicsScene(ZuObject* owner)
    : ZuObject(owner), m_index(new ZuGraphicsSceneLinearIndex(this)) {
    m_handler = new ZuDefaultSceneEventHandler(this);
    m_updateTimer.connectTimeout(this, &ZuGraphicsScene::updateTick);
}

// The timer is cut off first so that no tick runs on a half-dismantled scene.
ZuGraphicsScene::~ZuGraphicsScene() {
    m_updateTimer.disconnectTimeout(this, &ZuGraphicsScene::updateTick);
    m_updateTimer.stop();
    // When the scene owns its items, it deletes them top-most first. It works over a copy because
    // deleting an item may change m_topLevel.
    if (m_flags & OwnsTopLevelItems) {
        sortTopLevel();
        auto topLevel = m_topLevel;
        for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it)
            delete *it;
    }
    // Items still listed, and then anything the index still holds, are removed without being
    // deleted.
    while (!m_topLevel.empty())
        removeItem(m_topLevel.back());
    for (ZuGraphicsItem* item : m_index->items())
        removeItem(item);
    delete m_index;
    m_index = nullptr;
    // The loop uses a copy because a view that leaves its scene may call removeView. Observers are
    // dropped without a notification.
    for (ZuGraphicsView* view : std::vector<ZuGraphicsView*>(m_views))
        view->setScene(nullptr);
    delete m_handler;
    m_handler = nullptr;
    m_observers.clear();
}

// The loop uses a copy so that an observer may add or remove observers from inside sceneChanged.
void ZuGraphicsScene::notify(int code, ZuGraphicsItem* item) {
    auto observers = m_observers;
    for (ZuSceneObserver* observer : observers)
        observer->sceneChanged(code, this, item);
}

// Null, or an item already in this scene, is ignored. An item in another scene is first removed
// from that scene, and the old scene's observers are notified.
void ZuGraphicsScene::addItem(ZuGraphicsItem* item) {
    if (!item || item->m_scene == this)
        return;
    notify(ZuSceneObserver::AboutToAdd, item);
    if (item->m_scene)
        item->m_scene->removeItem(item);
    // An item whose parent lives in another scene is cut loose from that parent.
    if (!item->m_parent)
        addTopLevel(item);
    else if (item->m_parent->m_scene && item->m_parent->m_scene != this)
        item->setParentItem(nullptr);
    item->m_scene = this;
    // Scene transforms depend on the new tree, so the whole subtree is marked for recomputing.
    item->markSubtree(ZuGraphicsItem::SceneTransformDirty);
    m_index->addItem(item);
    m_flags &= ~ItemsAtCacheValid;
    if (m_slots[TabChainStartSlot] && item->hasItemFlag(ZuGraphicsItem::Focusable))
        m_slots[TabChainStartSlot] = item;
    // Added is sent before the children are added, so observers see each parent before its
    // descendants. The loop uses a copy because adding a child can change m_children.
    notify(ZuSceneObserver::Added, item);
    for (ZuGraphicsItem* child : std::vector<ZuGraphicsItem*>(item->m_children))
        addItem(child);
}

// A duplicate is ignored. Each new top-level item gets the next insertion stamp, which breaks z
// ties when sorting; the sort itself waits for the next read.
void ZuGraphicsScene::addTopLevel(ZuGraphicsItem* item) {
    if (std::find(m_topLevel.begin(), m_topLevel.end(), item) != m_topLevel.end())
        return;
    m_topLevel.push_back(item);
    item->m_index = m_nextInsertion++;
    m_flags |= TopLevelNeedsSorting;
    m_flags &= ~ItemsAtCacheValid;
    notify(ZuSceneObserver::TopLevelAdded, item);
}

void ZuGraphicsScene::removeTopLevel(ZuGraphicsItem* item) {
    auto it = std::find(m_topLevel.begin(), m_topLevel.end(), item);
    if (it == m_topLevel.end())
        return;
    m_topLevel.erase(it);
    m_flags &= ~ItemsAtCacheValid;
    notify(ZuSceneObserver::TopLevelRemoved, item);
}

// Clears every cached reference to the item: the hit cache, the grab stack, the repaint queue with
// its state bits, and all slots. Losing the focus item also makes the scene inactive.
void ZuGraphicsScene::dropFromBookkeeping(ZuGraphicsItem* item) {
    m_flags &= ~ItemsAtCacheValid;
    m_itemsAt.clear();
    std::erase(m_grabbers, item);
    if (std::erase(m_repaintQueue, item))
        item->m_state &= ~(ZuGraphicsItem::QueuedForRepaint | ZuGraphicsItem::GeometryChangePrepared |
                           ZuGraphicsItem::WholeItemDirty);
    for (ZuGraphicsItem*& slot : m_slots)
        if (slot == item)
            slot = nullptr;
    if (!m_slots[FocusSlot])
        m_flags &= ~Active;
}

// Bookkeeping is dropped before AboutToRemove, so observers never see the item still holding focus
// or a grab.
void ZuGraphicsScene::removeItem(ZuGraphicsItem* item) {
    if (!item || item->m_scene != this)
        return;
    dropFromBookkeeping(item);
    notify(ZuSceneObserver::AboutToRemove, item);
    // A dying item's children are not walked, and the index uses its separate removal path for it.
    bool dying = item->m_state & ZuGraphicsItem::BeingDestroyed;
    // Views drop it from their hover stacks without a leave; a dying item's
    // handler gives back what it holds when it is deleted.
    if (!dying && item->eventHandler())
        item->eventHandler()->hoverWithdrawn();
    if (dying)
        m_index->removeDyingItem(item);
    else
        m_index->removeItem(item);
    // m_scene is cleared before the children are removed. During that recursion each child finds
    // its parent no longer in this scene, so the child keeps its parent link. Only the root of the
    // removal is unlinked from its parent or from the top-level list.
    item->m_scene = nullptr;
    notify(ZuSceneObserver::Removed, item);
    if (!dying)
        for (ZuGraphicsItem* child : std::vector<ZuGraphicsItem*>(item->m_children))
            removeItem(child);
    if (!item->m_parent)
        removeTopLevel(item);
    else if (item->m_parent->m_scene == this)
        item->m_parent->removeChild(item), item->m_parent = nullptr;
}

std::vector<ZuGraphicsItem*> ZuGraphicsScene::items() const {
    return m_index ? m_index->items() : std::vector<ZuGraphicsItem*>{};
}

// The method is const but reorders m_topLevel. Example: A(z0, stamp 0), B(z1, stamp 1), C(z0,
// stamp 2) sort descending to B, C, A. Reversed, that gives A, C, B: A paints first, C over it,
// and B on top.
void ZuGraphicsScene::sortTopLevel() const {
    if (!(m_flags & TopLevelNeedsSorting))
        return;
    m_flags &= ~TopLevelNeedsSorting;
    // Descending by z, then by insertion, then handed out reversed: the
    // painting order is ascending and later insertions paint on top.
    std::sort(m_topLevel.begin(), m_topLevel.end(), [](const ZuGraphicsItem* a, const ZuGraphicsItem* b) {
        if (a->zValue() != b->zValue())
            return a->zValue() > b->zValue();
        return a->m_index > b->m_index;
    });
    std::reverse(m_topLevel.begin(), m_topLevel.end());
}

// Each read resorts the list if an add or z change flagged it.
const std::vector<ZuGraphicsItem*>& ZuGraphicsScene::topLevelItems() const {
    sortTopLevel();
    return m_topLevel;
}

namespace {
// Appends the hits of one subtree, top-most first, with children before their parent. An invisible
// item hides its whole subtree.
void hitTest(ZuGraphicsItem* item, const ZuPointF& point, std::vector<ZuGraphicsItem*>& out) {
    if (!item->isVisible())
        return;
    // The scene bounding rectangle is a cheap first test. Only points inside it are mapped into
    // local coordinates and checked against boundingRect. Right and bottom edges are excluded.
    ZuRectF scene = item->sceneBoundingRect();
    bool hit = point.x >= scene.x && point.x < scene.x + scene.width && point.y >= scene.y &&
               point.y < scene.y + scene.height;
    if (hit) {
        ZuPointF local = item->mapFromScene(point);
        ZuRectF bounds = item->boundingRect();
        hit = local.x >= bounds.x && local.x < bounds.x + bounds.width && local.y >= bounds.y &&
              local.y < bounds.y + bounds.height;
    }
    const auto& children = item->childItems();
    // A child may reach outside its parent. So children are searched even on a miss, unless the
    // parent clips them.
    if (!children.empty() && (hit || !item->hasItemFlag(ZuGraphicsItem::ClipsChildren)))
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            hitTest(*it, point, out);
    if (hit)
        out.push_back(item);
}
} // namespace

// The cache is keyed on exact point equality and cleared by any item change. The returned
// reference holds until the next call at another point.
const std::vector<ZuGraphicsItem*>& ZuGraphicsScene::itemsAt(const ZuPointF& point) const {
    if ((m_flags & ItemsAtCacheValid) && m_itemsAtPoint == point)
        return m_itemsAt;
    m_itemsAt.clear();
    const auto& topLevel = topLevelItems();
    // Top-level items are walked from the top of the painting order, so the first entry is the
    // front-most hit.
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it)
        hitTest(*it, point, m_itemsAt);
    m_itemsAtPoint = point;
    m_flags |= ItemsAtCacheValid;
    return m_itemsAt;
}

std::vector<ZuGraphicsItem*> ZuGraphicsScene::itemsIn(const ZuRectF& rect, int mode) const {
    return m_index ? m_index->itemsIn(rect, mode) : std::vector<ZuGraphicsItem*>{};
}

// Without an explicit rectangle, the bounds of the top-level items are united on every call, with
// no caching.
ZuRectF ZuGraphicsScene::sceneRect() const {
    if (m_flags & SceneRectSet)
        return m_sceneRect;
    ZuRectF united;
    for (ZuGraphicsItem* item : m_topLevel)
        united = unite(united, item->sceneBoundingRect());
    return united;
}

void ZuGraphicsScene::setSceneRect(const ZuRectF& rect) {
    m_sceneRect = rect;
    m_flags |= SceneRectSet;
}

// Focus ---------------------------------------------------------------------

void ZuGraphicsScene::setFocusItem(ZuGraphicsItem* item, int reason) {
    // Focus proxies are followed for at most 64 hops, so a proxy cycle cannot loop forever.
    for (int guard = 0; item && item->focusProxy() && guard < 64; ++guard)
        item = item->focusProxy();
    // A target that cannot take focus becomes nullptr, so the call clears focus instead.
    if (item && (!item->hasItemFlag(ZuGraphicsItem::Focusable) || !item->isVisible() || !item->isEnabled()))
        item = nullptr;
    // Setting the current focus item again while inactive does not return. The item gets a
    // focus-out and then a focus-in, which makes the scene active again.
    if (item == m_slots[FocusSlot] && (item == nullptr || isActive()))
        return;
    // The old item is remembered in the last-focus slot and cleared before its focus-out event is
    // sent.
    if (ZuGraphicsItem* old = m_slots[FocusSlot]) {
        m_flags &= ~Active;
        m_slots[LastFocusSlot] = old;
        m_slots[FocusSlot] = nullptr;
        ZuFocusOutEvent out(reason);
        sendEventTo(old, &out);
    }
    // An item from another scene only clears focus here.
    if (item && item->scene() == this) {
        m_flags |= Active;
        m_slots[FocusSlot] = item;
        ZuFocusInEvent in(reason);
        sendEventTo(item, &in);
    }
}

// Tab and backtab reasons walk the tab chain. Any other reason restores the last focus item and
// does nothing when there is none.
void ZuGraphicsScene::setFocus(int reason) {
    if (isActive())
        return;
    if (reason == ZuGraphicsItem::TabFocusReason || reason == ZuGraphicsItem::BacktabFocusReason)
        focusNextPrevChild(reason == ZuGraphicsItem::TabFocusReason);
    else if (m_slots[LastFocusSlot])
        setFocusItem(m_slots[LastFocusSlot], reason);
}

void ZuGraphicsScene::clearFocus() {
    if (isActive())
        setFocusItem(nullptr, ZuGraphicsItem::OtherFocusReason);
}

// When nothing has focus but something did, that item gets focus back instead of moving along the
// chain.
bool ZuGraphicsScene::focusNextPrevChild(bool next) {
    int reason = next ? ZuGraphicsItem::TabFocusReason : ZuGraphicsItem::BacktabFocusReason;
    ZuGraphicsItem* focus = m_slots[FocusSlot];
    if (!focus && m_slots[LastFocusSlot]) {
        setFocusItem(m_slots[LastFocusSlot], reason);
        return true;
    }
    ZuGraphicsItem* start = m_slots[TabChainStartSlot];
    if (!start)
        return false;
    // Going forward, the walk ends on reaching the start again. Going backward, it ends at the
    // start's predecessor, which is also where the backward walk begins.
    ZuGraphicsItem* end = next ? start : start->previousInFocusChain();
    ZuGraphicsItem* first;
    if (focus) {
        first = next ? focus->nextInFocusChain() : focus->previousInFocusChain();
        if (first == end)
            return false;
    } else {
        first = next ? start : start->previousInFocusChain();
    }
    ZuGraphicsItem* candidate = first;
    // The walk also ends on returning to its first candidate, and it is capped at 100000 steps.
    for (int steps = 0; candidate && steps < 100000; ++steps) {
        bool fits = candidate->hasItemFlag(ZuGraphicsItem::Focusable) && candidate->isEnabled() &&
                    candidate->isVisibleTo(nullptr) &&
                    (candidate->focusPolicy() & ZuGraphicsItem::TabFocus) &&
                    (!focus || focus->isAncestorOf(candidate));
        if (fits) {
            setFocusItem(candidate, reason);
            return true;
        }
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == end || candidate == first)
            return false;
    }
    return false;
}

// Mouse grabs ---------------------------------------------------------------

void ZuGraphicsScene::grabMouse(ZuGraphicsItem* item, bool implicit) {
    // Grabs form a stack. An implicit grab on top is replaced by any new grabber. If the current
    // top grabs again, its grab becomes explicit. Example: stack [A implicit], grabMouse(B, false)
    // gives [B] with ImplicitGrab cleared.
    if (!item)
        return;
    auto it = std::find(m_grabbers.begin(), m_grabbers.end(), item);
    if (it == m_grabbers.end()) {
        if (!m_grabbers.empty() && (m_flags & ImplicitGrab))
            m_grabbers.pop_back();
        m_grabbers.push_back(item);
        setFlag(ImplicitGrab, implicit);
    } else if (item == m_grabbers.back()) {
        m_flags &= ~ImplicitGrab;
    }
}

// Ungrabbing removes the item and every grab pushed after it.
void ZuGraphicsScene::ungrabMouse(ZuGraphicsItem* item) {
    auto it = std::find(m_grabbers.begin(), m_grabbers.end(), item);
    if (it == m_grabbers.end())
        return;
    m_grabbers.erase(it, m_grabbers.end());
    m_flags &= ~ImplicitGrab;
}

// Repaint pipeline ------------------------------------------------------------

void ZuGraphicsScene::invalidate(const ZuRectF& rect) {
    // Empty rectangles are ignored. Once the whole scene is dirty, further rectangles are dropped.
    if (rect.width <= 0 || rect.height <= 0 || (m_flags & WholeSceneDirty))
        return;
    ZuRectF whole = sceneRect();
    // A rectangle covering a non-empty scene rectangle sets the whole-scene flag instead of being
    // stored.
    if (whole.width > 0 && whole.height > 0 && contains(rect, whole)) {
        m_flags |= WholeSceneDirty;
        return;
    }
    m_dirtyRects.push_back(rect);
    if (!m_updateTimer.isActive())
        m_updateTimer.start(kUpdateIntervalMs);
}

// The rectangle argument is unused, and each item is queued only once.
void ZuGraphicsScene::queueItemUpdate(ZuGraphicsItem* item, const ZuRectF&) {
    if (!item)
        return;
    if (std::find(m_repaintQueue.begin(), m_repaintQueue.end(), item) == m_repaintQueue.end())
        m_repaintQueue.push_back(item);
    if (!m_updateTimer.isActive())
        m_updateTimer.start(kUpdateIntervalMs);
}

// A whole-scene mark becomes a single scene rectangle. Stopping the timer means the next update
// starts it again.
void ZuGraphicsScene::updateTick() {
    if (m_flags & WholeSceneDirty)
        m_dirtyRects.push_back(sceneRect());
    m_flags &= ~WholeSceneDirty;
    m_updateTimer.stop();
    // Queued items only lose their pending-repaint state bits here; they add no rectangles.
    for (ZuGraphicsItem* item : m_repaintQueue)
        item->m_state &= ~(ZuGraphicsItem::QueuedForRepaint | ZuGraphicsItem::GeometryChangePrepared |
                           ZuGraphicsItem::WholeItemDirty);
    m_repaintQueue.clear();
    if (m_dirtyRects.empty())
        return;
    std::vector<ZuRectF> rects;
    // The swap empties m_dirtyRects before the views run, so an invalidate made during updateScene
    // is gathered for the next tick.
    rects.swap(m_dirtyRects);
    for (ZuGraphicsView* view : std::vector<ZuGraphicsView*>(m_views))
        view->updateScene(rects);
}

// Handlers, slots, observers, views ------------------------------------------------

void ZuGraphicsScene::setEventHandler(ZuSceneEventHandler* handler) {
    // Passing the current handler does nothing, which avoids deleting it. Any other handler
    // replaces the old one, which is deleted.
    if (handler == m_handler)
        return;
    delete m_handler;
    m_handler = handler;
}

// The dispatcher offers the event to the scene first. Only when the scene does not take it is the
// target item resolved and sent the event.
bool ZuGraphicsScene::sendEvent(ZuSceneEvent* event) {
    if (!event)
        return false;
    ZuEventDispatcher* dispatcher = ZuEventDispatcher::instance();
    // The weak reference detects whether the scene was destroyed during sendToScene.
    ZuWeakRef self(this);
    if (dispatcher->sendToScene(this, event))
        return true;
    // Its handler may have deleted the scene (with the window that owns it).
    if (!self.get())
        return false;
    ZuGraphicsItem* target = event->findTarget(this);
    if (!target)
        return false;
    event->prepareForItem(target);
    return dispatcher->sendToItem(target, event);
}

// Sets the target on the event, then follows the usual sendEvent path.
bool ZuGraphicsScene::sendEventTo(ZuGraphicsItem* target, ZuSceneEvent* event) {
    if (!event)
        return false;
    event->setExplicitTarget(target);
    return sendEvent(event);
}

// Slots outside 0..SlotCount-1 are ignored on write and read back as nullptr.
void ZuGraphicsScene::setSpecialItem(int slot, ZuGraphicsItem* item) {
    if (slot >= 0 && slot < SlotCount)
        m_slots[slot] = item;
}

ZuGraphicsItem* ZuGraphicsScene::specialItem(int slot) const {
    return slot >= 0 && slot < SlotCount ? m_slots[slot] : nullptr;
}

// Null and duplicate observers are ignored. Views follow the same rule.
void ZuGraphicsScene::addObserver(ZuSceneObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void ZuGraphicsScene::removeObserver(ZuSceneObserver* observer) {
    std::erase(m_observers, observer);
}

void ZuGraphicsScene::addView(ZuGraphicsView* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void ZuGraphicsScene::removeView(ZuGraphicsView* view) {
    std::erase(m_views, view);
}

void ZuGraphicsScene::setFlag(uint32_t flag, bool on) {
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
}

// Any item change may move hits, so the point cache is always dropped before the index is updated.
void ZuGraphicsScene::itemChanged(ZuGraphicsItem* item, int change, const ZuVariant& value) {
    m_flags &= ~ItemsAtCacheValid;
    if (m_index)
        m_index->itemChanged(item, change, value);
}

// Painting ------------------------------------------------------------------

void ZuGraphicsScene::drawItems(ZuPainter* painter, const ZuPointF& viewOffset, const ZuRectF& exposedRect) {
    // A disabled top-level item starts at opacity 0, so drawItem returns before painting anything
    // in its subtree.
    if (!painter)
        return;
    ZuScenePainting::save(painter);
    // The loop uses a copy of the sorted list in case painting changes the top-level items.
    for (ZuGraphicsItem* item : std::vector<ZuGraphicsItem*>(topLevelItems()))
        drawItem(painter, item, viewOffset, exposedRect, item->isEnabled() ? 1.0 : 0.0, true);
    ZuScenePainting::restore(painter);
}

namespace {
// Comparisons are strict, so rectangles that only touch do not intersect, and a zero-size
// rectangle intersects nothing.
bool intersects(const ZuRectF& a, const ZuRectF& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
} // namespace

// Each item sets an absolute translation from its scene position plus the view offset, rather than
// composing with its parent's.
void ZuGraphicsScene::drawItem(ZuPainter* painter, ZuGraphicsItem* item, const ZuPointF& viewOffset,
                               const ZuRectF& exposed, double inheritedOpacity, bool enabledChain) {
    if (!item->isVisible())
        return;
    ZuPointF offset = item->sceneTransform();
    offset = {offset.x + viewOffset.x, offset.y + viewOffset.y};
    ZuRectF sceneRect = item->sceneBoundingRect();
    bool exposedHit = intersects(sceneRect, exposed);
    // An item outside the exposed area, or one flagged as having no contents, skips its own paint.
    // Its children may still be painted, because they can lie elsewhere.
    bool paintsSelf = !item->hasItemFlag(ZuGraphicsItem::HasNoContents) && exposedHit;
    const auto& children = item->childItems();
    if (!paintsSelf && children.empty())
        return;
    // Opacity multiplies down the tree. A child at 0.5 under a parent at 0.5 paints at 0.25.
    // Near-zero opacity drops the item and its subtree.
    double opacity = item->opacity() * inheritedOpacity;
    if (opacity <= 1e-12)
        return;
    bool chain = enabledChain && item->isEnabled();
    bool saved = false;
    if (paintsSelf) {
        ZuScenePainting::setTranslation(painter, offset);
        if (item->hasItemFlag(ZuGraphicsItem::ClipsToShape)) {
            ZuScenePainting::save(painter);
            saved = true;
            ZuScenePainting::clipToItem(painter, item);
        }
        // Only full opacity with an enabled chain paints directly. Every other case goes through
        // an offscreen layer.
        if (std::fabs(opacity - 1.0) <= 1e-12 && chain)
            item->paint(painter, nullptr);
        else
            ZuScenePainting::paintThroughLayer(painter, item, opacity, chain);
    }
    bool keepsInside = item->hasItemFlag(ZuGraphicsItem::ChildrenInside);
    bool clipsChildren = item->hasItemFlag(ZuGraphicsItem::ClipsChildren);
    // Children are skipped when the item is unexposed and either keeps them inside or clips them.
    if (!children.empty() && ((!keepsInside && !clipsChildren) || exposedHit)) {
        // When clipping children, the clip to the item's shape is set under this item's
        // translation. Otherwise a shape clip taken for the item's own paint is undone, so
        // children are not clipped to it.
        if (clipsChildren) {
            if (!saved) {
                ZuScenePainting::save(painter);
                saved = true;
            }
            ZuScenePainting::setTranslation(painter, offset);
            ZuScenePainting::clipToItem(painter, item);
        } else if (saved) {
            ZuScenePainting::restore(painter);
            saved = false;
        }
        for (ZuGraphicsItem* child : std::vector<ZuGraphicsItem*>(children))
            drawItem(painter, child, viewOffset, exposed, opacity, chain);
    }
    if (saved)
        ZuScenePainting::restore(painter);
}
