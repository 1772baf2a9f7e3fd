/*
 * Lays an item out by ties to its parent or its siblings: a fill, a centre-in, or ties of its own
 * lines to target lines with margins. Each tie is checked before it is stored: direction, parent
 * or sibling, conflicting lines and loops. Every target gets this object as a change listener,
 * counted in m_targets. Each stored tie or margin change lays the item out again, with fill taking
 * precedence over centre-in and centre-in over line ties. When a target or the item moves or
 * resizes, itemNotify redoes only the directions that changed. Depth counters stop re-entry past
 * two levels, and m_updating keeps the item's own geometry writes from feeding back.
 */
#include "ui/layout/ZuAnchors.h"

#include "ui/core/ZuDebugOutput.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

ZU_DEFINE_CLASS(ZuAnchors, ZuRttiObject, ZU_TAG('A', 'N', 'C', 'S'))

namespace {

// Values closer than 1e-12 count as unchanged, so rounding noise from recomputing neither lays out
// nor writes again.
bool differs(double a, double b) {
    return std::fabs(a - b) > 1e-12;
}

// A line is horizontal when it has a bit in kHorizontalMask; setLine tests vertical lines against
// kVerticalMask instead.
bool isHorizontalLine(int line) {
    return line & ZuAnchors::kHorizontalMask;
}

// Slot order: left, right, top, bottom, vertical centre, horizontal centre, baseline.
const int kSlotLines[7] = {ZuAnchors::Left,    ZuAnchors::Right,          ZuAnchors::Top,
                           ZuAnchors::Bottom,  ZuAnchors::VerticalCenter, ZuAnchors::HorizontalCenter,
                           ZuAnchors::Baseline};

// Follows the updating bit back down even when a callback returns early.
struct Depth {
    explicit Depth(int& counter) : counter(counter) { ++counter; }
    ~Depth() { --counter; }
    int& counter;
};

} // namespace

ZuAnchors* ZuAnchors::of(ZuGraphicsItem* item) {
    if (!item)
        return nullptr;
    if (ZuAnchors* anchors = existing(item))
        return anchors;
    auto* anchors = new ZuAnchors(item);
    // The item holds the new object through setAnchorsObject, and existing() finds it there next
    // time.
    if (anchors)
        item->setAnchorsObject(anchors);
    return anchors;
}

ZuAnchors* ZuAnchors::existing(const ZuGraphicsItem* item) {
    return item ? zu_cast<ZuAnchors>(item->anchorsObject()) : nullptr;
}

ZuAnchors::ZuAnchors(ZuGraphicsItem* item) : ZuItemChangeListener(0x31), m_item(item) {
    // Its own size matters too: a centred item stays centred as it grows.
    if (m_item)
        m_item->addChangeListener(this);
}

ZuAnchors::~ZuAnchors() {
    // Each target was registered once however many ties use it, so one removal per entry undoes
    // it.
    for (auto& [target, uses] : m_targets)
        target->removeChangeListener(this);
    m_targets.clear();
    if (m_item)
        m_item->removeChangeListener(this);
}

double ZuAnchors::half(double length) {
    // An odd whole part rounds the half up: 101 gives 51 and 101.5 gives 51.25, while 100 gives 50
    // and 100.5 gives 50.25.
    long long whole = static_cast<long long>(length);
    return whole % 2 != 0 ? (length + 1) * 0.5 : length * 0.5;
}

int ZuAnchors::slotIndex(int line) {
    for (int i = 0; i < 7; ++i)
        if (kSlotLines[i] == line)
            return i;
    return -1;
}

void ZuAnchors::warn(const wchar_t* text) const {
    std::wstring line;
    if (m_item)
        line = m_item->objectPath().toStdString() + L": ";
    line += text;
    zuDebugLine(line.c_str());
}

bool ZuAnchors::isParentOrSibling(const ZuGraphicsItem* target) const {
    if (!target || !m_item)
        return false;
    ZuGraphicsItem* parent = m_item->parentItem();
    // A sibling is any item with the same parent, and an item with no parent accepts no target.
    return parent && (target == parent || target->parentItem() == parent);
}

// Whether `target` follows this item, directly or through other anchors,
// along the given direction: anchoring to it would close a loop.
bool ZuAnchors::dependsOn(const ZuGraphicsItem* target, bool horizontal) const {
    // A depth-first walk from the target. seen holds the items already visited, so a loop among
    // other items cannot run forever.
    std::vector<const ZuGraphicsItem*> todo{target}, seen;
    while (!todo.empty()) {
        const ZuGraphicsItem* at = todo.back();
        todo.pop_back();
        if (at == m_item)
            return true;
        if (std::find(seen.begin(), seen.end(), at) != seen.end())
            continue;
        seen.push_back(at);
        const ZuAnchors* anchors = existing(at);
        if (!anchors)
            continue;
        // Fill and centre-in move the item in both directions, so they are followed whichever
        // direction is asked.
        if (anchors->m_fill)
            todo.push_back(anchors->m_fill);
        if (anchors->m_centerIn)
            todo.push_back(anchors->m_centerIn);
        for (int i = 0; i < 7; ++i) {
            const Slot& slot = anchors->m_slots[i];
            if (slot.target && (anchors->m_used & kSlotLines[i]) &&
                isHorizontalLine(kSlotLines[i]) == horizontal)
                todo.push_back(slot.target);
        }
    }
    return false;
}

double ZuAnchors::linePosition(const ZuGraphicsItem* target, int line) const {
    // The item's position is in the parent's coordinates, so the parent's lines are measured from
    // 0 and a sibling's from its position. A parent 300 wide puts Right at 300; a sibling at x 40
    // and 100 wide puts it at 140.
    bool parent = target == m_item->parentItem();
    double x = parent ? 0 : target->pos().x;
    double y = parent ? 0 : target->pos().y;
    switch (line) {
    case Left:
        return x;
    case Right:
        return x + target->width();
    case HorizontalCenter:
        return x + half(target->width());
    case Top:
    case Baseline: // items have no baseline of their own
        return y;
    case Bottom:
        return y + target->height();
    case VerticalCenter:
        return y + half(target->height());
    default:
        return 0;
    }
}

bool ZuAnchors::lineUsable(int line) const {
    int index = slotIndex(line);
    // The target must still be the parent or a sibling when the layout runs. A tie that has
    // stopped being one is skipped but not removed.
    return (m_used & line) && index >= 0 && m_slots[index].target && isParentOrSibling(m_slots[index].target);
}

ZuGraphicsItem* ZuAnchors::lineTarget(int ownLine) const {
    int index = slotIndex(ownLine);
    return index >= 0 && (m_used & ownLine) ? m_slots[index].target : nullptr;
}

int ZuAnchors::lineTargetLine(int ownLine) const {
    int index = slotIndex(ownLine);
    return index >= 0 && (m_used & ownLine) ? m_slots[index].line : NoLine;
}

void ZuAnchors::addTarget(ZuGraphicsItem* target) {
    // Ties are counted per target, and only the first one registers the listener.
    if (target && m_targets[target]++ == 0)
        target->addChangeListener(this);
}

void ZuAnchors::releaseTarget(ZuGraphicsItem* target) {
    auto it = target ? m_targets.find(target) : m_targets.end();
    if (it == m_targets.end())
        return;
    // The listener is removed from the target only when its last tie goes.
    if (--it->second <= 0) {
        m_targets.erase(it);
        target->removeChangeListener(this);
    }
}

void ZuAnchors::setFill(ZuGraphicsItem* target) {
    if (target == m_fill)
        return;
    // Clearing the fill with null skips both checks.
    if (target && !isParentOrSibling(target)) {
        warn(L"Cannot anchor to an item that isn't a parent or sibling.");
        return;
    }
    if (target && (dependsOn(target, true) || dependsOn(target, false))) {
        warn(L"Possible anchor loop detected on fill.");
        return;
    }
    releaseTarget(m_fill);
    m_fill = target;
    addTarget(m_fill);
    // Without a fill, the centre-in or the line ties take over.
    if (m_fill)
        applyFill();
    else
        applyAll(true, true);
}

void ZuAnchors::setCenterIn(ZuGraphicsItem* target) {
    if (target == m_centerIn)
        return;
    if (target && !isParentOrSibling(target)) {
        warn(L"Cannot anchor to an item that isn't a parent or sibling.");
        return;
    }
    if (target && (dependsOn(target, true) || dependsOn(target, false))) {
        warn(L"Possible anchor loop detected on centerIn.");
        return;
    }
    releaseTarget(m_centerIn);
    m_centerIn = target;
    addTarget(m_centerIn);
    applyAll(true, true);
}

void ZuAnchors::setLine(int ownLine, ZuGraphicsItem* target, int targetLine) {
    int index = slotIndex(ownLine);
    if (index < 0 || !m_item)
        return;
    Slot& slot = m_slots[index];
    // Repeating a stored tie does nothing, not even a new layout.
    if ((m_used & ownLine) && slot.target == target && slot.line == targetLine)
        return;
    bool horizontal = isHorizontalLine(ownLine);
    if (!target) {
        warn(L"Cannot anchor to a null item.");
        return;
    }
    if (horizontal && !isHorizontalLine(targetLine)) {
        warn(L"Cannot anchor a horizontal edge to a vertical edge.");
        return;
    }
    if (!horizontal && !(targetLine & kVerticalMask)) {
        warn(L"Cannot anchor a vertical edge to a horizontal edge.");
        return;
    }
    if (!isParentOrSibling(target)) {
        warn(L"Cannot anchor to an item that isn't a parent or sibling.");
        return;
    }
    if (target == m_item) {
        warn(L"Cannot anchor item to self.");
        return;
    }
    int used = m_used | ownLine;
    // At most two of the three horizontal lines are allowed, since two of them already fix both
    // position and width.
    if ((used & kHorizontalMask) == kHorizontalMask) {
        warn(L"Cannot specify left, right, and hcenter anchors.");
        return;
    }
    if ((used & (Top | Bottom | VerticalCenter)) == (Top | Bottom | VerticalCenter)) {
        warn(L"Cannot specify top, bottom, and vcenter anchors.");
        return;
    }
    // Baseline is refused together with any other vertical line.
    if ((used & Baseline) && (used & (Top | Bottom | VerticalCenter))) {
        warn(L"Baseline anchor cannot be used in conjunction with top, bottom, or vcenter anchors.");
        return;
    }
    // A loop would make the items chase each other: refuse it up front.
    if (target != m_item->parentItem() && dependsOn(target, horizontal)) {
        warn(horizontal ? L"Possible anchor loop detected on horizontal anchor."
                        : L"Possible anchor loop detected on vertical anchor.");
        return;
    }
    // The new target is counted before the old one is released, so tying again to the same item
    // never drops its count to zero and unregisters the listener.
    ZuGraphicsItem* old = (m_used & ownLine) ? slot.target : nullptr;
    m_used = used;
    slot.target = target;
    slot.line = targetLine;
    addTarget(target);
    releaseTarget(old);
    // Only the direction of the changed line is laid out again.
    applyLines(horizontal, !horizontal);
}

void ZuAnchors::resetLine(int ownLine) {
    int index = slotIndex(ownLine);
    if (index < 0 || !(m_used & ownLine))
        return;
    ZuGraphicsItem* old = m_slots[index].target;
    // The item keeps its current geometry, and the remaining ties apply from the next layout on.
    m_slots[index] = Slot();
    m_used &= ~ownLine;
    releaseTarget(old);
}

void ZuAnchors::setLeftMargin(double m) {
    if (m == m_leftMargin)
        return;
    m_leftMargin = m;
    // With a fill set, edge margins shrink the filled rectangle instead of offsetting line ties.
    m_fill ? applyFill() : applyLines(true, false);
}

void ZuAnchors::setRightMargin(double m) {
    if (m == m_rightMargin)
        return;
    m_rightMargin = m;
    m_fill ? applyFill() : applyLines(true, false);
}

void ZuAnchors::setTopMargin(double m) {
    if (m == m_topMargin)
        return;
    m_topMargin = m;
    m_fill ? applyFill() : applyLines(false, true);
}

void ZuAnchors::setBottomMargin(double m) {
    if (m == m_bottomMargin)
        return;
    m_bottomMargin = m;
    m_fill ? applyFill() : applyLines(false, true);
}

void ZuAnchors::setHorizontalCenterOffset(double m) {
    if (m == m_hCenterOffset)
        return;
    m_hCenterOffset = m;
    // Centre offsets also shift a centre-in.
    m_centerIn ? applyCenterIn() : applyLines(true, false);
}

void ZuAnchors::setVerticalCenterOffset(double m) {
    if (m == m_vCenterOffset)
        return;
    m_vCenterOffset = m;
    m_centerIn ? applyCenterIn() : applyLines(false, true);
}

void ZuAnchors::setBaselineOffset(double m) {
    if (m == m_baselineOffset)
        return;
    m_baselineOffset = m;
    applyLines(false, true);
}

void ZuAnchors::setMargins(double m) {
    if (m == m_margins)
        return;
    double previous = m_margins;
    // A margin that is 0, or still equals the old common value, follows the new one, and each such
    // setter lays out on its own; a margin set by hand stays. Going from margins 0 to 5, a left
    // margin of 3 stays 3 and the others become 5.
    if (m_rightMargin == 0 || m_rightMargin == previous)
        setRightMargin(m);
    if (m_leftMargin == 0 || m_leftMargin == previous)
        setLeftMargin(m);
    if (m_topMargin == 0 || m_topMargin == previous)
        setTopMargin(m);
    if (m_bottomMargin == 0 || m_bottomMargin == previous)
        setBottomMargin(m);
    m_margins = m;
}

ZuRectF ZuAnchors::itemGeometry() const {
    return ZuRectF{m_item->pos().x, m_item->pos().y, m_item->width(), m_item->height()};
}

void ZuAnchors::setItemGeometry(const ZuRectF& rect) {
    ZuRectF now = itemGeometry();
    if (!differs(rect.x, now.x) && !differs(rect.y, now.y) && !differs(rect.width, now.width) &&
        !differs(rect.height, now.height))
        return;
    // m_updating marks the write as this object's own, so the item's GeometryChanged is not laid
    // out again. The earlier value is restored for nested calls.
    bool was = m_updating;
    m_updating = true;
    m_item->setGeometry(rect);
    m_updating = was;
}

void ZuAnchors::applyFill() {
    if (!m_enabled || !m_fill || !m_item)
        return;
    // Each pass raises the counter while it runs, so a third nested fill pass is refused as a
    // loop.
    if (m_fillDepth >= 2) {
        warn(L"Possible anchor loop detected on fill.");
        return;
    }
    Depth depth(m_fillDepth);
    bool parent = m_fill == m_item->parentItem();
    // Filling a parent 200 by 100 with margins of 10 gives x 10, y 10, width 180 and height 80.
    double x = (parent ? 0 : m_fill->pos().x) + m_leftMargin;
    double y = (parent ? 0 : m_fill->pos().y) + m_topMargin;
    setItemGeometry(ZuRectF{x, y, m_fill->width() - m_leftMargin - m_rightMargin,
                            m_fill->height() - m_topMargin - m_bottomMargin});
}

void ZuAnchors::applyCenterIn() {
    if (!m_enabled || !m_centerIn || m_fill || !m_item)
        return;
    if (m_centerInDepth >= 2) {
        warn(L"Possible anchor loop detected on centerIn.");
        return;
    }
    Depth depth(m_centerInDepth);
    ZuRectF rect = itemGeometry();
    // The item keeps its size and only moves. Centring a 50-wide item in a parent 200 wide puts x
    // at 100 - 25 = 75, plus the offset.
    rect.x = linePosition(m_centerIn, HorizontalCenter) - half(rect.width) + m_hCenterOffset;
    rect.y = linePosition(m_centerIn, VerticalCenter) - half(rect.height) + m_vCenterOffset;
    setItemGeometry(rect);
}

void ZuAnchors::applyLines(bool horizontal, bool vertical) {
    if (!m_enabled || m_fill || m_centerIn || !m_item)
        return;
    // A direction already two levels deep is dropped with a warning, and the other direction is
    // still laid out.
    if (horizontal && m_horizontalDepth >= 2) {
        warn(L"Possible anchor loop detected on horizontal anchor.");
        horizontal = false;
    }
    if (vertical && m_verticalDepth >= 2) {
        warn(L"Possible anchor loop detected on vertical anchor.");
        vertical = false;
    }
    if (!horizontal && !vertical)
        return;
    Depth hDepth(m_horizontalDepth), vDepth(m_verticalDepth);
    ZuRectF rect = itemGeometry();
    auto position = [&](int line) {
        const Slot& slot = m_slots[slotIndex(line)];
        return linePosition(slot.target, slot.line);
    };
    if (horizontal) {
        // Left with right fixes the width: target lines at 10 and 200 with margins of 5 give x 15
        // and width 180. Left with a centre at 100 gives width 2 × (100 - 15) = 170.
        if (lineUsable(Left)) {
            double left = position(Left) + m_leftMargin;
            if (lineUsable(Right))
                rect.width = position(Right) - m_rightMargin - left;
            else if (lineUsable(HorizontalCenter))
                rect.width = 2 * (position(HorizontalCenter) + m_hCenterOffset - left);
            rect.x = left;
        } else if (lineUsable(Right)) {
            // Right with centre: a right line at 200, margin 5 and centre 100 give width 2 × (195
            // - 100) = 190 and x 200 - 190 - 5 = 5.
            if (lineUsable(HorizontalCenter))
                rect.width =
                    2 * (position(Right) - m_rightMargin - (position(HorizontalCenter) + m_hCenterOffset));
            rect.x = position(Right) - rect.width - m_rightMargin;
        } else if (lineUsable(HorizontalCenter)) {
            // A centre alone keeps the width and only moves the item.
            rect.x = position(HorizontalCenter) - half(rect.width) + m_hCenterOffset;
        }
    }
    if (vertical) {
        if (lineUsable(Top)) {
            double top = position(Top) + m_topMargin;
            if (lineUsable(Bottom))
                rect.height = position(Bottom) - m_bottomMargin - top;
            else if (lineUsable(VerticalCenter))
                rect.height = 2 * (position(VerticalCenter) + m_vCenterOffset - top);
            rect.y = top;
        } else if (lineUsable(Bottom)) {
            if (lineUsable(VerticalCenter))
                rect.height =
                    2 * (position(Bottom) - m_bottomMargin - (position(VerticalCenter) + m_vCenterOffset));
            rect.y = position(Bottom) - rect.height - m_bottomMargin;
        } else if (lineUsable(VerticalCenter)) {
            rect.y = position(VerticalCenter) - half(rect.height) + m_vCenterOffset;
        } else if (lineUsable(Baseline)) {
            // Baseline applies only when no other vertical line is tied, and a target's baseline
            // is its top.
            rect.y = position(Baseline) + m_baselineOffset;
        }
    }
    setItemGeometry(rect);
}

void ZuAnchors::applyAll(bool horizontal, bool vertical) {
    // Fill runs first, then centre-in, then lines. Each returns early when a stronger tie is set,
    // so at most one of them writes.
    applyFill();
    applyCenterIn();
    applyLines(horizontal, vertical);
}

void ZuAnchors::targetDestroyed(ZuGraphicsItem* target) {
    // Every slot tied to the dying target is cleared, however many there are.
    for (int i = 0; i < 7; ++i) {
        if (m_slots[i].target == target) {
            m_slots[i] = Slot();
            m_used &= ~kSlotLines[i];
        }
    }
    if (m_fill == target)
        m_fill = nullptr;
    if (m_centerIn == target)
        m_centerIn = nullptr;
    // The dying target calls every listener still registered once its
    // children are gone, and anchors of those children go with them.
    if (m_targets.erase(target))
        target->removeChangeListener(this);
}

void ZuAnchors::itemNotify(uint32_t maskBit, ZuGraphicsItem* item, const ZuVariant& newValue,
                           const ZuVariant& oldValue) {
    if (item == m_item) {
        if (maskBit == ZuGraphicsItem::ItemDestroyed) {
            // The item is going, so every registration is undone and m_item is cleared, and later
            // calls do nothing.
            m_item->removeChangeListener(this);
            for (auto& [target, uses] : m_targets)
                target->removeChangeListener(this);
            m_targets.clear();
            m_item = nullptr;
            return;
        }
        // Its own size changed from outside: centres and right edges move.
        if (maskBit == ZuGraphicsItem::GeometryChanged && !m_updating) {
            ZuRectF now = newValue.toRectF(), before = oldValue.toRectF();
            bool widthChanged = differs(now.width, before.width);
            bool heightChanged = differs(now.height, before.height);
            if (widthChanged || heightChanged) {
                applyCenterIn();
                applyLines(widthChanged, heightChanged);
            }
        }
        return;
    }
    if (maskBit == ZuGraphicsItem::ItemDestroyed) {
        targetDestroyed(item);
        return;
    }
    // Once the item is gone, changes to targets are ignored.
    if (!m_item)
        return;
    ZuRectF now = newValue.toRectF(), before = oldValue.toRectF();
    if (maskBit == ZuGraphicsItem::PositionChanged) {
        // PositionChanged carries points, so the target's current size fills in both rectangles.
        ZuPointF p = newValue.toPointF(), q = oldValue.toPointF();
        now = ZuRectF{p.x, p.y, item->width(), item->height()};
        before = ZuRectF{q.x, q.y, item->width(), item->height()};
    }
    bool parent = item == m_item->parentItem();
    bool widthChanged = differs(now.width, before.width), heightChanged = differs(now.height, before.height);
    // The parent's lines start at 0, so only its size matters, and a parent that only moved
    // changes nothing.
    if (parent && !widthChanged && !heightChanged)
        return;
    // A sibling that moves along one axis is laid out again in that direction only: a move in x
    // alone redoes just the horizontal ties.
    bool horizontal = widthChanged || (!parent && differs(now.x, before.x));
    bool vertical = heightChanged || (!parent && differs(now.y, before.y));
    if (!horizontal && !vertical)
        return;
    applyFill();
    applyCenterIn();
    applyLines(horizontal, vertical);
}
