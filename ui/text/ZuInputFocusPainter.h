#pragma once

#include "ui/core/ZuGeometry.h"
#include "ui/core/ZuRttiObject.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/core/ZuTimer.h"
#include "ui/core/ZuWeakRef.h"
#include "ui/paint/ZuColor.h"

class ZuGraphicsItem;
class ZuPainter;

// The one blinking caret of the process. It blinks only for the tracked
// (focused) item; without one its timer is stopped, so an idle window with
// nothing focused uses no time.
class ZuInputFocusPainter : public ZuRttiObject, public ZuSignalReceiver {
    ZU_DECLARE_CLASS(ZuInputFocusPainter)
public:
    static constexpr int kBlinkInterval = 600;

    // Created on first use.
    static ZuInputFocusPainter* instance();

    // On: the caret shows at once and the blink starts over. Off: hidden, no timer.
    void setBlinking(bool on);
    // The caret now belongs to `item` and starts blinking.
    void track(ZuGraphicsItem* item);
    // Stops blinking for `item` when it is the tracked one.
    void untrack(ZuGraphicsItem* item);
    ZuGraphicsItem* trackedItem() const;
    bool isTimerActive() const { return m_timer.isActive(); }
    bool isCaretShown() const { return !m_hidden; }

    // Draws the caret line of `item` while it is tracked and in its visible phase.
    void drawCaret(ZuPainter* painter, ZuGraphicsItem* item, const ZuPointF& top, const ZuPointF& bottom,
                   ZuColor colour) const;

private:
    ZuInputFocusPainter();
    void tick();
    void repaintTracked() const;

    ZuTimer m_timer;
    ZuWeakRef m_tracked;
    bool m_hidden = true;
};
