/*
 * Implements the scene node: a translated rectangle that owns its children and caches derived
 * values (scene offset, depth, children rectangle, child order) behind dirty bits in m_state. It
 * reports changes to its scene, its virtual hooks and any registered listeners. Setters mostly
 * follow one order: bail out when nothing changes, call prepareGeometryChange so the old area is
 * repainted, store the value, mark dirty bits up or down the tree, notify, then update.
 * Reparenting goes through setParentItem, which keeps the scene's top-level list and the item's
 * scene in step before addChild or removeChild edits the parent's child vector. Every item is also
 * entered in a process-wide id table, so itemById can tell whether an id still refers to a live
 * item.
 */
#include "ui/scene/ZuGraphicsItem.h"

#include "ui/core/ZuDeferredDeleteQueue.h"
#include "ui/core/ZuPropertyRegistry.h"
#include "ui/paint/ZuRegion.h"
#include "ui/scene/ZuEventDispatcher.h"
#include "ui/scene/ZuEventHandler.h"
#include "ui/scene/ZuGraphicsScene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

ZU_DEFINE_CLASS(ZuGraphicsItem, ZuRttiObject, ZU_TAG('I', 'T', 'E', 'M'))

namespace {

// Absolute tolerance for positions and sizes; values closer than this count as unchanged, so
// setters skip redundant work.
constexpr double kEpsilon = 1e-12;

bool closeTo(double a, double b) {
    return std::fabs(a - b) <= kEpsilon;
}
bool nearRect(const ZuRectF& a, const ZuRectF& b) {
    return closeTo(a.x, b.x) && closeTo(a.y, b.y) && closeTo(a.width, b.width) && closeTo(a.height, b.height);
}
// Empty only when both width and height are within tolerance of zero; {0,0,0,5} is not empty, so
// update() treats it as a real area.
bool isEmptyRect(const ZuRectF& r) {
    return std::fabs(r.width) <= kEpsilon && std::fabs(r.height) <= kEpsilon;
}
ZuRectF moved(const ZuRectF& r, const ZuPointF& by) {
    return {r.x + by.x, r.y + by.y, r.width, r.height};
}

// Ids start at 1 and come from an atomic counter, so items created on different threads still get
// distinct ids.
std::atomic<uint32_t> g_nextId{1};

// Allocated once and never freed, so the table stays usable even for items destroyed during static
// destruction.
std::unordered_map<uint32_t, ZuGraphicsItem*>& liveItems() {
    static auto* items = new std::unordered_map<uint32_t, ZuGraphicsItem*>;
    return *items;
}

// Equal z when the difference is at most 1e-12 times the smaller magnitude.
bool zEqual(double a, double b) {
    // With a = 0 the bound is zero, so 0 and 1e-300 compare unequal; with a = 1e6 and b = 1e6 +
    // 1e-7 the bound is about 1e-6, so they count as equal.
    return std::fabs(a - b) <= kEpsilon * std::min(std::fabs(a), std::fabs(b));
}

} // namespace

// The item is registered in the id table before attaching. A non-null parent takes precedence over
// scene, and setParentItem then brings the item into the parent's scene.
ZuGraphicsItem::ZuGraphicsItem(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : m_id(g_nextId++) {
    liveItems()[m_id] = this;
    if (parent)
        setParentItem(parent);
    else if (scene)
        scene->addItem(this);
}

ZuGraphicsItem::~ZuGraphicsItem() {
    // BeingDestroyed turns setPos into a no-op, keeps setParentItem away from the scene's
    // top-level list, and lets removeChild clear m_parent during teardown.
    m_state |= BeingDestroyed;
    // Items that used this one as their focus proxy lose it, and this item leaves its own proxy's
    // user list, so neither side keeps a dangling pointer.
    for (ZuGraphicsItem* user : m_proxyUsers)
        user->m_focusProxy = nullptr;
    m_proxyUsers.clear();
    if (m_focusProxy)
        std::erase(m_focusProxy->m_proxyUsers, this);
    m_focusProxy = nullptr;
    // Listeners hear ItemDestroyed while children and members are still intact.
    notifyListeners(ItemDestroyed, ZuVariant(static_cast<ZuRttiObject*>(this)), ZuVariant());
    // Children are deleted from the back. Each child's destructor normally removes itself from
    // m_children, and the check below pops it only if it is still at the back, so the loop never
    // revisits a freed pointer.
    while (!m_children.empty()) {
        ZuGraphicsItem* child = m_children.back();
        delete child; // detaches itself from this item
        if (!m_children.empty() && m_children.back() == child)
            m_children.pop_back();
    }
    // Leaves the scene, or, when not in one, the parent's child list.
    if (m_scene)
        m_scene->removeItem(this);
    else if (m_parent)
        m_parent->removeChild(this);
    if (m_parent)
        m_parent->removeChild(this);
    delete m_clipPath;
    m_clipPath = nullptr;
    delete m_handler;
    m_handler = nullptr;
    // The list is copied first because detached() may call back into removeChangeListener and
    // change m_listeners.
    auto listeners = m_listeners;
    m_listeners.clear();
    for (ZuItemChangeListener* listener : listeners)
        listener->detached(this);
    delete m_anchors;
    // This is the last step, so itemById still finds the item while the rest of the teardown runs.
    liveItems().erase(m_id);
}

ZuGraphicsItem* ZuGraphicsItem::itemById(uint32_t id) {
    auto it = liveItems().find(id);
    return it == liveItems().end() ? nullptr : it->second;
}

// A clip rectangle counts only with positive width and height; otherwise the bounding rectangle is
// the clip, so {0,0,0,10} falls back to boundingRect().
ZuRectF ZuGraphicsItem::clipRect() const {
    if (m_clipRect.width > 0 && m_clipRect.height > 0)
        return m_clipRect;
    return boundingRect();
}

// prepareGeometryChange runs before the new value is stored, so the old clip area is invalidated;
// the new rectangle is then repainted.
void ZuGraphicsItem::setClipRect(const ZuRectF& rect) {
    if (nearRect(rect, m_clipRect))
        return;
    prepareGeometryChange();
    m_clipRect = rect;
    update(rect);
}

// Passing null when no path is set does nothing. A region whose isNull() is true clears the path
// just as null does.
void ZuGraphicsItem::setClipPath(const ZuRegion* region) {
    if (!region && !m_clipPath)
        return;
    delete m_clipPath;
    m_clipPath = region && !region->isNull() ? new ZuRegion(*region) : nullptr;
    update();
}

void ZuGraphicsItem::paint(ZuPainter*, const void*) {}

// Joins object names from the top-level item down with dots, e.g. "root" > "panel" > "ok" gives
// "root.panel.ok"; an unnamed level still contributes its dot.
ZuString ZuGraphicsItem::objectPath() const {
    if (!m_parent)
        return m_objectName;
    ZuString path = m_parent->objectPath();
    path.append(L".");
    path.append(m_objectName);
    return path;
}

// The base hook returns the value unchanged; the callers in this file ignore the return.
ZuVariant ZuGraphicsItem::itemChange(int, const ZuVariant& value) {
    return value;
}

// The base implementation only forwards to the scene, if there is one.
void ZuGraphicsItem::itemChanged(int change, const ZuVariant& newValue, const ZuVariant&) {
    if (m_scene)
        m_scene->itemChanged(this, change, newValue);
}

namespace {
// Accessors for the class-property table. They static_cast the object, so they must only receive
// ZuGraphicsItem objects.
void setOpacityProperty(ZuRttiObject* object, const ZuVariant& value) {
    static_cast<ZuGraphicsItem*>(object)->setOpacity(value.toDouble());
}
ZuVariant opacityProperty(const ZuRttiObject* object) {
    return ZuVariant(static_cast<const ZuGraphicsItem*>(object)->opacity());
}
} // namespace

// The function-local static makes registration happen once per process, on the first property call
// on any item.
void ZuGraphicsItem::registerClassProperties() const {
    static const bool registered =
        ZuPropertyRegistry::instance()->registerProperty("opacity", {&setOpacityProperty, &opacityProperty});
    (void)registered;
}

// Names in the class-property table go to typed accessors ("opacity" calls setOpacity); any other
// name is stored in the item's own map, overwriting an earlier value.
void ZuGraphicsItem::setProperty(const char* name, const ZuVariant& value) {
    registerClassProperties();
    auto* registry = ZuPropertyRegistry::instance();
    if (registry->hasClassProperty(name))
        registry->setClassProperty(this, name, value);
    else
        m_properties[name] = value;
}

// An unknown name yields a default-constructed ZuVariant.
ZuVariant ZuGraphicsItem::property(const char* name) const {
    registerClassProperties();
    auto* registry = ZuPropertyRegistry::instance();
    if (registry->hasClassProperty(name))
        return registry->classProperty(this, name);
    auto it = m_properties.find(name);
    return it == m_properties.end() ? ZuVariant() : it->second;
}

bool ZuGraphicsItem::hasProperty(const char* name) const {
    registerClassProperties();
    return ZuPropertyRegistry::instance()->hasClassProperty(name) || m_properties.count(name) > 0;
}

// Tree ----------------------------------------------------------------------

void ZuGraphicsItem::setParentItem(ZuGraphicsItem* parent) {
    // Rejects no-ops, self-parenting and cycles: if walking up from the new parent reaches this
    // item, the new parent is a descendant.
    if (parent == m_parent || parent == this)
        return;
    for (ZuGraphicsItem* up = parent; up; up = up->m_parent)
        if (up == this)
            return; // a descendant cannot own its ancestor
    // The old area is queued for repaint before the tree bookkeeping changes the scene bounding
    // rectangle.
    prepareGeometryChange();
    ZuGraphicsItem* oldParent = m_parent;
    // Keeps the scene's top-level list right: losing its parent adds the item, gaining a first
    // parent removes it, and moving between parents changes nothing there.
    if (m_scene && !(m_state & BeingDestroyed)) {
        if (!parent)
            m_scene->addTopLevel(this);
        else if (!m_parent)
            m_scene->removeTopLevel(this);
    }
    if (oldParent)
        oldParent->removeChild(this);
    m_parent = parent;
    if (parent) {
        // A parent outside any scene pulls the item out of its scene, and a parent in another
        // scene adds it there. This happens before addChild, so the child ends up in its parent's
        // scene.
        if (!parent->m_scene && m_scene)
            m_scene->removeItem(this);
        else if (parent->m_scene && parent->m_scene != m_scene)
            parent->m_scene->addItem(this);
        parent->addChild(this);
    }
    // The depth of the whole subtree depends on the parent chain, so it is cleared and recomputed
    // on demand.
    invalidateDepth();
    itemChanged(ParentChange, ZuVariant(static_cast<ZuRttiObject*>(parent)),
                ZuVariant(static_cast<ZuRttiObject*>(oldParent)));
    update();
}

void ZuGraphicsItem::addChild(ZuGraphicsItem* child) {
    // The new child gets one past the index of whichever child is last in the vector; sortChildren
    // later renumbers the indices to be contiguous.
    child->m_index = m_children.empty() ? 0 : m_children.back()->m_index + 1;
    m_children.push_back(child);
    ZuVariant value(static_cast<ZuRttiObject*>(child));
    itemChange(ChildAdded, value);
    itemChanged(ChildAdded, value, ZuVariant());
    // The children rectangle of every ancestor changes, the child subtree's scene offsets and
    // stacking change, and the child order must be resorted before childItems() is read again.
    markChildrenRectDirtyUp();
    child->markSubtree(SceneTransformDirty | StackingDirty);
    markUp(ChildrenNeedSorting);
}

// Unknown children are ignored. The child's m_parent is cleared here only while the child is being
// destroyed; otherwise setParentItem assigns it.
void ZuGraphicsItem::removeChild(ZuGraphicsItem* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    m_children.erase(it);
    child->m_index = -1;
    if (child->m_parent == this && (child->m_state & BeingDestroyed))
        child->m_parent = nullptr;
    ZuVariant value(static_cast<ZuRttiObject*>(child));
    itemChange(ChildRemoved, value);
    itemChanged(ChildRemoved, value, ZuVariant());
    markChildrenRectDirtyUp();
    child->markSubtree(SceneTransformDirty | StackingDirty);
}

// Returns this item itself when it has no parent.
ZuGraphicsItem* ZuGraphicsItem::topLevelItem() const {
    const ZuGraphicsItem* item = this;
    while (item->m_parent)
        item = item->m_parent;
    return const_cast<ZuGraphicsItem*>(item);
}

// Works in two passes: the first restores insertion order and renumbers indices 0..n-1, the second
// orders by z with index as the tie-break. For example, A(z 1, index 0), B(z 0, index 1) and C(z
// 1, index 2) end up ordered B, A, C.
void ZuGraphicsItem::sortChildren() const {
    if (!(m_state & ChildrenNeedSorting))
        return;
    m_state &= ~ChildrenNeedSorting;
    std::sort(m_children.begin(), m_children.end(),
              [](const ZuGraphicsItem* a, const ZuGraphicsItem* b) { return a->m_index < b->m_index; });
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->m_index = int(i);
    std::sort(m_children.begin(), m_children.end(), [](const ZuGraphicsItem* a, const ZuGraphicsItem* b) {
        if (!zEqual(a->m_z, b->m_z))
            return a->m_z < b->m_z;
        return a->m_index < b->m_index;
    });
}

// Const, but it may reorder m_children in place, which is why that member is mutable.
const std::vector<ZuGraphicsItem*>& ZuGraphicsItem::childItems() const {
    sortChildren();
    return m_children;
}

// The value is cached, and -1 means not yet computed. A top-level item has depth 0.
int ZuGraphicsItem::depth() const {
    if (m_depth < 0)
        m_depth = m_parent ? m_parent->depth() + 1 : 0;
    return m_depth;
}

void ZuGraphicsItem::invalidateDepth() {
    m_depth = -1;
    for (ZuGraphicsItem* child : m_children)
        child->invalidateDepth();
}

// The test is strict: an item is not its own ancestor, and null gives false.
bool ZuGraphicsItem::isAncestorOf(const ZuGraphicsItem* item) const {
    for (const ZuGraphicsItem* up = item ? item->m_parent : nullptr; up; up = up->m_parent)
        if (up == this)
            return true;
    return false;
}

// Walks up from this item and returns the first item that is item itself or one of its ancestors.
// Two siblings under P give P, an item that is an ancestor of this one gives that item, and items
// in different trees give null.
ZuGraphicsItem* ZuGraphicsItem::commonAncestorItem(const ZuGraphicsItem* item) const {
    if (!item)
        return nullptr;
    for (const ZuGraphicsItem* up = this; up; up = up->m_parent)
        if (up == item || up->isAncestorOf(item))
            return const_cast<ZuGraphicsItem*>(up);
    return nullptr;
}

void ZuGraphicsItem::markChildrenRectDirtyUp() {
    // Every ancestor up to the top-level item gets the bit, because each one's children rectangle
    // covers this subtree.
    for (ZuGraphicsItem* up = this; up; up = up->m_parent)
        up->m_state |= ChildrenRectDirty;
}

void ZuGraphicsItem::markSubtree(uint32_t bits) {
    m_state |= bits;
    for (ZuGraphicsItem* child : m_children)
        child->markSubtree(bits);
}

void ZuGraphicsItem::markUp(uint32_t bits) {
    // Sets the bits on this item and on each of its ancestors.
    for (ZuGraphicsItem* up = this; up; up = up->m_parent)
        up->m_state |= bits;
}

// Geometry ------------------------------------------------------------------

void ZuGraphicsItem::notifyListeners(uint32_t maskBit, const ZuVariant& newValue, const ZuVariant& oldValue) {
    // Each listener gets only the changes whose bit is in its mask at the moment of the call.
    if (m_listeners.empty())
        return;
    auto listeners = m_listeners; // a listener may remove itself
    for (ZuItemChangeListener* listener : listeners)
        if (listener->mask() & maskBit)
            listener->itemNotify(maskBit, this, newValue, oldValue);
}

void ZuGraphicsItem::notifyGeometry(const ZuRectF& oldGeometry) {
    // Listeners see the change first, then the itemChange hook runs, then itemChanged, which
    // forwards to the scene.
    ZuVariant newValue(geometry()), oldValue(oldGeometry);
    notifyListeners(GeometryChanged, newValue, oldValue);
    itemChange(GeometryChange, newValue);
    itemChanged(GeometryChange, newValue, oldValue);
}

void ZuGraphicsItem::setPos(const ZuPointF& pos) {
    // Moving changes the parent's children rectangle and the scene offset of the whole subtree,
    // but not this item's own children rectangle.
    if ((closeTo(pos.x, m_pos.x) && closeTo(pos.y, m_pos.y)) || (m_state & BeingDestroyed))
        return;
    prepareGeometryChange();
    ZuRectF oldGeometry = geometry();
    ZuPointF oldPos = m_pos;
    m_pos = pos;
    if (m_parent)
        m_parent->markChildrenRectDirtyUp();
    markSubtree(SceneTransformDirty);
    // Inside setGeometry, the geometry notification is left to the end; the position notifications
    // below are still sent.
    if (!(m_state & InGeometryChange))
        notifyGeometry(oldGeometry);
    notifyListeners(PositionChanged, ZuVariant(m_pos), ZuVariant(oldPos));
    itemChanged(PositionChange, ZuVariant(m_pos), ZuVariant(oldPos));
    update();
}

void ZuGraphicsItem::setRectInternal(const ZuRectF& rect) {
    // Used by the size setters, which keep the rectangle's own x and y, and by setGeometry, which
    // resets them to 0.
    if (nearRect(rect, m_rect))
        return;
    prepareGeometryChange();
    ZuRectF oldGeometry = geometry();
    m_rect = rect;
    markChildrenRectDirtyUp();
    if (!(m_state & InGeometryChange))
        notifyGeometry(oldGeometry);
    update();
}

void ZuGraphicsItem::setGeometry(const ZuRectF& rect) {
    // Sets InGeometryChange so setPos and setRectInternal skip their own GeometryChange
    // notifications, then sends one for the whole change. A nested call leaves the flag and the
    // notification to the outermost call. Example: an item at (0,0) with rect {0,0,30,30} given
    // setGeometry(10,20,100,50) emits a single GeometryChange from {0,0,30,30} to {10,20,100,50}.
    bool nested = m_state & InGeometryChange;
    ZuRectF oldGeometry = geometry();
    m_state |= InGeometryChange;
    setPos(rect.x, rect.y);
    setRectInternal({0, 0, rect.width, rect.height});
    if (!nested) {
        m_state &= ~InGeometryChange;
        notifyGeometry(oldGeometry);
    }
}

void ZuGraphicsItem::setWidth(double width) {
    setRectInternal({m_rect.x, m_rect.y, width, m_rect.height});
}
void ZuGraphicsItem::setHeight(double height) {
    setRectInternal({m_rect.x, m_rect.y, m_rect.width, height});
}
void ZuGraphicsItem::resize(double width, double height) {
    setRectInternal({m_rect.x, m_rect.y, width, height});
}

ZuRectF ZuGraphicsItem::geometry() const {
    // The bounding rectangle shifted by the position, e.g. rect {0,0,100,50} at pos (10,20) gives
    // {10,20,100,50}.
    return moved(boundingRect(), m_pos);
}

ZuPointF ZuGraphicsItem::sceneTransform() const {
    // Recurses up only through dirty ancestors. For example, pos (5,5) under a parent whose scene
    // offset is (10,0) caches (15,5).
    if (m_state & SceneTransformDirty) {
        ZuPointF offset = m_pos;
        if (m_parent) {
            ZuPointF up = m_parent->sceneTransform();
            offset = {offset.x + up.x, offset.y + up.y};
        }
        m_sceneOffset = offset;
        m_state &= ~SceneTransformDirty;
    }
    return m_sceneOffset;
}

ZuRectF ZuGraphicsItem::sceneBoundingRect() const {
    return moved(boundingRect(), sceneTransform());
}

ZuRectF ZuGraphicsItem::childrenBoundingRect() const {
    // Unites each child's own rectangle with its children rectangle, shifts the result by the
    // child's position, and caches the total until ChildrenRectDirty is set again. The result is
    // in this item's coordinates and excludes this item's own rectangle.
    if (m_state & ChildrenRectDirty) {
        ZuRectF united;
        for (const ZuGraphicsItem* child : m_children)
            united = unite(united,
                           moved(unite(child->childrenBoundingRect(), child->boundingRect()), child->m_pos));
        m_childrenRect = united;
        m_state &= ~ChildrenRectDirty;
    }
    return m_childrenRect;
}

ZuPointF ZuGraphicsItem::mapToParent(const ZuPointF& p) const {
    // Only translation exists, so mapping to the parent means adding the position.
    return {p.x + m_pos.x, p.y + m_pos.y};
}
ZuRectF ZuGraphicsItem::mapToParent(const ZuRectF& r) const {
    return moved(r, m_pos);
}
ZuPointF ZuGraphicsItem::mapToScene(const ZuPointF& p) const {
    ZuPointF o = sceneTransform();
    return {p.x + o.x, p.y + o.y};
}
ZuRectF ZuGraphicsItem::mapToScene(const ZuRectF& r) const {
    return moved(r, sceneTransform());
}
std::vector<ZuPointF> ZuGraphicsItem::mapToScene(const std::vector<ZuPointF>& polygon) const {
    std::vector<ZuPointF> out;
    out.reserve(polygon.size());
    for (const ZuPointF& p : polygon)
        out.push_back(mapToScene(p));
    return out;
}
ZuPointF ZuGraphicsItem::mapFromScene(const ZuPointF& p) const {
    // The inverse of mapToScene: subtracts the cached scene offset.
    ZuPointF o = sceneTransform();
    return {p.x - o.x, p.y - o.y};
}
ZuRectF ZuGraphicsItem::mapFromScene(const ZuRectF& r) const {
    ZuPointF o = sceneTransform();
    return moved(r, {-o.x, -o.y});
}
std::vector<ZuPointF> ZuGraphicsItem::mapFromScene(const std::vector<ZuPointF>& polygon) const {
    std::vector<ZuPointF> out;
    out.reserve(polygon.size());
    for (const ZuPointF& p : polygon)
        out.push_back(mapFromScene(p));
    return out;
}

// Stacking and appearance ----------------------------------------------------

void ZuGraphicsItem::setZValue(double z) {
    // Uses an exact comparison, unlike the tolerance used when sorting. The subtree's stacking
    // goes dirty and every item from this one up is flagged to resort its children; a top-level
    // item also asks the scene to resort its top-level list.
    if (z == m_z)
        return;
    double old = m_z;
    m_z = z;
    markSubtree(StackingDirty);
    markUp(ChildrenNeedSorting);
    if (!m_parent && m_scene)
        m_scene->markTopLevelUnsorted();
    itemChanged(ZValueChange, ZuVariant(z), ZuVariant(old));
    update();
}

void ZuGraphicsItem::setOpacity(double opacity) {
    // Uses an exact comparison; no change notification is sent, only a repaint.
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void ZuGraphicsItem::setVisible(bool on) {
    if (isVisible() == on)
        return;
    // Repaint the area it leaves as well as the one it appears in.
    update();
    setState(Visible, on);
    // The scene's items-at cache is invalidated because visibility changed.
    if (m_scene)
        m_scene->invalidateItemsAtCache();
    // A hidden item also withdraws any hover state through its handler.
    if (!on && m_handler)
        m_handler->hoverWithdrawn();
    notifyListeners(VisibilityChanged, ZuVariant(on), ZuVariant(!on));
    update();
}

bool ZuGraphicsItem::isVisibleTo(const ZuGraphicsItem* ancestor) const {
    // Every item passed on the way up must be visible. Reaching ancestor gives true; a null
    // ancestor requires the whole chain to the top-level item to be visible; an ancestor not in
    // the chain gives false.
    for (const ZuGraphicsItem* item = this; item; item = item->m_parent) {
        if (!item->isVisible())
            return false;
        if (item == ancestor)
            return true;
    }
    return ancestor == nullptr;
}

void ZuGraphicsItem::setEnabled(bool on) {
    if (isEnabled() == on)
        return;
    // Disabling withdraws hover first, and the handler is then told the new state.
    setState(Enabled, on);
    update();
    if (!on && m_handler)
        m_handler->hoverWithdrawn();
    if (m_handler)
        m_handler->setEnabled(on);
}

void ZuGraphicsItem::setItemFlag(uint32_t flag, bool on) {
    // Reports a FlagsChange even when the flag already had that state.
    uint32_t old = m_flags;
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
    itemChanged(FlagsChange, ZuVariant(m_flags), ZuVariant(old));
}

void ZuGraphicsItem::setAcceptedMouseButtons(int buttons, bool on) {
    // Buttons are stored in bits 26 to 30 of m_state, so LeftButton|RightButton (3) becomes
    // 0x0C000000; bits beyond the mask are dropped.
    uint32_t bits = (uint32_t(buttons) << MouseButtonsShift) & MouseButtonsMask;
    setState(bits, on);
}

// Focus ---------------------------------------------------------------------

void ZuGraphicsItem::setFocus() {
    // Does nothing outside a scene; the scene decides what happens to focus.
    if (m_scene)
        m_scene->setFocusItem(this, OtherFocusReason);
}

bool ZuGraphicsItem::hasFocus() const {
    // True only when the scene is active and its focus item is this item or this item's focus
    // proxy.
    if (!m_scene || !m_scene->isActive())
        return false;
    ZuGraphicsItem* focus = m_scene->focusItem();
    return focus && (focus == this || focus == m_focusProxy);
}

void ZuGraphicsItem::setFocusProxy(ZuGraphicsItem* item) {
    // Rejects self, an unchanged proxy, items in another scene and proxy chains that lead back
    // here: with B's proxy set to A, setting A's proxy to B is refused.
    if (item == this || item == m_focusProxy)
        return;
    if (item && item->m_scene != m_scene)
        return;
    for (ZuGraphicsItem* p = item; p; p = p->m_focusProxy)
        if (p == this)
            return; // a loop
    // Keeps m_proxyUsers as the reverse of m_focusProxy, so destroying either side can clear the
    // link.
    if (m_focusProxy)
        std::erase(m_focusProxy->m_proxyUsers, this);
    m_focusProxy = item;
    if (item)
        item->m_proxyUsers.push_back(this);
}

// Events, listeners, repaint -------------------------------------------------

void ZuGraphicsItem::setEventHandler(ZuItemEventHandler* handler) {
    // Takes ownership: the previous handler is deleted, and the new one is deleted on the next
    // replacement or with the item.
    if (handler == m_handler)
        return;
    delete m_handler;
    m_handler = handler;
    if (m_handler)
        m_handler->setEnabled(isEnabled());
}

bool ZuGraphicsItem::sendEvent(ZuSceneEvent* event) {
    // Returns false without a scene or for a null event; otherwise the scene decides the result.
    return m_scene && event ? m_scene->sendEventTo(this, event) : false;
}

void ZuGraphicsItem::addChangeListener(ZuItemChangeListener* listener) {
    // Null and duplicate listeners are ignored, and the item does not take ownership.
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return;
    m_listeners.push_back(listener);
    listener->attached(this);
}

void ZuGraphicsItem::removeChangeListener(ZuItemChangeListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return;
    m_listeners.erase(it);
    listener->detached(this);
}

void ZuGraphicsItem::update(const ZuRectF& rect) {
    // A whole-item update is queued with the scene only once until QueuedForRepaint is cleared,
    // but the scene bounding rectangle is invalidated on every call. A partial update maps the
    // item rectangle to scene coordinates.
    if (!m_scene)
        return;
    if (isEmptyRect(rect)) {
        m_state |= WholeItemDirty;
        if (!(m_state & QueuedForRepaint)) {
            m_state |= QueuedForRepaint;
            m_scene->queueItemUpdate(this, rect);
        }
        m_scene->invalidate(sceneBoundingRect());
    } else {
        m_scene->invalidate(mapToScene(rect));
    }
}

void ZuGraphicsItem::prepareGeometryChange() {
    // Runs only once until GeometryChangePrepared is cleared: it queues a whole-item update and
    // invalidates the current scene rectangle before the geometry changes.
    if (!m_scene || (m_state & GeometryChangePrepared))
        return;
    m_state |= GeometryChangePrepared;
    m_scene->queueItemUpdate(this, ZuRectF{});
    m_scene->invalidate(sceneBoundingRect());
}

void ZuGraphicsItem::setAnchorsObject(ZuRttiObject* anchors) {
    // Takes ownership and deletes any previous object.
    if (anchors == m_anchors)
        return;
    delete m_anchors;
    m_anchors = anchors;
}

void ZuGraphicsItem::deleteLater() {
    // Deletion is deferred through zuDeleteLater rather than done here.
    zuDeleteLater(this);
}
