#pragma once

#include "ui/core/ZuSignalReceiver.h"
#include "ui/core/ZuTimer.h"

#include <map>

class ZuGraphicsFrameItem;

// Steps the multi-frame pictures of every frame item of the process on one
// timer: each item waits its current frame's delay, and the timer runs at
// the shortest wait that is left.
class ZuFrameAnimator : public ZuSignalReceiver {
public:
    static ZuFrameAnimator* instance();
    // The instance only when it exists already.
    static ZuFrameAnimator* existingInstance();

    // Below 1 ms the item leaves the schedule.
    void schedule(ZuGraphicsFrameItem* item, int ms);
    void remove(ZuGraphicsFrameItem* item);
    bool isScheduled(const ZuGraphicsFrameItem* item) const;
    // Milliseconds left for the item, or 0.
    int remaining(const ZuGraphicsFrameItem* item) const;
    // Tests fire it in place of WM_TIMER.
    ZuTimer& timer() { return m_timer; }

private:
    ZuFrameAnimator();
    void onTimeout();
    void recomputeInterval();

    ZuTimer m_timer;
    std::map<ZuGraphicsFrameItem*, int> m_remaining;
};
