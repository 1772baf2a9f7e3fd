/*
 * Tests the toolkit's animation classes with the AnimationClock fixture, where frame(n) moves the
 * animations on by n milliseconds. Each RecordingAnimation keeps every value it is given in
 * values, with last() the newest. The tests trace values, states, loops, easing and direction
 * through time. They also check that the driver's pending and running lists and its timers stay
 * consistent when animations stop, are deleted mid-tick or outlive the process. One test runs an
 * animation on the real clock and message loop.
 */
#include "AnimationClock.h"

#include "ui/core/ZuTimerService.h"
#include "ui/core/ZuWeakRef.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

using Animation = ZuAbstractAnimation;

// Timeline: start gives 0 at time 0, and 250 ms gives 25. Then 250 + 300 = 550 ms gives 55, and
// 550 + 600 = 1150 is clamped to 1000, giving 100 and stopping the animation.
TEST_F(AnimationClock, ValuesFollowTheClock) {
    RecordingAnimation a;
    a.setDuration(1000);
    a.setStartValue(0.0);
    EXPECT_TRUE(a.values.empty()) << "one key value is not enough to animate";
    a.setEndValue(100.0);
    ASSERT_EQ(a.values.size(), 1u) << "the start value is applied as soon as both ends exist";
    EXPECT_EQ(a.last(), 0.0);

    a.start();
    EXPECT_EQ(a.state(), Animation::Running);
    EXPECT_EQ(a.values.size(), 2u) << "start applies the time-0 value itself";
    // A started animation sits in the pending list until the next frame moves it to running, and
    // that frame still advances it by the full 250 ms.
    EXPECT_EQ(driver()->pending().size(), 1u);
    frame(250);
    EXPECT_EQ(driver()->running().size(), 1u);
    EXPECT_EQ(a.currentTime(), 250);
    EXPECT_DOUBLE_EQ(a.last(), 25.0);
    frame(300);
    EXPECT_DOUBLE_EQ(a.last(), 55.0);
    frame(0);
    // There are four values: the start value on setEndValue, time 0 on start, then 25 and 55. The
    // zero-length frame adds none.
    EXPECT_EQ(a.values.size(), 4u) << "a tick without elapsed time changes nothing";
    frame(600);
    EXPECT_EQ(a.currentTime(), 1000) << "clamped to the duration";
    EXPECT_DOUBLE_EQ(a.last(), 100.0);
    EXPECT_EQ(a.state(), Animation::Stopped);
    EXPECT_TRUE(driver()->running().empty());
}

TEST_F(AnimationClock, EasingAndIntegerValues) {
    RecordingAnimation eased;
    eased.setDuration(1000);
    eased.setEasingCurve(ZuEasingCurve(ZuEasingCurve::EaseInOutQuad));
    eased.setStartValue(0.0);
    eased.setEndValue(100.0);
    RecordingAnimation flash;
    flash.setDuration(1000);
    flash.setStartValue(1);
    flash.setEndValue(30);
    eased.start();
    flash.start();
    frame(250);
    // EaseInOutQuad at progress 0.25 is 2 × 0.25² = 0.125, giving 12.5.
    EXPECT_DOUBLE_EQ(eased.last(), 12.5);
    frame(250);
    // At 500 ms the integer animation reaches 1 + 29 × 0.5 = 15.5, stored as the Int 15.
    ASSERT_EQ(flash.last(), 15.0);
    EXPECT_EQ(flash.values.back().kind(), ZuVariant::Int) << "15.5 truncated";
    frame(250);
    // At progress 0.75 the eased curve is 1 − 2 × 0.25² = 0.875, giving 87.5.
    EXPECT_DOUBLE_EQ(eased.last(), 87.5);
}

TEST_F(AnimationClock, StartWhileRunningAndRestart) {
    RecordingAnimation a;
    a.setDuration(100);
    a.setStartValue(0.0);
    a.setEndValue(10.0);
    a.start(Animation::KeepWhenStopped);
    frame(50);
    a.start(Animation::DeleteWhenStopped);
    // The animation is already running at 50 ms, so the second start is ignored entirely.
    EXPECT_EQ(a.currentTime(), 50) << "start on a running animation does not restart it";
    EXPECT_FALSE(a.deleteWhenStopped()) << "nor change its policy";

    // Changed while it runs: the new end value applies at once, at the current time.
    a.setEndValue(20.0);
    // At 50 of 100 ms the value is recomputed against the new end: 0.5 × 20 = 10. After 25 ms more
    // it is 0.75 × 20 = 15.
    EXPECT_DOUBLE_EQ(a.last(), 10.0);
    frame(25);
    EXPECT_DOUBLE_EQ(a.last(), 15.0);

    a.stop();
    EXPECT_EQ(a.state(), Animation::Stopped);
    size_t seen = a.values.size();
    frame(25);
    EXPECT_EQ(a.values.size(), seen) << "a stopped animation is not advanced";
    a.start();
    // The restart resets time to 0 but keeps the end value of 20, so 25 ms later the value is 0.25
    // × 20 = 5.
    EXPECT_EQ(a.currentTime(), 0);
    EXPECT_DOUBLE_EQ(a.last(), 0.0) << "a restart begins at the start value";
    frame(25);
    EXPECT_DOUBLE_EQ(a.last(), 5.0);
}

TEST_F(AnimationClock, ZeroDurationEndsInsideStart) {
    RecordingAnimation a;
    a.setDuration(0);
    a.setStartValue(3.0);
    a.setEndValue(7.0);
    // With no time to run, start applies the end value and stops the animation before it returns.
    a.start();
    EXPECT_EQ(a.state(), Animation::Stopped);
    EXPECT_DOUBLE_EQ(a.last(), 7.0);
}

TEST_F(AnimationClock, KeyValuesAndKinds) {
    RecordingAnimation a;
    a.setDuration(1000);
    a.setKeyValueAt(0.0, 0.0);
    a.setKeyValueAt(1.0, 0.0);
    a.setKeyValueAt(0.5, 100.0);
    a.setKeyValueAt(1.5, 7.0);
    a.setKeyValueAt(-0.1, 7.0);
    // The keys at 0, 0.5 and 1 are kept, and steps 1.5 and -0.1 are dropped. The values go 0 to
    // 100 to 0, so 250, 500 and 750 ms give 50, 100 and 50.
    EXPECT_EQ(a.keyValues().size(), 3u) << "steps outside [0, 1] are ignored";
    a.start();
    frame(250);
    EXPECT_DOUBLE_EQ(a.last(), 50.0);
    frame(250);
    EXPECT_DOUBLE_EQ(a.last(), 100.0);
    frame(250);
    EXPECT_DOUBLE_EQ(a.last(), 50.0);
    a.setKeyValueAt(0.5, ZuVariant());
    EXPECT_EQ(a.keyValues().size(), 2u) << "an invalid value removes the key";
    // With the 0.5 key removed, only the two 0 keys remain, and the value at 750 ms is recomputed
    // at once.
    EXPECT_DOUBLE_EQ(a.last(), 0.0);
    a.setKeyValueAt(0.25, ZuVariant());
    EXPECT_EQ(a.keyValues().size(), 3u) << "at a new step an invalid value is a key";

    RecordingAnimation mixed;
    mixed.setStartValue(1.0);
    // A double start and an Int end are different kinds, so the value applied is invalid.
    mixed.setEndValue(5);
    ASSERT_FALSE(mixed.values.empty());
    EXPECT_FALSE(mixed.values.back().isValid()) << "different kinds cannot be blended";
    RecordingAnimation text;
    text.setStartValue(ZuString(L"a"));
    text.setEndValue(ZuString(L"b"));
    // Strings have no interpolator, so even with both ends set the current value is invalid.
    EXPECT_FALSE(text.currentValue().isValid());
}

TEST(ZuVariantAnimation, InterpolatorsByKind) {
    const double p = 0.25;
    auto blend = [&](const ZuVariant& a, const ZuVariant& b) {
        return ZuVariantAnimation::interpolatorFor(a.kind())(a, b, p);
    };
    // 10 + (−13) × 0.25 = 6.75, truncated to 6.
    EXPECT_EQ(blend(ZuVariant(10), ZuVariant(-3)).toInt(), 6); // 6.75
    EXPECT_EQ(blend(ZuVariant(-10), ZuVariant(3)).toInt(), -6) << "truncated toward zero";
    // 3e9 lies above the signed 32-bit range, so this checks that the unsigned kind keeps its
    // range.
    EXPECT_EQ(blend(ZuVariant(4000000000u), ZuVariant(0u)).toUInt(), 3000000000u);
    EXPECT_DOUBLE_EQ(blend(ZuVariant(1.0), ZuVariant(2.0)).toDouble(), 1.25);
    ZuVariant f = blend(ZuVariant(1.0f), ZuVariant(2.0f));
    EXPECT_EQ(f.kind(), ZuVariant::Float);
    EXPECT_FLOAT_EQ(static_cast<float>(f.toDouble()), 1.25f);
    EXPECT_EQ(blend(ZuVariant(100LL), ZuVariant(0LL)).toInt64(), 75);
    EXPECT_EQ(blend(ZuVariant(8ULL), ZuVariant(0ULL)).kind(), ZuVariant::UInt64);
    // Each component is blended on its own: 0 to 4 gives 1, 0 to 8 gives 2, 4 to 0 gives 3, and 8
    // to 0 gives 6.
    EXPECT_EQ(blend(ZuVariant(ZuRectF{0, 0, 4, 8}), ZuVariant(ZuRectF{4, 8, 0, 0})).toRectF(),
              (ZuRectF{1, 2, 3, 6}));
    // Integer rectangles truncate, so 2.5 becomes 2 and 7.5 becomes 7.
    EXPECT_EQ(blend(ZuVariant(ZuRect{0, 0, 10, 10}), ZuVariant(ZuRect{10, 10, 0, 0})).toRect(),
              (ZuRect{2, 2, 7, 7}));
    EXPECT_EQ(blend(ZuVariant(ZuPointF{0, 4}), ZuVariant(ZuPointF{4, 0})).toPointF(), (ZuPointF{1, 3}));
    EXPECT_EQ(blend(ZuVariant(ZuPoint{0, 10}), ZuVariant(ZuPoint{10, 0})).toPoint(), (ZuPoint{2, 7}));
    EXPECT_EQ(blend(ZuVariant(ZuSizeF{0, 4}), ZuVariant(ZuSizeF{4, 0})).toSizeF(), (ZuSizeF{1, 3}));
    EXPECT_EQ(blend(ZuVariant(ZuSize{0, 10}), ZuVariant(ZuSize{10, 0})).toSize(), (ZuSize{2, 7}));
    // Bools have no interpolator, so the blend is invalid.
    EXPECT_FALSE(blend(ZuVariant(true), ZuVariant(false)).isValid());
}

TEST_F(AnimationClock, LoopsAndDirection) {
    RecordingAnimation looped;
    looped.setDuration(100);
    looped.setLoopCount(3);
    looped.setStartValue(0.0);
    looped.setEndValue(100.0);
    // The total is duration × loop count: 100 × 3 = 300.
    EXPECT_EQ(looped.totalDuration(), 300);
    looped.start();
    frame(250);
    // At 250 ms, loop 2 (counted from 0) is running, 50 ms in, so the value is 50. Another 100 ms
    // passes 300, which clamps to the end.
    EXPECT_EQ(looped.currentLoop(), 2);
    EXPECT_EQ(looped.currentLoopTime(), 50);
    EXPECT_DOUBLE_EQ(looped.last(), 50.0);
    frame(100);
    EXPECT_EQ(looped.state(), Animation::Stopped);
    EXPECT_EQ(looped.currentTime(), 300);
    EXPECT_DOUBLE_EQ(looped.last(), 100.0);

    RecordingAnimation backwards;
    backwards.setDuration(1000);
    backwards.setStartValue(0.0);
    backwards.setEndValue(100.0);
    backwards.setDirection(Animation::Backward);
    backwards.start();
    // A backward run starts at the end, time 1000 and value 100. After 250 ms the time is 750,
    // giving 75.
    EXPECT_EQ(backwards.currentTime(), 1000);
    EXPECT_DOUBLE_EQ(backwards.last(), 100.0);
    frame(250);
    EXPECT_DOUBLE_EQ(backwards.last(), 75.0);
    backwards.setDirection(Animation::Forward);
    // Forward from 750 for 100 ms reaches 850, giving 85. Backward for 2000 ms then passes time 0
    // and stops there with 0.
    frame(100);
    EXPECT_DOUBLE_EQ(backwards.last(), 85.0) << "turned round while running";
    backwards.setDirection(Animation::Backward);
    frame(2000);
    EXPECT_EQ(backwards.state(), Animation::Stopped) << "a backward run ends at time 0";
    EXPECT_DOUBLE_EQ(backwards.last(), 0.0);

    RecordingAnimation endless;
    endless.setDuration(100);
    endless.setLoopCount(-1);
    endless.setStartValue(0.0);
    endless.setEndValue(100.0);
    endless.start();
    frame(1030);
    EXPECT_EQ(endless.state(), Animation::Running);
    // A loop count of −1 never ends. 1030 ms is ten full loops of 100 plus 30 ms, so the animation
    // is in loop 10 at value 30.
    EXPECT_EQ(endless.currentLoop(), 10);
    EXPECT_DOUBLE_EQ(endless.last(), 30.0);
}

TEST_F(AnimationClock, PauseAndResume) {
    RecordingAnimation a;
    a.setDuration(100);
    a.setStartValue(0.0);
    a.setEndValue(100.0);
    a.pause();
    // Pausing an animation that was never started leaves it Stopped.
    EXPECT_EQ(a.state(), Animation::Stopped) << "only a running animation pauses";
    a.start();
    frame(40);
    a.pause();
    EXPECT_EQ(a.state(), Animation::Paused);
    // A paused animation is taken off the timer, so the 500 ms frame does not move it.
    EXPECT_FALSE(a.registeredWithTimer());
    frame(500);
    EXPECT_EQ(a.currentTime(), 40);
    a.resume();
    frame(0);
    frame(20);
    // Resumed at 40 ms, the following 0 and 20 ms frames bring it to 60.
    EXPECT_EQ(a.currentTime(), 60) << "resumed where it paused";
    EXPECT_DOUBLE_EQ(a.last(), 60.0);
}

TEST_F(AnimationClock, StateSignals) {
    std::vector<std::string> log;
    StateWatcher watcher(&log);
    RecordingAnimation a;
    a.setDuration(100);
    watcher.watch(&a, "a");
    a.start();
    a.pause();
    a.resume();
    frame(200);
    // The signals come in call order, and reaching the end emits stopped before finished.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:running", "a:paused", "a:running", "a:stopped", "a:finished"}));
}

TEST_F(AnimationClock, AnAnimationThatStopsInATickDoesNotMakeTheNextOneSkip) {
    RecordingAnimation shortOne, longOne, third;
    for (auto* a : {&shortOne, &longOne, &third}) {
        a->setStartValue(0.0);
        a->setEndValue(1000.0);
    }
    shortOne.setDuration(10);
    longOne.setDuration(1000);
    third.setDuration(1000);
    shortOne.start();
    longOne.start();
    third.start();
    frame(20);
    EXPECT_EQ(shortOne.state(), Animation::Stopped);
    EXPECT_EQ(longOne.currentTime(), 20);
    EXPECT_EQ(third.currentTime(), 20);
    // The 10 ms animation ends inside the 20 ms tick. The two started after it still get the whole
    // 20 ms and stay running.
    EXPECT_EQ(driver()->running().size(), 2u);
}

namespace {
// Deletes another animation when its own value changes.
class Killer : public RecordingAnimation {
public:
    using RecordingAnimation::RecordingAnimation;
    // Records the value first, then deletes the victim on the first positive value. That happens
    // during a tick, while the driver walks its running list.
    void updateCurrentValue(const ZuVariant& value) override {
        RecordingAnimation::updateCurrentValue(value);
        if (victim && value.toDouble() > 0) {
            delete victim;
            victim = nullptr;
        }
    }
    // It is cleared after the delete, so a later value change deletes nothing a second time.
    Animation* victim = nullptr;
};
} // namespace

TEST_F(AnimationClock, DestroyedWhileRunning) {
    auto* doomed = new RecordingAnimation("d", nullptr, 100);
    doomed->start();
    frame(10);
    delete doomed;
    // Deleting a running animation takes it off the running list, so the following frame cannot
    // reach it.
    EXPECT_TRUE(driver()->running().empty());
    frame(10);

    // Deleted by another animation in the middle of a tick.
    Killer killer("k", nullptr, 100);
    auto* victim = new RecordingAnimation("v", nullptr, 100);
    auto* after = new RecordingAnimation("a", nullptr, 100);
    killer.victim = victim;
    killer.start();
    victim->start();
    after->start();
    frame(10);
    EXPECT_EQ(killer.victim, nullptr);
    // Killer, victim and after were started in that order. Killer deletes victim within the tick,
    // leaving killer and after running.
    EXPECT_EQ(driver()->running().size(), 2u);
    EXPECT_EQ(after->currentTime(), 10) << "the animation after the deleted one still moved";
    delete after;
}

TEST_F(AnimationClock, DeleteWhenStoppedAndNoTimerWhenIdle) {
    auto* a = new RecordingAnimation("a", nullptr, 50);
    auto* b = new RecordingAnimation("b", nullptr, 80);
    ZuWeakRef aRef(a), bRef(b);
    a->start(Animation::DeleteWhenStopped);
    b->start(Animation::DeleteWhenStopped);
    // Starting arms the start/stop timer, and the first tick hands over to the tick timer.
    EXPECT_TRUE(driver()->startStopTimer().isActive());
    frame(16);
    EXPECT_TRUE(driver()->tickTimer().isActive());
    EXPECT_FALSE(driver()->startStopTimer().isActive());
    // 16 + 50 = 66 ms passes a's 50 ms end. b needs 80, so the tick timer stays active.
    frame(50);
    EXPECT_EQ(a->state(), Animation::Stopped);
    EXPECT_TRUE(driver()->tickTimer().isActive()) << "b still runs";
    frame(50);
    // At 116 ms b ends and its stop arms the start/stop timer again; after the next frame no timer
    // is active.
    EXPECT_FALSE(timersIdle()) << "the last stop schedules the start/stop timer";
    frame(16);
    EXPECT_TRUE(timersIdle()) << "nothing runs, nothing ticks";
    // DeleteWhenStopped deletes through the deferred queue. Flushing it destroys both animations,
    // which the weak references then see as null.
    ZuDeferredDeleteQueue::instance()->flush();
    EXPECT_TRUE(aRef.isNull());
    EXPECT_TRUE(bRef.isNull());
    EXPECT_EQ(ZuTimerService::instance()->timerCount(), 0u) << "an idle toolkit holds no native timer";
}

// The real timers and clock: a short animation runs to its end through the
// message loop, and the timers go away afterwards.
// Writes each animation's stop to the standard error, where the parent of a
// test's child process reads it.
class StopPrinter : public ZuSignalReceiver {
public:
    // Only the pointer and the name pointer are kept, so the name must outlive the printer, as
    // string literals do.
    void watch(ZuAbstractAnimation* animation, const char* name) {
        m_names.emplace_back(animation, name);
        animation->connectStateChanged(this, &StopPrinter::onState);
    }
    void onState(ZuAbstractAnimation* animation, const ZuAnimationStateChange* change) {
        // Every other state change is ignored.
        if (change->newState != ZuAbstractAnimation::Stopped)
            return;
        for (const auto& [watched, name] : m_names)
            if (watched == animation)
                std::fprintf(stderr, "stopped %s\n", name);
        // Flushed at each stop, so the output is complete even when the process ends right
        // afterwards.
        std::fflush(stderr);
    }

private:
    std::vector<std::pair<ZuAbstractAnimation*, const char*>> m_names;
};

TEST_F(AnimationClock, TheProcessEndStopsRunningAndPendingAnimations) {
    // EXPECT_EXIT runs the block in a child process. Exit code 3 would mean the driver did not
    // hold one running and one pending animation. The pattern needs both stops printed, running
    // first, when the process ends without deleting anything.
    EXPECT_EXIT(
        {
            // Left for the end of the process, as a program's windows leave theirs.
            auto* printer = new StopPrinter;
            auto* running = new RecordingAnimation("running", nullptr, 1000);
            auto* pending = new RecordingAnimation("pending", nullptr, 1000);
            printer->watch(running, "running");
            printer->watch(pending, "pending");
            running->start();
            frame(16);
            pending->start();
            if (driver()->running().size() != 1 || driver()->pending().size() != 1)
                std::exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "stopped running\\s+stopped pending");
}

TEST(ZuAnimationTimer, RunsOnTheMessageLoop) {
    // With a null clock, the animation timer runs on real time instead of the fixture's frames.
    ZuAnimationTimer::instance()->setClock(nullptr);
    RecordingAnimation a("a", nullptr, 120, 0, 120);
    a.start();
    // The loop gives up after 5 seconds, so a stuck timer fails the test rather than hanging it.
    // It also keeps pumping until every native timer is gone.
    DWORD deadline = GetTickCount() + 5000;
    MSG msg;
    while (GetTickCount() < deadline &&
           (a.state() == ZuAbstractAnimation::Running || ZuTimerService::instance()->timerCount() > 0)) {
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        } else {
            // When no message is queued, it waits at most 5 ms for new input, so the loop does not
            // spin.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    EXPECT_EQ(a.state(), ZuAbstractAnimation::Stopped);
    EXPECT_DOUBLE_EQ(a.last(), 120.0);
    // At least three values are expected: the start value, the end value and one or more frames in
    // between.
    EXPECT_GE(a.values.size(), 3u) << "several frames in between";
    EXPECT_EQ(ZuTimerService::instance()->timerCount(), 0u);
}
