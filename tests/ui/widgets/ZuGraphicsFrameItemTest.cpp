/*
 * Tests the frame item, which keeps one margins-picture layer per state and creates each layer
 * when its state first gets a picture. The state shown is the highest active one with a picture,
 * found by layer z-value. A hover layer fades in and out through the animation timer, and pictures
 * with several frames step on ZuFrameAnimator. The fixture replaces the animation clock with a
 * static counter, so fades advance only when a test calls frame. TearDown stops all animations,
 * runs one more frame so the stop takes effect, flushes deferred deletes and restores the clock.
 * In that way each test starts with no animations left over.
 */
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "tests/ui/layout/DebugCapture.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/animation/ZuAbstractAnimation.h"
#include "ui/animation/ZuAnimationTimer.h"
#include "ui/animation/ZuItemAnimations.h"
#include "ui/core/ZuDebugOutput.h"
#include "ui/core/ZuDeferredDeleteQueue.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/widgets/ZuFrameAnimator.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"

#include <sstream>
#include <vector>

namespace {

// A frame item of 40 by 30 at (10, 10) in the painted scene, and the
// animation driver on a clock of the test's own: a frame fires the
// start/stop timer when due, moves the clock on and fires the tick.
class FrameItemTest : public WidgetPaintTest {
protected:
    // A function-local static that starts at 1000 and is never reset. It keeps rising across
    // tests, and fades depend only on differences in it.
    static int64_t& now() {
        static int64_t value = 1000;
        return value;
    }
    // A plain static function, so that it can be passed to setClock as the clock.
    static int64_t read() { return now(); }
    static ZuAnimationTimer* driver() { return ZuAnimationTimer::instance(); }
    // The start/stop timer fires before the clock moves, so an animation started since the last
    // frame has its start time before the move. frame(75) after setHovered then counts as 75 ms
    // elapsed.
    static void frame(int ms) {
        if (driver()->startStopTimer().isActive())
            driver()->startStopTimer().fire();
        now() += ms;
        if (driver()->tickTimer().isActive())
            driver()->tickTimer().fire();
    }

    void SetUp() override {
        WidgetPaintTest::SetUp();
        driver()->setClock(&FrameItemTest::read);
        item = new ZuGraphicsFrameItem(nullptr, &scene);
        item->setGeometry(10, 10, 40, 30);
    }
    void TearDown() override {
        // Stopped fades delete themselves through the deferred queue. They are flushed here so
        // that nothing is left waiting for the next test's scene.
        driver()->stopAll();
        frame(0);
        ZuDeferredDeleteQueue::instance()->flush();
        driver()->setClock(nullptr);
    }
    // Gives each of the five named states its own solid-colour picture, so the colour at the
    // centre tells which layer shows.
    void giveAllPictures() {
        item->setStatePicture(ZuGraphicsFrameItem::StateNormal, statePicture("normal"));
        item->setStatePicture(ZuGraphicsFrameItem::StateHover, statePicture("hover"));
        item->setStatePicture(ZuGraphicsFrameItem::StatePressed, statePicture("pressed"));
        item->setStatePicture(ZuGraphicsFrameItem::StateFocus, statePicture("focus"));
        item->setStatePicture(ZuGraphicsFrameItem::StateDisabled, statePicture("disabled"));
    }
    // The pixel in the middle of the frame item.
    uint32_t shown() { return pixelAt(30, 25); }
    ZuGraphicsFrameItem* item = nullptr;
};

} // namespace

TEST_F(FrameItemTest, StartsTransparentWithoutLayers) {
    EXPECT_EQ(item->classRecord()->tag(), ZU_TAG('D', 'G', 'F', 'M'));
    EXPECT_TRUE(item->objectName().equals(L"frameitem"));
    // Checks the starting state bits as a whole value.
    EXPECT_EQ(item->stateBits(), 0x30);
    EXPECT_EQ(item->crossFadeMask(), 0x2) << "only the hover layer fades";
    EXPECT_EQ(item->margins(), (ZuMargins{}));
    // No layer exists until a state gets a picture.
    for (int i = 0; i < ZuGraphicsFrameItem::kLayerCount; ++i)
        EXPECT_EQ(item->layer(i), nullptr);
    EXPECT_EQ(shown(), 0u) << "a fill colour of alpha 0 paints nothing";
    item->setColor(ZuColor::rgba(0, 0, 255, 255));
    EXPECT_EQ(shown(), 0xFF0000FFu);
}

TEST_F(FrameItemTest, ALayerIsMadeForTheStateThatGetsAPicture) {
    // The margins are set before any layer exists, so the new layer below must take them over.
    item->setMargins(2, 3, 4, 5);
    item->setStatePicture(ZuGraphicsFrameItem::StatePressed, statePicture("pressed"));
    // Only the pressed index, 2, gets a layer. Its z-value is also 2.
    for (int i : {0, 1, 3, 4, 5})
        EXPECT_EQ(item->layer(i), nullptr) << i;
    ZuGraphicsMarginsPixmapItem* pressed = item->layer(ZuGraphicsFrameItem::StatePressed);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->parentItem(), item);
    EXPECT_EQ(pressed->zValue(), 2);
    EXPECT_FALSE(pressed->isVisible()) << "only the normal layer starts visible";
    EXPECT_EQ(pressed->margins(), (ZuMargins{2, 3, 4, 5}));
    EXPECT_TRUE(pressed->drawsCenter());
    // The layer takes the frame's size, not the 8-by-8 picture's, and resize carries it along.
    EXPECT_EQ(pressed->geometry(), (ZuRectF{0, 0, 40, 30})) << "fills the frame, not the picture's 8 by 8";
    item->resize(60, 20);
    EXPECT_EQ(pressed->geometry(), (ZuRectF{0, 0, 60, 20})) << "and follows it";

    item->setStatePicture(ZuGraphicsFrameItem::StateNormal, statePicture("normal"));
    EXPECT_TRUE(item->layer(0)->isVisible());
    DebugCapture debug;
    // Index 6 is past the last state. The call only writes a debug line and creates no layer.
    item->setStatePicture(6, statePicture("normal"));
    EXPECT_EQ(debug.text(), L"Debug: ZuGraphicsFrameItem::setStatePicture, no state of index 6\n");
    EXPECT_EQ(item->layer(6), nullptr);
    // Margins set later reach every layer that already exists.
    item->setMargins(1, 1, 1, 1);
    EXPECT_EQ(item->layer(0)->margins(), (ZuMargins{1, 1, 1, 1})) << "copied to every layer";
    EXPECT_EQ(pressed->margins(), (ZuMargins{1, 1, 1, 1}));
}

TEST_F(FrameItemTest, TheHighestActiveStateWithAPictureShows) {
    giveAllPictures();
    struct Case {
        bool pressed, focused, disabled;
        uint32_t colour;
        const char* what;
    };
    const Case cases[] = {
        {false, false, false, kNormalArgb, "no state: the normal picture"},
        {true, false, false, kPressedArgb, "pressed switches at once"},
        {false, true, false, kFocusArgb, "focused"},
        {true, true, false, kFocusArgb, "focus (z 3) over pressed (z 2)"},
        {true, true, true, kDisabledArgb, "disabled over everything"},
        {false, false, true, kDisabledArgb, "disabled alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item->setPressed(c.pressed);
        item->setFocused(c.focused);
        item->setDisabled(c.disabled);
        EXPECT_EQ(shown(), c.colour);
        EXPECT_EQ(item->isPressed(), c.pressed);
        // The low bits are 1 for disabled, 4 for pressed and 8 for focused.
        EXPECT_EQ(item->stateBits() & 0xF, (c.disabled ? 1 : 0) | (c.pressed ? 4 : 0) | (c.focused ? 8 : 0));
    }
}

TEST_F(FrameItemTest, AStateWithoutAPictureChangesNothingVisible) {
    item->setStatePicture(ZuGraphicsFrameItem::StateNormal, statePicture("normal"));
    item->setPressed(true);
    item->setHovered(true);
    EXPECT_TRUE(item->isPressed());
    EXPECT_EQ(item->layer(ZuGraphicsFrameItem::StateHover), nullptr);
    // No hover picture means no hover layer, so setHovered starts no fade.
    EXPECT_TRUE(ZuAnimationTimer::instance()->pending().empty()) << "no fade without a hover picture";
    EXPECT_EQ(shown(), kNormalArgb);
}

TEST_F(FrameItemTest, HoverFadesInOver150msAndOutOver380ms) {
    giveAllPictures();
    ZuGraphicsMarginsPixmapItem* hover = item->layer(ZuGraphicsFrameItem::StateHover);
    item->setHovered(true);
    EXPECT_TRUE(hover->isVisible());
    EXPECT_DOUBLE_EQ(hover->opacity(), 0.0) << "the fade applies its start at once";
    frame(75);
    // In-out quadratic reaches 0.5 at half of 150 ms.
    EXPECT_DOUBLE_EQ(hover->opacity(), 0.5) << "half way, in-out quadratic";
    frame(75);
    EXPECT_DOUBLE_EQ(hover->opacity(), 1.0);
    // The finished fade stays attached to the layer, stopped, until the deferred queue is flushed.
    ASSERT_EQ(ZuItemAnimations::of(hover).size(), 1u);
    EXPECT_EQ(ZuItemAnimations::of(hover)[0]->state(), ZuAbstractAnimation::Stopped);
    ZuDeferredDeleteQueue::instance()->flush();
    EXPECT_TRUE(ZuItemAnimations::of(hover).empty()) << "the stopped fade deleted itself";
    EXPECT_EQ(shown(), kHoverArgb);

    item->setHovered(false);
    EXPECT_DOUBLE_EQ(hover->opacity(), 1.0);
    frame(95);
    // At 95 of 380 ms, t is 0.25 and in-out quadratic gives 2 × 0.25² = 0.125, so the opacity is
    // 0.875.
    EXPECT_DOUBLE_EQ(hover->opacity(), 1.0 - 0.125) << "a quarter of 380 ms";
    frame(95);
    EXPECT_DOUBLE_EQ(hover->opacity(), 0.5);
    frame(190);
    EXPECT_DOUBLE_EQ(hover->opacity(), 0.0);
    // The fade-out leaves the layer visible at opacity 0, so the normal picture shows through.
    EXPECT_TRUE(hover->isVisible()) << "stays visible at opacity 0";
    EXPECT_EQ(shown(), kNormalArgb);
}

TEST_F(FrameItemTest, LeavingDuringTheFadeInStartsTheFadeOutFromFull) {
    giveAllPictures();
    ZuGraphicsMarginsPixmapItem* hover = item->layer(ZuGraphicsFrameItem::StateHover);
    item->setHovered(true);
    frame(75);
    // Leaving at 75 ms stops the fade-in and starts the fade-out from 1.0, not from the 0.5
    // reached, so it takes the full 380 ms.
    item->setHovered(false);
    EXPECT_EQ(ZuItemAnimations::of(hover).size(), 1u) << "the fade-in was stopped";
    EXPECT_DOUBLE_EQ(hover->opacity(), 1.0);
    frame(380);
    EXPECT_DOUBLE_EQ(hover->opacity(), 0.0);
}

TEST_F(FrameItemTest, AFocusedAndHoveredWidgetShowsTheFocusPicture) {
    giveAllPictures();
    item->setHovered(true);
    frame(150);
    item->setFocused(true);
    // The hover fade is finished, but the focus layer at z 3 covers the hover layer at z 1.
    EXPECT_EQ(shown(), kFocusArgb) << "z 3 over z 1";
    // currentPicture reports the picture of the layer that is shown.
    EXPECT_EQ(item->currentPicture().image(),
              item->layer(ZuGraphicsFrameItem::StateFocus)->picture().image());
}

TEST_F(FrameItemTest, MultiFramePicturesStepOnTheFrameAnimator) {
    ZuPixmap gif = loadPixmap(L"dll:///test/three_frames.gif");
    ASSERT_EQ(gif.image()->frameCount(), 3);
    gif.image()->setActiveFrame(0);
    item->setStatePicture(ZuGraphicsFrameItem::StateNormal, gif);
    ZuFrameAnimator* animator = ZuFrameAnimator::instance();
    EXPECT_TRUE(animator->isScheduled(item));
    // The first interval is the delay of frame 0.
    EXPECT_EQ(animator->timer().interval(), 100) << "the first frame's delay";

    const int expectedFrame[] = {1, 2, 0};
    const int expectedInterval[] = {200, 300, 100};
    // Each fire moves to the next frame and rearms the timer with that frame's delay: 200, 300,
    // then 100 again after wrapping to frame 0.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        animator->timer().fire();
        EXPECT_EQ(gif.image()->currentFrame(), expectedFrame[step]);
        EXPECT_EQ(animator->timer().interval(), expectedInterval[step]);
    }

    item->setStatePicture(ZuGraphicsFrameItem::StatePressed, statePicture("pressed"));
    item->setPressed(true);
    // The pressed layer now shows and its picture has one frame, so the item leaves the schedule
    // and the timer stops.
    EXPECT_FALSE(animator->isScheduled(item)) << "the pressed picture has one frame";
    EXPECT_FALSE(animator->timer().isActive());
    item->setPressed(false);
    EXPECT_TRUE(animator->isScheduled(item));
    // Deleting the item removes it from the schedule, so the timer does not keep running for a
    // destroyed item.
    delete item;
    EXPECT_FALSE(animator->timer().isActive()) << "a destroyed item leaves the schedule";
}

// The timer's interval is the shortest wait left among the scheduled items.
TEST(ZuFrameAnimator, TheTimerRunsAtTheShortestWaitLeft) {
    ZuFrameAnimator* animator = ZuFrameAnimator::instance();
    ZuGraphicsFrameItem a, b;
    animator->schedule(&a, 300);
    EXPECT_EQ(animator->timer().interval(), 300);
    animator->schedule(&b, 120);
    EXPECT_EQ(animator->timer().interval(), 120);
    // After 120 ms, a has 300 - 120 = 180 left and b's wait is used up. b has no picture to
    // advance, so it is passed over and the timer rearms at 180.
    animator->timer().fire();
    EXPECT_EQ(animator->remaining(&a), 180);
    // b had no picture to advance: it keeps its spent wait and is passed over.
    EXPECT_EQ(animator->timer().interval(), 180);
    // A wait below 1 ms removes the item from the schedule.
    animator->schedule(&a, 0);
    EXPECT_FALSE(animator->isScheduled(&a)) << "below 1 ms removes";
    // With both items gone, the timer stops.
    animator->remove(&b);
    EXPECT_FALSE(animator->timer().isActive());
}
