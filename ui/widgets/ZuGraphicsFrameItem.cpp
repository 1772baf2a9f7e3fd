/*
 * Keeps a fill colour and up to kLayerCount picture layers, one child item per state, each
 * anchored to fill the frame and stacked by its index as z value. The interaction setters all go
 * through setStateBit, which changes the bits, re-evaluates the animation of the current picture,
 * calls the observer and then shows, hides or fades that state's layer. currentPicture picks the
 * first active state with a picture in the order disabled, pressed, focused, hovered, then normal.
 * reevaluateFrames and advanceFrame step that picture's frames through the shared ZuFrameAnimator.
 */
#include "ui/widgets/ZuGraphicsFrameItem.h"

#include "ui/animation/ZuPropertyAnimation.h"
#include "ui/core/ZuDebugOutput.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/paint/ZuPainter.h"
#include "ui/widgets/ZuFrameAnimator.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"

#include <cmath>

ZU_DEFINE_CLASS(ZuGraphicsFrameItem, ZuGraphicsItem, ZU_TAG('D', 'G', 'F', 'M'))

ZuGraphicsFrameItem::ZuGraphicsFrameItem(ZuGraphicsItem* parent, ZuGraphicsScene* scene)
    : ZuGraphicsItem(parent, scene) {
    setObjectName(L"frameitem");
}

ZuGraphicsFrameItem::~ZuGraphicsFrameItem() {
    // existingInstance, so destroying an item never creates the animator only to remove the item
    // from it.
    if (ZuFrameAnimator* animator = ZuFrameAnimator::existingInstance())
        animator->remove(this);
}

ZuGraphicsMarginsPixmapItem* ZuGraphicsFrameItem::layer(int index) const {
    // An index outside 0 to kLayerCount-1 gives null instead of reading past the array.
    return index >= 0 && index < kLayerCount ? m_layers[index] : nullptr;
}

bool ZuGraphicsFrameItem::layerHasPicture(int index) const {
    ZuGraphicsMarginsPixmapItem* l = layer(index);
    return l && !l->picture().isNull();
}

ZuGraphicsMarginsPixmapItem* ZuGraphicsFrameItem::ensureLayer(int index) {
    if (index < 0 || index >= kLayerCount) {
        zuDebugLine(L"ZuGraphicsFrameItem::setStatePicture, no state of index",
                    static_cast<long long>(index));
        return nullptr;
    }
    if (m_layers[index])
        return m_layers[index];
    auto* l = new ZuGraphicsMarginsPixmapItem(this);
    if (!l)
        return nullptr;
    // The z value equals the index, so a higher state's layer draws above lower ones, e.g. pressed
    // (2) over hover (1).
    l->setZValue(index);
    l->setMargins(m_margins);
    l->setDrawCenter(m_stateBits & LayersDrawCenter);
    // Only the normal layer starts visible; the others are shown by setStateBit when their state
    // turns on.
    l->setVisible(index == StateNormal);
    ZuAnchors::of(l)->setFill(this);
    m_layers[index] = l;
    return l;
}

void ZuGraphicsFrameItem::setStatePicture(int state, const ZuPixmap& picture) {
    ZuGraphicsMarginsPixmapItem* l = ensureLayer(state);
    if (!l)
        return;
    l->setPicture(picture);
    // The picture gave the layer its own size: it still fills the frame.
    ZuAnchors* anchors = ZuAnchors::of(l);
    // Uses the anchor margins: a 100x30 frame with all anchor margins 0 gives the layer 0, 0, 100,
    // 30.
    l->setGeometry(anchors->leftMargin(), anchors->topMargin(),
                   width() - anchors->leftMargin() - anchors->rightMargin(),
                   height() - anchors->topMargin() - anchors->bottomMargin());
    // The new picture may be multi-frame or may replace the animated one, so the schedule is
    // re-evaluated.
    reevaluateFrames();
    update();
}

void ZuGraphicsFrameItem::setStatePicture(int state, const std::wstring& name) {
    setStatePicture(state, loadPixmap(name));
}

void ZuGraphicsFrameItem::setMargins(int left, int top, int right, int bottom) {
    m_margins = ZuMargins{left, top, right, bottom};
    for (ZuGraphicsMarginsPixmapItem* l : m_layers)
        if (l)
            l->setMargins(m_margins);
    update();
}

void ZuGraphicsFrameItem::setColor(ZuColor colour) {
    m_colour = colour;
    update();
}

void ZuGraphicsFrameItem::setStateFlag(uint8_t bit, bool on) {
    // Interaction bits are masked out: setStateFlag(Hovered | LayersDrawCenter, true) sets only
    // LayersDrawCenter. ensureLayer reads LayersDrawCenter only when it creates a layer.
    bit &= LayersDrawCenter | RepaintOnStateChange;
    m_stateBits = on ? (m_stateBits | bit) : (m_stateBits & ~bit);
}

void ZuGraphicsFrameItem::setStateBit(uint8_t bit, int layerIndex, bool on) {
    // Setting a bit to the value it already has does nothing, so repeated events neither restart a
    // fade nor call the observer.
    if (bool(m_stateBits & bit) == on)
        return;
    m_stateBits = on ? (m_stateBits | bit) : (m_stateBits & ~bit);
    // Runs before the layer is touched, because which picture is current, and so animated, follows
    // the bits.
    reevaluateFrames();
    if (m_stateBits & RepaintOnStateChange)
        update();
    if (m_observer)
        m_observer();
    // A state without a picture still changes the bits and notifies the observer, but has no layer
    // to show.
    if (!layerHasPicture(layerIndex))
        return;
    ZuGraphicsMarginsPixmapItem* l = m_layers[layerIndex];
    // Bit i of the mask makes layer i cross-fade; by default only the hover layer (bit 1, mask
    // 0x2).
    if (m_crossFadeMask & (1u << layerIndex)) {
        // The faded-out layer stays visible at opacity 0.
        l->setVisible(true);
        if (on)
            fadeOpacity(l, 0.0, 1.0, kFadeInMs);
        else
            fadeOpacity(l, 1.0, 0.0, kFadeOutMs);
    } else {
        l->setVisible(on);
    }
}

ZuPixmap ZuGraphicsFrameItem::currentPicture() const {
    // With pressed and hovered both on and both pictures set, the pressed picture is returned; a
    // state without a picture falls through to the next.
    if ((m_stateBits & Disabled) && layerHasPicture(StateDisabled))
        return m_layers[StateDisabled]->picture();
    if ((m_stateBits & Pressed) && layerHasPicture(StatePressed))
        return m_layers[StatePressed]->picture();
    if ((m_stateBits & Focused) && layerHasPicture(StateFocus))
        return m_layers[StateFocus]->picture();
    if ((m_stateBits & Hovered) && layerHasPicture(StateHover))
        return m_layers[StateHover]->picture();
    if (layerHasPicture(StateNormal))
        return m_layers[StateNormal]->picture();
    return ZuPixmap();
}

void ZuGraphicsFrameItem::reevaluateFrames() {
    ZuPixmap picture = currentPicture();
    ZuImage* image = picture.image();
    // Without an image the current schedule is left as it is.
    if (!image)
        return;
    // A single-frame picture needs no timer, so the item leaves the schedule.
    if (image->frameCount() < 2) {
        if (ZuFrameAnimator* animator = ZuFrameAnimator::existingInstance())
            animator->remove(this);
        return;
    }
    // A positive delay is waited on. Otherwise the loop below skips zero-delay frames for at most
    // frameCount steps, so a picture whose frames all lack a delay ends the loop; each such step
    // leaves the item unscheduled through schedule's below-1 rule.
    if (image->currentFrameDelay() > 0) {
        ZuFrameAnimator::instance()->schedule(this, image->currentFrameDelay());
        return;
    }
    // Frames without a delay are passed over at once.
    for (int i = 0; i < image->frameCount() && image->currentFrameDelay() <= 0; ++i)
        advanceFrame();
}

void ZuGraphicsFrameItem::advanceFrame() {
    ZuPixmap picture = currentPicture();
    ZuImage* image = picture.image();
    if (!image || image->frameCount() < 2)
        return;
    // Wraps around: with 3 frames, frame 2 becomes (2 + 1) % 3 = 0.
    image->setActiveFrame((image->currentFrame() + 1) % image->frameCount());
    // A new frame with a delay below 1 unschedules the item.
    ZuFrameAnimator::instance()->schedule(this, image->currentFrameDelay());
    update();
}

void ZuGraphicsFrameItem::paint(ZuPainter* painter, const void*) {
    // A fully transparent colour, the default, draws nothing; the picture layers paint as separate
    // children.
    if (!painter || m_colour.alpha == 0)
        return;
    ZuRectF r = boundingRect();
    // Edges are rounded to whole pixels; lround rounds halves away from zero, so an x of 0.5
    // becomes 1.
    painter->fillRect(ZuRectF{double(std::lround(r.x)), double(std::lround(r.y)),
                              double(std::lround(r.width)), double(std::lround(r.height))},
                      m_colour);
}
