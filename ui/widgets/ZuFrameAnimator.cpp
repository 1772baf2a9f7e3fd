/*
 * Keeps one process-wide schedule of frame items and the milliseconds each still waits, and drives
 * it from a single timer. schedule and remove edit the map and call recomputeInterval, which runs
 * the timer at the smallest positive wait or stops it when no wait is left. On each timeout every
 * wait drops by the interval that just ran. Items at zero or below are then advanced, and their
 * advanceFrame schedules them again with the next frame's delay.
 */
#include "ui/widgets/ZuFrameAnimator.h"

#include "ui/core/ZuWeakRef.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"

#include <vector>

namespace {
// Created lazily by instance() and never freed here; existingInstance reads it without creating
// it.
ZuFrameAnimator* g_instance = nullptr;
}

ZuFrameAnimator* ZuFrameAnimator::instance() {
    if (!g_instance)
        g_instance = new ZuFrameAnimator;
    return g_instance;
}

ZuFrameAnimator* ZuFrameAnimator::existingInstance() {
    return g_instance;
}

ZuFrameAnimator::ZuFrameAnimator() {
    m_timer.connectTimeout(this, &ZuFrameAnimator::onTimeout);
}

void ZuFrameAnimator::schedule(ZuGraphicsFrameItem* item, int ms) {
    if (!item)
        return;
    // A delay of 0 or below takes the item out of the schedule instead of storing it.
    if (ms < 1) {
        remove(item);
        return;
    }
    m_remaining[item] = ms;
    // The timer is restarted only when it is idle or the new wait is shorter than its interval; a
    // longer wait is picked up by the recompute that follows each timeout.
    if (!m_timer.isActive() || ms < m_timer.interval())
        recomputeInterval();
}

void ZuFrameAnimator::remove(ZuGraphicsFrameItem* item) {
    if (m_remaining.erase(item) > 0)
        recomputeInterval();
}

bool ZuFrameAnimator::isScheduled(const ZuGraphicsFrameItem* item) const {
    return m_remaining.count(const_cast<ZuGraphicsFrameItem*>(item)) > 0;
}

int ZuFrameAnimator::remaining(const ZuGraphicsFrameItem* item) const {
    auto it = m_remaining.find(const_cast<ZuGraphicsFrameItem*>(item));
    return it == m_remaining.end() ? 0 : it->second;
}

void ZuFrameAnimator::recomputeInterval() {
    int smallest = 0;
    for (const auto& [item, ms] : m_remaining)
        if (ms > 0 && (smallest == 0 || ms < smallest))
            smallest = ms;
    if (smallest == 0)
        m_timer.stop();
    else if (smallest != m_timer.interval() || !m_timer.isActive())
        m_timer.start(smallest);
}

void ZuFrameAnimator::onTimeout() {
    // Every wait is reduced by one full interval: waits of 40 and 100 under a 40 ms timer become 0
    // and 60, so only the first item is due.
    int elapsed = m_timer.interval();
    // advanceFrame reschedules and a repaint may delete items: walk a copy,
    // holding the items weakly.
    std::vector<ZuWeakRef> due;
    for (auto& [item, ms] : m_remaining) {
        if (ms <= 0)
            continue;
        ms -= elapsed;
        if (ms <= 0)
            due.emplace_back(item);
    }
    for (ZuWeakRef& ref : due)
        if (auto* item = static_cast<ZuGraphicsFrameItem*>(ref.get()))
            item->advanceFrame();
    recomputeInterval();
}
