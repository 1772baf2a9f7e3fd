/*
 * Scrolls one content item inside a clipped, framed area. A ChangeListener on both the area and
 * the content turns every geometry change into geometryChanged. That call shows or hides the
 * scroll bars as the content, anchor margins included, outgrows the area, lets each bar place its
 * thumb and notify, and recomputes the content's clip. setHorizontalFraction and
 * setVerticalFraction move the content, and m_updating marks those moves so the geometry change
 * they cause does not start the cycle again. Wheel events on the content step the vertical bar, or
 * the horizontal one when no vertical bar exists.
 */
#include "ui/widgets/ZuScrollArea.h"

#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuEventHandler.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuScrollBar.h"

#include <algorithm>

ZU_DEFINE_CLASS(ZuScrollArea, ZuWidgetItem, ZU_TAG('S', 'L', 'A', 'A'))

namespace {
// Smallest area extent for which a fraction moves the content.
constexpr double kTiny = 0.00001;

struct Margins {
    double left = 0, top = 0, right = 0, bottom = 0;
};
// Items without anchors count as zero margins.
Margins anchorMarginsOf(const ZuGraphicsItem* item) {
    ZuAnchors* anchors = ZuAnchors::existing(item);
    if (!anchors)
        return {};
    return {anchors->leftMargin(), anchors->topMargin(), anchors->rightMargin(), anchors->bottomMargin()};
}
} // namespace

// Geometry of the area and of its content; the content's end too.
class ZuScrollArea::ChangeListener : public ZuItemChangeListener {
public:
    explicit ChangeListener(ZuScrollArea* area)
        : ZuItemChangeListener(ZuGraphicsItem::GeometryChanged | ZuGraphicsItem::ItemDestroyed),
          m_area(area) {}
    void itemNotify(uint32_t maskBit, ZuGraphicsItem* item, const ZuVariant&, const ZuVariant&) override {
        // Only the content's destruction matters; other destroyed items, the area included, are
        // ignored.
        if (maskBit == ZuGraphicsItem::ItemDestroyed) {
            if (item == m_area->m_content)
                m_area->contentDestroyed();
            return;
        }
        // The area and the content share this listener, so a resize of either recomputes the bars
        // and the clip.
        if (maskBit == ZuGraphicsItem::GeometryChanged)
            m_area->geometryChanged();
    }

private:
    ZuScrollArea* m_area;
};

ZuScrollArea::ZuScrollArea(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuWidgetItem(parent, scene) {
    setObjectName(L"scrollarea");
    setItemFlag(ClipsChildren, true);
    // The listener is owned by the area and deleted in its destructor.
    m_listener = new ChangeListener(this);
    addChangeListener(m_listener);
    ZuGraphicsFrameItem* background = backgroundItem();
    background->setZValue(-2);
    background->setStatePicture(ZuGraphicsFrameItem::StateNormal, std::wstring(L"zugui:edit_normal.png"));
    background->setMargins(6, 6, 6, 6);
}

ZuScrollArea::~ZuScrollArea() {
    // The content and the bars are children and go with the item; stop
    // listening first so that their destruction reaches no half-gone area.
    if (m_content)
        m_content->removeChangeListener(m_listener);
    removeChangeListener(m_listener);
    m_content = nullptr;
    delete m_listener;
    m_listener = nullptr;
}

void ZuScrollArea::contentDestroyed() {
    m_content = nullptr;
}

void ZuScrollArea::setWidget(ZuGraphicsItem* content) {
    if (content == m_content)
        return;
    // The old content is unhooked and m_content cleared before it is deleted, so the area holds no
    // pointer to it during its destruction.
    if (ZuGraphicsItem* old = m_content) {
        old->removeChangeListener(m_listener);
        m_content = nullptr;
        delete old;
    }
    m_content = content;
    if (!content)
        return;
    // The area takes the content as a child; z -1 keeps it above the frame background at -2.
    content->setParentItem(this);
    content->setZValue(-1);
    content->addChangeListener(m_listener);
    // Only content with an event handler gets wheel scrolling.
    if (ZuItemEventHandler* handler = content->eventHandler())
        handler->addEventListener<ZuMouseWheelEvent>([this](ZuGraphicsItem*, ZuSceneEvent* event) {
            onContentWheel(static_cast<ZuMouseWheelEvent*>(event)->wheelDelta);
        });
}

void ZuScrollArea::onContentWheel(double delta) {
    // The vertical bar is chosen whenever it exists, even hidden; the horizontal one only when no
    // vertical bar has been made.
    ZuScrollBar* bar = m_vertical ? m_vertical : m_horizontal;
    if (!bar)
        return;
    // A positive delta steps back toward the start; zero or negative steps forward, each by the
    // bar's own step.
    if (delta > 0)
        bar->stepBack(bar->step());
    else
        bar->stepForward(bar->step());
}

double ZuScrollArea::contentWidth() const {
    if (!m_content)
        return 0;
    Margins m = anchorMarginsOf(m_content);
    // Margins count as part of the content: width 200 with left and right margins of 5 gives 210.
    return m.left + m_content->width() + m.right;
}

double ZuScrollArea::contentHeight() const {
    if (!m_content)
        return 0;
    Margins m = anchorMarginsOf(m_content);
    return m.top + m_content->height() + m.bottom;
}

void ZuScrollArea::geometryChanged() {
    // Ignored while a fraction move is in progress, since that move changes the content's geometry
    // itself.
    if (!m_content || m_updating)
        return;
    updateScrollBars();
    for (ZuScrollBar* bar : {m_horizontal, m_vertical}) {
        if (bar) {
            bar->placeThumb();
            bar->notifyArea();
        }
    }
    updateContentClip();
}

ZuScrollBar* ZuScrollArea::makeBar(const wchar_t* name, int orientation) {
    // Bars are children of the area and start hidden; updateScrollBars shows them.
    auto* bar = new ZuScrollBar(this);
    if (!bar)
        return nullptr;
    bar->setObjectName(name);
    bar->setVisible(false);
    bar->setOrientation(orientation);
    return bar;
}

void ZuScrollArea::updateScrollBars() {
    if (m_updating)
        return;
    bool horizontalShown = m_horizontal && m_horizontal->isVisible();
    // An area 300 high with content 280 high and top and bottom margins of 10 needs no bar;
    // content 281 high does.
    if (height() < contentHeight()) {
        // Created on first need, with margins top 1, bottom 1 and right 2 against the area's
        // edges.
        if (!m_vertical && (m_vertical = makeBar(L"verticalscroll", ZuScrollBar::Vertical))) {
            ZuAnchors* a = ZuAnchors::of(m_vertical);
            a->setTopMargin(1);
            a->setBottomMargin(1);
            a->setRightMargin(2);
            a->setTop(this, ZuAnchors::Top);
            a->setBottom(this, ZuAnchors::Bottom);
            a->setRight(this, ZuAnchors::Right);
        }
        if (m_vertical && !m_vertical->isVisible()) {
            m_vertical->setVisible(true);
            // A visible horizontal bar takes the bottom strip, so the vertical bar stops at its
            // top.
            if (horizontalShown)
                ZuAnchors::of(m_vertical)->setBottom(m_horizontal, ZuAnchors::Top);
            else
                ZuAnchors::of(m_vertical)->setBottom(this, ZuAnchors::Bottom);
        }
    } else if (m_vertical && m_vertical->isVisible()) {
        m_vertical->setVisible(false);
        // A hidden bar goes back to 0. A horizontal bar whose right edge was anchored to this bar
        // is stretched back to the area's right edge.
        m_vertical->setValue(0);
        if (horizontalShown && ZuAnchors::of(m_horizontal)->lineTarget(ZuAnchors::Right) == m_vertical)
            ZuAnchors::of(m_horizontal)->setRight(this, ZuAnchors::Right);
    }

    // Read after the vertical pass, so the horizontal bar sees the vertical bar's new state.
    bool verticalShown = m_vertical && m_vertical->isVisible();
    if (width() < contentWidth()) {
        if (!m_horizontal && (m_horizontal = makeBar(L"horizontalscroll", ZuScrollBar::Horizontal))) {
            ZuAnchors* a = ZuAnchors::of(m_horizontal);
            a->setLeftMargin(2);
            a->setBottomMargin(2);
            a->setRightMargin(1);
            a->setLeft(this, ZuAnchors::Left);
            if (m_vertical)
                a->setRight(m_vertical, ZuAnchors::Left);
            else
                a->setRight(this, ZuAnchors::Right);
            a->setBottom(this, ZuAnchors::Bottom);
        }
        if (m_horizontal && !m_horizontal->isVisible()) {
            m_horizontal->setVisible(true);
            if (verticalShown)
                ZuAnchors::of(m_horizontal)->setRight(m_vertical, ZuAnchors::Left);
            else
                ZuAnchors::of(m_horizontal)->setRight(this, ZuAnchors::Right);
        }
    } else if (m_horizontal && m_horizontal->isVisible()) {
        m_horizontal->setVisible(false);
        m_horizontal->setValue(0);
        if (verticalShown && ZuAnchors::of(m_vertical)->lineTarget(ZuAnchors::Bottom) == m_horizontal)
            ZuAnchors::of(m_vertical)->setBottom(this, ZuAnchors::Bottom);
    }

    // Focus goes to the horizontal bar first; with no bar visible, the focus proxy is left as it
    // was.
    if (m_horizontal && m_horizontal->isVisible())
        setFocusProxy(m_horizontal);
    else if (m_vertical && m_vertical->isVisible())
        setFocusProxy(m_vertical);
}

void ZuScrollArea::setHorizontalFraction(double fraction) {
    if (!m_content)
        return;
    Margins m = anchorMarginsOf(m_content);
    // Content that fits is pinned at its left margin and unclipped.
    if (width() >= contentWidth()) {
        m_content->setClipRect(ZuRectF{});
        m_content->setX(m.left);
        return;
    }
    if (width() < kTiny)
        return;
    m_updating = true;
    // Fraction 0 puts the content at its left margin; 1 aligns its end with the area's right edge.
    // Width 200, content 500, no margins and fraction 0.5 give x = -150.
    m_content->setX(m.left + (width() - contentWidth()) * fraction);
    updateContentClip();
    m_updating = false;
}

void ZuScrollArea::setVerticalFraction(double fraction) {
    if (!m_content)
        return;
    Margins m = anchorMarginsOf(m_content);
    if (height() >= contentHeight()) {
        m_content->setClipRect(ZuRectF{});
        m_content->setY(m.top);
        return;
    }
    if (height() < kTiny)
        return;
    m_updating = true;
    m_content->setY(m.top + (height() - contentHeight()) * fraction);
    updateContentClip();
    m_updating = false;
}

void ZuScrollArea::updateContentClip() {
    // Only content that clips its children or to its shape gets a clip rect.
    if (!m_content || !(m_content->itemFlags() & (ClipsChildren | ClipsToShape)))
        return;
    Margins m = anchorMarginsOf(m_content);
    // The visible window in the area's coordinates, then in the content's.
    ZuPointF from{m.left, m.top};
    // Example: area 200 by 100, content 500 by 100 at x -150, no margins. The window runs from 0,0
    // to 200,100; moved into content coordinates it gives the clip 150, 0, 200, 100.
    ZuPointF to{std::min(width() - m.right, m_content->width() + m.left),
                std::min(height() - m.bottom, m_content->height() + m.top)};
    ZuPointF origin = m_content->pos();
    from = {from.x - origin.x, from.y - origin.y};
    to = {to.x - origin.x, to.y - origin.y};
    m_content->setClipRect(ZuRectF{from.x, from.y, to.x - from.x, to.y - from.y});
}
