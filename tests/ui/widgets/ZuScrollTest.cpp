/*
 * Tests the scroll bar and the scroll area. A vertical bar 200 pixels high has a thumb fixed at 50
 * pixels, so the thumb moves along a 150-pixel track and sits at track length times value. Clicks
 * on the track move the value by one step of 0.1 towards the click, dragging the thumb maps pixels
 * to value, and wheel notches reach the bar only through focus. The area makes its bars when a
 * layout finds content that does not fit, places them inside its edges, moves the content by the
 * bar's value and clips it to the visible part.
 */
#include "tests/ui/scene/MessageDriver.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuDefaultItemEventHandler.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/widgets/ZuScrollArea.h"
#include "ui/widgets/ZuScrollBar.h"

namespace {

// A vertical bar 200 pixels high at (10, 10): a track of 150 pixels.
class ScrollBarTest : public WidgetPaintTest {
protected:
    // With the 50-pixel thumb, a height of 200 leaves 200 - 50 = 150 pixels of track.
    void SetUp() override {
        WidgetPaintTest::SetUp();
        bar = new ZuScrollBar(nullptr, &scene);
        bar->setPos(10, 10);
        bar->setHeight(200);
    }
    // The wheel event carries no position, so it goes to whatever has focus, if anything.
    void wheel(double delta) {
        ZuMouseWheelEvent event;
        event.wheelDelta = delta;
        view.sendEvent(&event);
    }
    ZuScrollBar* bar = nullptr;
    MessageDriver driver{&view};
};

// A content item of its own size in an area of 100 by 80 at (0, 0).
class ScrollAreaTest : public WidgetPaintTest {
protected:
    // The default handler and the Focusable flag let the content take focus, which the wheel test
    // needs.
    void SetUp() override {
        WidgetPaintTest::SetUp();
        area = new ZuScrollArea(nullptr, &scene);
        area->setGeometry(0, 0, 100, 80);
        content = new ZuGraphicsItem;
        content->setEventHandler(new ZuDefaultItemEventHandler(content));
        content->setItemFlag(ZuGraphicsItem::Focusable, true);
        area->setWidget(content);
    }
    ZuScrollArea* area = nullptr;
    ZuGraphicsItem* content = nullptr;
};

} // namespace

// The bar's width comes from its background picture, and a step of 0.1 is a tenth of the range.
// The thumb hands focus to the bar, and it is Movable, so it can be dragged.
TEST_F(ScrollBarTest, Defaults) {
    EXPECT_EQ(bar->classRecord()->tag(), ZU_TAG('S', 'L', 'B', 'R'));
    EXPECT_EQ(bar->orientation(), ZuScrollBar::Vertical);
    EXPECT_EQ(bar->width(), loadPixmap(L"zugui:scroll_bk.png").width());
    EXPECT_EQ(bar->step(), 0.1);
    EXPECT_EQ(bar->area(), nullptr);
    EXPECT_EQ(bar->accessibleRole(), 3);
    ZuPushButton* thumb = bar->thumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->objectName().equals(L"thumb"));
    EXPECT_TRUE(thumb->hasItemFlag(ZuGraphicsItem::Movable));
    EXPECT_EQ(thumb->focusProxy(), bar);
    EXPECT_EQ(thumb->height(), 50);
    EXPECT_DOUBLE_EQ(bar->trackLength(), 150);
    EXPECT_NE(zu_cast<ZuScrollBarEventHandler>(bar->eventHandler()), nullptr);
}

TEST_F(ScrollBarTest, ValuesSteppingAndTheThumb) {
    struct Case {
        const char* what;
        void (*act)(ZuScrollBar*);
        double value;
    };
    // `setValue` stores any number, including 1.5 or -0.5. Stepping and `scrollBy` clamp into
    // 0..1, and a step back from below 0 leaves the value where it is. The thumb follows even
    // unclamped values: 1.5 puts it at y 225.
    const Case cases[] = {
        {"setValue is not clamped", [](ZuScrollBar* b) { b->setValue(1.5); }, 1.5},
        {"stepForward clamps", [](ZuScrollBar* b) { b->setValue(0.95), b->stepForward(0.1); }, 1.0},
        {"stepBack clamps", [](ZuScrollBar* b) { b->setValue(0.05), b->stepBack(0.1); }, 0.0},
        {"stepBack at the minimum does nothing", [](ZuScrollBar* b) { b->setValue(-0.5), b->stepBack(0.1); },
         -0.5},
        {"scrollBy forward", [](ZuScrollBar* b) { b->setValue(0.2), b->scrollBy(0.3); }, 0.5},
        {"scrollBy back", [](ZuScrollBar* b) { b->setValue(0.2), b->scrollBy(-0.1); }, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(bar);
        EXPECT_NEAR(bar->value(), c.value, 1e-12);
        EXPECT_NEAR(bar->thumb()->pos().y, 150 * c.value, 1e-9) << "the thumb sits at track * value";
    }
    // 15 pixels over a 150-pixel track is 0.1. At height 50 the track is 0, and the result is 0
    // rather than a division by zero.
    EXPECT_DOUBLE_EQ(bar->pixelsToValue(15), 0.1);
    EXPECT_DOUBLE_EQ(bar->pixelsToValue(0), 0);
    bar->setHeight(50);
    EXPECT_DOUBLE_EQ(bar->pixelsToValue(15), 0) << "no track left";
}

// Scene y 190 lies below the thumb (70..120), so the value goes 0.4 → 0.5. The next click at y 15
// is above the thumb, which is now at 75..125, so the value goes back to 0.4. A click at y 95 is
// on the thumb and changes nothing.
TEST_F(ScrollBarTest, TrackClicksStepTowardsTheClick) {
    bar->setValue(0.4); // thumb from y 60 to 110 in the bar, 70 to 120 in the scene
    driver.click(14, 190);
    EXPECT_NEAR(bar->value(), 0.5, 1e-12) << "below the thumb: forward";
    driver.click(14, 15);
    EXPECT_NEAR(bar->value(), 0.4, 1e-12) << "above the thumb: back";
    driver.click(14, 95);
    EXPECT_NEAR(bar->value(), 0.4, 1e-12) << "on the thumb: nothing";
}

// The press makes the thumb the scene's drag item. A 15-pixel drag gives 15 / 150 = 0.1, and a
// drag far past the end clamps at 1.0.
TEST_F(ScrollBarTest, DraggingTheThumbMovesTheValue) {
    // The thumb is 2 pixels wide, centred in the 10-pixel bar: scene x 14 and 15.
    ASSERT_EQ(bar->thumb()->geometry().x, 4);
    driver.move(14, 20);
    driver.press(14, 20);
    EXPECT_EQ(scene.specialItem(ZuGraphicsScene::DragSlot), bar->thumb());
    driver.drag(14, 35);
    EXPECT_NEAR(bar->value(), 0.1, 1e-12) << "15 of 150 pixels";
    EXPECT_NEAR(bar->thumb()->pos().y, 15, 1e-9) << "placed from the value";
    driver.drag(14, 500);
    EXPECT_NEAR(bar->value(), 1.0, 1e-12);
    driver.release(14, 500);
}

// The first notch is lost because nothing has focus. Once the bar has focus, +120 steps back by
// 0.1 and each -120 steps forward.
TEST_F(ScrollBarTest, WheelNotchesReachTheBarWhenItHasTheFocus) {
    bar->setValue(0.5);
    wheel(120);
    EXPECT_NEAR(bar->value(), 0.5, 1e-12) << "nothing focused: the wheel has no target";
    bar->setFocus();
    wheel(120);
    EXPECT_NEAR(bar->value(), 0.4, 1e-12) << "up: back";
    wheel(-120);
    wheel(-120);
    EXPECT_NEAR(bar->value(), 0.6, 1e-12) << "down: forward";
}

// Content 300 high in an 80-high area brings a vertical bar inset by 1 at the top and bottom, 78
// long, and 2 from the right edge. Widening the content to 400 adds a horizontal bar that ends 1
// pixel left of the vertical one, and the focus proxy moves to it. Narrowing again hides the
// horizontal bar, and the vertical bar reaches down to 79 again.
TEST_F(ScrollAreaTest, BarsAppearWhereTheContentDoesNotFit) {
    EXPECT_EQ(area->classRecord()->tag(), ZU_TAG('S', 'L', 'A', 'A'));
    EXPECT_TRUE(area->objectName().equals(L"scrollarea"));
    EXPECT_TRUE(area->hasItemFlag(ZuGraphicsItem::ClipsChildren));
    EXPECT_EQ(content->parentItem(), area);
    EXPECT_EQ(content->zValue(), -1);
    content->setGeometry(0, 0, 50, 300);
    ZuScrollBar* vertical = area->verticalScrollBar();
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(vertical->objectName().equals(L"verticalscroll"));
    EXPECT_EQ(vertical->area(), area);
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_EQ(vertical->geometry(), (ZuRectF{100 - 2 - vertical->width(), 1, vertical->width(), 78}));
    EXPECT_EQ(area->horizontalScrollBar(), nullptr);
    EXPECT_EQ(area->focusProxy(), vertical);

    content->setWidth(400);
    ZuScrollBar* horizontal = area->horizontalScrollBar();
    ASSERT_NE(horizontal, nullptr);
    EXPECT_TRUE(horizontal->isVisible());
    EXPECT_EQ(horizontal->orientation(), ZuScrollBar::Horizontal);
    EXPECT_DOUBLE_EQ(horizontal->geometry().x + horizontal->width() + 1, vertical->geometry().x)
        << "ends at the vertical bar's left";
    EXPECT_EQ(area->focusProxy(), horizontal);

    content->setWidth(50);
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_DOUBLE_EQ(vertical->geometry().y + vertical->height(), 79) << "back to the area's bottom";
}

// `setWidget` alone does not lay out the bars. A resize does, even one of a single pixel.
TEST_F(ScrollAreaTest, SettingTheContentAloneMakesNoBar) {
    auto* tall = new ZuGraphicsItem;
    tall->setGeometry(0, 0, 50, 300);
    area->setWidget(tall);
    EXPECT_EQ(area->widget(), tall);
    EXPECT_EQ(area->verticalScrollBar(), nullptr);
    area->resize(100, 81);
    EXPECT_NE(area->verticalScrollBar(), nullptr);
}

// At value 0.5 the content is moved by (80 - 300) * 0.5 = -110, so its clip is the 80 rows
// starting at 110. Shrinking the content to 60 makes it fit: the bar hides, the value and position
// go back to 0, and the clip covers the whole content.
TEST_F(ScrollAreaTest, TheBarScrollsTheContentAndAShrunkContentGoesBack) {
    content->setItemFlag(ZuGraphicsItem::ClipsChildren, true);
    content->setGeometry(0, 0, 50, 300);
    ZuScrollBar* vertical = area->verticalScrollBar();
    ASSERT_NE(vertical, nullptr);
    vertical->setValue(0.5);
    EXPECT_DOUBLE_EQ(content->pos().y, (80 - 300) * 0.5);
    EXPECT_EQ(content->clipRect(), (ZuRectF{0, 110, 50, 80})) << "only the visible part";
    content->setHeight(60);
    EXPECT_FALSE(vertical->isVisible());
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_DOUBLE_EQ(content->pos().y, 0);
    EXPECT_EQ(content->clipRect(), (ZuRectF{0, 0, 50, 60})) << "no clip of its own any more";
}

// The wheel steps the bar only once the content holds focus. The content then moves to (80 - 300)
// * 0.4 = -88.
TEST_F(ScrollAreaTest, AWheelNotchOnTheFocusedContentStepsTheBar) {
    content->setGeometry(0, 0, 50, 300);
    ZuScrollBar* vertical = area->verticalScrollBar();
    ASSERT_NE(vertical, nullptr);
    vertical->setValue(0.5);
    ZuMouseWheelEvent up;
    up.wheelDelta = 120;
    view.sendEvent(&up);
    EXPECT_NEAR(vertical->value(), 0.5, 1e-12) << "the content has no focus: nothing";
    scene.setFocusItem(content, ZuGraphicsItem::OtherFocusReason);
    ZuMouseWheelEvent again;
    again.wheelDelta = 120;
    view.sendEvent(&again);
    EXPECT_NEAR(vertical->value(), 0.4, 1e-12);
    EXPECT_NEAR(content->pos().y, (80 - 300) * 0.4, 1e-9);
}

// The thumb stays 50 pixels for every content height, so the track is 78 - 50 = 28. At value 1 the
// thumb's end meets the bar's end: 78 here, and 88 after the area grows to 90.
TEST_F(ScrollAreaTest, TheThumbIsAlways50PixelsLong) {
    // The bar is 78 pixels long in the 80-pixel area: 28 pixels of track.
    for (double contentHeight : {100.0, 160.0, 300.0, 3000.0}) {
        SCOPED_TRACE(contentHeight);
        content->setGeometry(0, 0, 50, contentHeight);
        ZuScrollBar* vertical = area->verticalScrollBar();
        ASSERT_NE(vertical, nullptr);
        EXPECT_DOUBLE_EQ(vertical->thumb()->height(), 50);
        EXPECT_DOUBLE_EQ(vertical->trackLength(), 28);
    }
    ZuScrollBar* vertical = area->verticalScrollBar();
    vertical->setValue(1);
    EXPECT_DOUBLE_EQ(vertical->thumb()->pos().y + vertical->thumb()->height(), 78)
        << "at the end: the bar's end";
    area->resize(100, 90);
    EXPECT_DOUBLE_EQ(vertical->thumb()->height(), 50) << "a taller area keeps the thumb";
    EXPECT_DOUBLE_EQ(vertical->thumb()->pos().y + vertical->thumb()->height(), 88);
}
