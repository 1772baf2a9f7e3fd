/*
 * Drives every registered animation from one process-wide timer. A registered animation waits in a
 * pending list until the start/stop timer fires; that timer then moves it into the running list
 * and starts or stops the tick timer depending on whether anything runs. Each tick moves every
 * running animation by the time elapsed since the previous tick, and an unregistration during a
 * tick adjusts the loop index so no animation is skipped.
 */
#include "ui/animation/ZuAnimationTimer.h"

#include "ui/animation/ZuAbstractAnimation.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {
std::atomic<ZuAnimationTimer*> g_timer{nullptr};

// No animation outlives the process running: whatever runs or waits to start
// is stopped, so that its stop handling (and a queued deletion) happens.
void stopAllAtExit() {
    if (ZuAnimationTimer* timer = ZuAnimationTimer::existingInstance())
        timer->stopAll();
}
} // namespace

// A caller that loses the compare-exchange deletes its own timer and returns the winner's, so only
// the winner registers the exit handler.
ZuAnimationTimer* ZuAnimationTimer::instance() {
    ZuAnimationTimer* current = g_timer.load(std::memory_order_acquire);
    if (current)
        return current;
    auto* mine = new ZuAnimationTimer;
    if (g_timer.compare_exchange_strong(current, mine, std::memory_order_acq_rel)) {
        std::atexit(stopAllAtExit);
        return mine;
    }
    delete mine;
    return current;
}

// Never creates the timer, so the exit handler does not build one only to stop nothing.
ZuAnimationTimer* ZuAnimationTimer::existingInstance() {
    return g_timer.load(std::memory_order_acquire);
}

ZuAnimationTimer::ZuAnimationTimer() {
    m_tickTimer.connectTimeout(this, &ZuAnimationTimer::onTick);
    m_startStopTimer.connectTimeout(this, &ZuAnimationTimer::onStartStop);
}

// The animation's flag rejects a second registration; the start/stop timer is armed only when
// idle, so registrations within one interval join in one batch.
void ZuAnimationTimer::registerAnimation(ZuAbstractAnimation* animation) {
    if (!animation || animation->m_registeredWithTimer)
        return;
    animation->m_registeredWithTimer = true;
    m_pending.push_back(animation);
    if (!m_startStopTimer.isActive())
        m_startStopTimer.start(kTimingInterval);
}

void ZuAnimationTimer::unregisterAnimation(ZuAbstractAnimation* animation) {
    if (!animation || !animation->m_registeredWithTimer)
        return;
    auto it = std::find(m_running.begin(), m_running.end(), animation);
    if (it == m_running.end()) {
        m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), animation), m_pending.end());
    } else {
        int index = static_cast<int>(it - m_running.begin());
        // With A, B and C running and the tick at B (index 1), B leaving gives index 1,
        // m_advancing drops to 0, and the loop's increment lands on C at its new index 1.
        m_running.erase(it);
        // The tick loop's index must not skip the animation after this one.
        if (index <= m_advancing)
            --m_advancing;
        // Losing the last running animation arms the start/stop timer, which then stops the tick
        // timer.
        if (m_running.empty() && !m_startStopTimer.isActive())
            m_startStopTimer.start(kTimingInterval);
    }
    animation->m_registeredWithTimer = false;
}

void ZuAnimationTimer::onStartStop() {
    m_startStopTimer.stop();
    m_running.insert(m_running.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    if (m_running.empty()) {
        m_tickTimer.stop();
        // The next start then counts from zero, so the idle gap never arrives as one large delta.
        m_clock.invalidate();
        return;
    }
    if (!m_tickTimer.isActive())
        m_tickTimer.start(kTimingInterval);
    if (!m_clock.isValid()) {
        m_lastTick = 0;
        m_clock.start();
    }
}

void ZuAnimationTimer::onTick() {
    // Ticks at 32 and 48 give a delta of 16, moving a forward animation from 100 to 116 and a
    // backward one to 84.
    int64_t now = m_clock.elapsed();
    int64_t delta = now - m_lastTick;
    m_lastTick = now;
    if (delta != 0) {
        for (m_advancing = 0; m_advancing < static_cast<int>(m_running.size()); ++m_advancing) {
            ZuAbstractAnimation* animation = m_running[m_advancing];
            int step = static_cast<int>(delta);
            animation->setCurrentTime(
                animation->m_totalCurrentTime +
                (animation->direction() == ZuAbstractAnimation::Forward ? step : -step));
        }
    }
    m_advancing = 0;
}

void ZuAnimationTimer::stopAll() {
    // A snapshot, because stop() can change both lists; each entry is checked again so one already
    // removed by an earlier stop is skipped.
    std::vector<ZuAbstractAnimation*> all = m_running;
    all.insert(all.end(), m_pending.begin(), m_pending.end());
    for (ZuAbstractAnimation* animation : all)
        if (std::find(m_running.begin(), m_running.end(), animation) != m_running.end() ||
            std::find(m_pending.begin(), m_pending.end(), animation) != m_pending.end())
            animation->stop();
}
