/*
 * A scroll bar keeps a value between a minimum and a maximum (0 and 1 by default) and shows it as
 * the position of a fixed-length thumb along a track. Every way of changing the value ends in
 * placeThumb, which moves the thumb, and in notifyArea, which passes the value to the owning
 * ZuScrollArea as a fraction. The value can change through setValue, through wheel and track-click
 * steps from ZuScrollBarEventHandler, or through thumb drags that pixelsToValue converts. The
 * thumb's anchors center it across the bar, while its place along the bar is set directly from the
 * value and the track length.
 */
#include "ui/widgets/ZuScrollBar.h"

#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuDragEvents.h"
#include "ui/scene/ZuEventHandler.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/widgets/ZuScrollArea.h"

#include <algorithm>
#include <cmath>

ZU_DEFINE_CLASS(ZuScrollBar, ZuWidgetItem, ZU_TAG('S', 'L', 'B', 'R'))
ZU_DEFINE_CLASS(ZuScrollBarEventHandler, ZuWidgetEventHandler, ZU_TAG('S', 'B', 'E', 'H'))

namespace {
// Lengths and ranges at or below this count as zero, which keeps pixelsToValue and notifyArea from
// dividing by them.
constexpr double kTiny = 0.00001;
}

ZuScrollBar::ZuScrollBar(ZuGraphicsItem* parent, ZuGraphicsScene* scene)
    : ZuWidgetItem(parent, scene), m_area(zu_cast<ZuScrollArea>(parent)) {
    ZuGraphicsFrameItem* background = backgroundItem();
    ZuPixmap track = loadPixmap(L"zugui:scroll_bk.png");
    background->setStatePicture(ZuGraphicsFrameItem::StateNormal, track);
    background->setMargins(0, 3, 0, 3);
    // The bar's width across its axis is taken from the track picture.
    setWidth(track.width());

    m_thumb = new ZuPushButton(this);
    if (m_thumb) {
        m_thumb->setObjectName(L"thumb");
        m_thumb->setItemFlag(Movable, true);
        m_thumb->setStatePicture(ZuGraphicsFrameItem::StateNormal, std::wstring(L"zugui:slider_normal.png"));
        m_thumb->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"zugui:slider_hover.png"));
        m_thumb->setStatePicture(ZuGraphicsFrameItem::StateFocus, std::wstring(L"zugui:edit_focus.png"));
        m_thumb->setStatePicture(ZuGraphicsFrameItem::StatePressed,
                                 std::wstring(L"zugui:slider_pressdown.png"));
        m_thumb->setStatePicture(ZuGraphicsFrameItem::StateDisabled, std::wstring(L"zugui:edit_disable.png"));
        m_thumb->backgroundItem()->setMargins(0, 6, 0, 6);
        m_thumb->setBackgroundPicture(std::wstring(L"zugui:slider_normal.png"));
        m_thumb->setFocusProxy(this);
        // The thumb follows the value, not the pointer: the drag becomes a
        // value change and is accepted before the thumb's handler moves it.
        if (ZuItemEventHandler* handler = m_thumb->eventHandler())
            handler->addEventListener<ZuDragMoveEvent>([this](ZuGraphicsItem*, ZuSceneEvent* event) {
                auto* move = static_cast<ZuDragMoveEvent*>(event);
                scrollBy(pixelsToValue(m_orientation == Vertical ? move->delta.y : move->delta.x));
                event->accept();
            });
    }
    // Replaces the handler that the ZuWidgetItem constructor installed, so wheel notches and track
    // clicks step the value, while the same background keeps showing the state pictures.
    setEventHandler(new ZuScrollBarEventHandler(this, background));
    // Orientation is set before the value so that the thumb already has its cross-axis anchor when
    // setValue places it; setValue then also tells the area that the bar starts at 0.
    setOrientation(Vertical);
    setValue(0);
}

void ZuScrollBar::setValue(double value) {
    m_value = value;
    placeThumb();
    notifyArea();
}

void ZuScrollBar::moveBy(double amount) {
    // Clamps to the range: with the default 0..1, a value of 0.95 moved by a step of 0.1 becomes
    // 1.0, not 1.05.
    m_value = std::clamp(m_value + amount, m_minimum, m_maximum);
    placeThumb();
    notifyArea();
}

void ZuScrollBar::stepBack(double amount) {
    // A bar already at its minimum does nothing, so it neither places the thumb again nor tells
    // the area again.
    if (m_value > m_minimum)
        moveBy(-amount);
}

void ZuScrollBar::stepForward(double amount) {
    if (m_value < m_maximum)
        moveBy(amount);
}

void ZuScrollBar::scrollBy(double amount) {
    // A zero amount goes to stepBack, which moves by zero when the value is above the minimum.
    if (amount > 0)
        stepForward(amount);
    else
        stepBack(-amount);
}

double ZuScrollBar::trackLength() const {
    if (!m_thumb)
        return 0;
    // existing() may give no anchors, and then the track has no margins. Example: a vertical bar
    // 200 high with a 50-long thumb and no margins has a 150-pixel track.
    ZuAnchors* anchors = ZuAnchors::existing(m_thumb);
    double before = 0, after = 0;
    if (anchors) {
        before = m_orientation == Vertical ? anchors->topMargin() : anchors->leftMargin();
        after = m_orientation == Vertical ? anchors->bottomMargin() : anchors->rightMargin();
    }
    return m_orientation == Vertical ? height() - m_thumb->height() - before - after
                                     : width() - m_thumb->width() - before - after;
}

double ZuScrollBar::pixelsToValue(int delta) const {
    // A bar with no size yet, or no pixel movement, changes nothing.
    if (delta == 0 || width() <= kTiny || height() <= kTiny)
        return 0;
    double track = trackLength();
    // Example: a 15-pixel drag along a 150-pixel track gives 0.1, a tenth of the default range; a
    // track no longer than the thumb gives 0.
    return track <= kTiny ? 0 : delta / track;
}

void ZuScrollBar::setOrientation(int orientation) {
    m_orientation = orientation;
    if (!m_thumb)
        return;
    // Old anchors are cleared first, so only the centering across the new axis remains.
    m_thumb->clearAnchors();
    ZuAnchors* anchors = ZuAnchors::of(m_thumb);
    if (orientation == Vertical)
        anchors->setHorizontalCenter(this, ZuAnchors::HorizontalCenter);
    else
        anchors->setVerticalCenter(this, ZuAnchors::VerticalCenter);
    placeThumb();
}

void ZuScrollBar::itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) {
    ZuWidgetItem::itemChanged(change, newValue, oldValue);
    // The bar's length may follow the area after the area's own change.
    if (change == GeometryChange && !(state() & BeingDestroyed))
        placeThumb();
}

double ZuScrollBar::thumbLength() const {
    return kThumbLength;
}

void ZuScrollBar::placeThumb() {
    if (!m_thumb)
        return;
    if (m_orientation == Vertical)
        m_thumb->setHeight(thumbLength());
    else
        m_thumb->setWidth(thumbLength());
    ZuAnchors* anchors = ZuAnchors::existing(m_thumb);
    // The thumb starts after the leading anchor margin and moves along the track in proportion to
    // the value: a value of 0.5 on a 150-pixel track puts it 75 pixels in.
    if (m_orientation == Vertical)
        m_thumb->setY((anchors ? anchors->topMargin() : 0) + trackLength() * m_value);
    else
        m_thumb->setX((anchors ? anchors->leftMargin() : 0) + trackLength() * m_value);
}

void ZuScrollBar::notifyArea() {
    // A range narrower than kTiny sends nothing, which also avoids dividing by it below.
    if (!m_area || m_maximum - m_minimum < kTiny)
        return;
    // With the default 0..1 range the fraction equals the value; for example, 0.3 scrolls the area
    // 30% of the way.
    double fraction = m_value / (m_maximum - m_minimum);
    if (m_orientation == Vertical)
        m_area->setVerticalFraction(fraction);
    else
        m_area->setHorizontalFraction(fraction);
}

int ZuScrollBar::accessibleRole() const {
    return kRole;
}

void ZuScrollBarEventHandler::mouseWheel(ZuMouseEvent* event) {
    ZuScrollBar* b = bar();
    auto* wheel = zu_cast<ZuMouseWheelEvent>(event);
    if (!b || !wheel)
        return;
    // Any delta of at least 1e-8 steps back; zero and negative deltas step forward.
    if (wheel->wheelDelta >= 1e-8)
        b->stepBack(b->step());
    else
        b->stepForward(b->step());
}

void ZuScrollBarEventHandler::mouseClicked(ZuMouseEvent* event) {
    ZuScrollBar* b = bar();
    ZuPushButton* thumb = b ? b->thumb() : nullptr;
    if (!thumb)
        return;
    bool vertical = b->orientation() == ZuScrollBar::Vertical;
    // The click point and the thumb's span are compared along the bar's axis. Example: a thumb at
    // 60..110 and a click at 150 steps forward, while a click on the thumb itself steps nowhere.
    double at = vertical ? event->itemPoint.y : event->itemPoint.x;
    double start = vertical ? thumb->pos().y : thumb->pos().x;
    double end = start + (vertical ? thumb->height() : thumb->width());
    if (at > end)
        b->stepForward(b->step());
    else if (at < start)
        b->stepBack(b->step());
}
