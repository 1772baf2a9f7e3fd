/*
 * Runs the single blinking caret shared by all edits. A weak reference names the tracked item, and
 * a repeating timer flips m_hidden and repaints that item. drawCaret then shows the line only for
 * the tracked item in its visible phase. track and setBlinking(true) make the caret visible.
 * untrack, setBlinking(false) and a tick that finds the item deleted stop the timer and hide the
 * caret.
 */
#include "ui/text/ZuInputFocusPainter.h"

#include "ui/paint/ZuPainter.h"
#include "ui/scene/ZuGraphicsItem.h"

#include <cmath>

ZU_DEFINE_CLASS(ZuInputFocusPainter, ZuRttiObject, ZU_TAG('I', 'F', 'P', 'R'))

ZuInputFocusPainter* ZuInputFocusPainter::instance() {
    // Created on the first call and never deleted.
    static ZuInputFocusPainter* painter = new ZuInputFocusPainter;
    return painter;
}

ZuInputFocusPainter::ZuInputFocusPainter() {
    // Each timeout of m_timer runs tick.
    m_timer.connectTimeout(this, &ZuInputFocusPainter::tick);
}

ZuGraphicsItem* ZuInputFocusPainter::trackedItem() const {
    return static_cast<ZuGraphicsItem*>(m_tracked.get());
}

// Turning blinking on with no tracked item does nothing.
void ZuInputFocusPainter::setBlinking(bool on) {
    if (!on) {
        m_hidden = true;
        m_timer.stop();
        repaintTracked();
        return;
    }
    if (!trackedItem())
        return; // nothing to blink for
    m_hidden = false;
    // Stopping before starting makes the next flip a full interval away, so typing keeps the caret
    // solid.
    m_timer.stop(); // a fresh full visible phase after every edit
    m_timer.start(kBlinkInterval);
    repaintTracked();
}

void ZuInputFocusPainter::track(ZuGraphicsItem* item) {
    // Repaints the previous item before switching, so its caret disappears.
    if (trackedItem() != item)
        repaintTracked();
    m_tracked = item;
    if (!item) {
        setBlinking(false);
        return;
    }
    m_hidden = false;
    // A timer already running keeps its phase; only a stopped one is started.
    if (!m_timer.isActive())
        m_timer.start(kBlinkInterval);
    repaintTracked();
}

void ZuInputFocusPainter::untrack(ZuGraphicsItem* item) {
    // A tracked item that is being deleted already reads as gone.
    if (!item || (trackedItem() && trackedItem() != item))
        return;
    m_timer.stop();
    m_hidden = true;
    repaintTracked();
    // Reset after the repaint, which still needs the item.
    m_tracked.reset();
}

// Flips the visible phase on every interval: 600 ms shown, 600 ms hidden.
void ZuInputFocusPainter::tick() {
    ZuGraphicsItem* item = trackedItem();
    if (!item) {
        m_timer.stop(); // the tracked item is gone
        m_hidden = true;
        return;
    }
    m_hidden = !m_hidden;
    // The phase flips even for a hidden item, but only a visible one is repainted.
    if (item->isVisible())
        item->update();
}

void ZuInputFocusPainter::repaintTracked() const {
    if (ZuGraphicsItem* item = trackedItem())
        item->update();
}

void ZuInputFocusPainter::drawCaret(ZuPainter* painter, ZuGraphicsItem* item, const ZuPointF& top,
                                    const ZuPointF& bottom, ZuColor colour) const {
    // Draws nothing for any item other than the tracked one, so a stale caret of an unfocused edit
    // never shows.
    if (!painter || !item || item != trackedItem() || m_hidden)
        return;
    // Both ends are rounded to whole pixels, as the text offset is.
    painter->drawLine({std::floor(top.x + 0.5), std::floor(top.y + 0.5)},
                      {std::floor(bottom.x + 0.5), std::floor(bottom.y + 0.5)}, colour);
}
