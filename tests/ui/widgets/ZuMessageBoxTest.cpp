/*
 * Tests the message box. It is an overlay with Z value 10 that covers its parent and holds a
 * centred panel with round corners, a shadow border and OK, Cancel and Close buttons. A button
 * click reports one ZuMessageBoxEvent naming the button, hides the box at once and deletes it on
 * the next deferred-deletion tick. Clicks outside the panel start one blink animation that toggles
 * the border through the flash property and leaves it shown at the end. The fixture drives
 * animation time through g_now and fires the animation and deletion timers by hand, so time moves
 * only in frame and deferredDeletionTick. All input goes through MessageDriver on the view.
 */
#include "ui/widgets/ZuMessageBox.h"
#include "tests/ui/scene/MessageDriver.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/animation/ZuAbstractAnimation.h"
#include "ui/animation/ZuAnimationTimer.h"
#include "ui/animation/ZuItemAnimations.h"
#include "ui/core/ZuDeferredDeleteQueue.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/core/ZuWeakRef.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/paint/ZuRegion.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuMessageBoxEvent.h"
#include "ui/widgets/ZuPushButton.h"

#include <vector>

namespace {

// The window side: records the button of every result.
struct Window : ZuSignalReceiver {
    // event->button is the button that was pushed, stored as an item pointer so tests can compare
    // it with box->button(index).
    void onResult(ZuWidgetItem*, ZuMessageBoxEvent* event) { results.push_back(event->button); }
    void onOpenerClicked(ZuWidgetItem*, ZuMouseClickedEvent*) { ++openerClicks; }
    // Deletes the box from inside its own result signal; the box must survive its signal returning
    // and leave nothing queued for deletion.
    void onResultDeleting(ZuWidgetItem* box, ZuMessageBoxEvent* event) {
        results.push_back(event->button);
        delete box;
    }
    std::vector<ZuGraphicsItem*> results;
    int openerClicks = 0;
};

// Fake clock for the animation timer, advanced only by frame.
int64_t g_now = 5000;
int64_t readClock() {
    return g_now;
}

// A 500 by 400 scene with a layer that fills it, like a frame window's popup
// layer, and a shown message box in it; input goes through the view.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.gdiplusStarted());
        registerResourceTable(zuArtworkTestTable.count, zuArtworkTestTable.names, zuArtworkTestTable.block,
                              zuArtworkTestTable.sizes);
        // Installed before the box is made, so every animation reads g_now instead of real time.
        ZuAnimationTimer::instance()->setClock(&readClock);
        // The layer is made with no parent and the test never deletes it, so the scene is set to
        // own top-level items.
        scene.setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);
        view.setSceneRect({0, 0, 500, 400});
        view.setViewport({0, 0, 500, 400});
        layer = new ZuGraphicsItem(nullptr, &scene);
        layer->resize(500, 400);
        box = new ZuMessageBox(layer);
        // Connected before show, so results from the first click are recorded.
        box->signals()->connect<ZuMessageBoxEvent>(&window, &Window::onResult);
        box->show();
    }
    void TearDown() override {
        // Stops every animation, then frame(0) fires the start/stop timer so the stops take effect
        // without moving time, and only then is the real clock restored.
        ZuAnimationTimer::instance()->stopAll();
        frame(0);
        ZuAnimationTimer::instance()->setClock(nullptr);
    }
    // One animation frame `ms` after the last, as WM_TIMER would drive it.
    static void frame(int ms) {
        ZuAnimationTimer* timer = ZuAnimationTimer::instance();
        // Pending starts and stops are applied before the clock moves, so an animation started
        // since the last frame counts time from its start.
        if (timer->startStopTimer().isActive())
            timer->startStopTimer().fire();
        g_now += ms;
        // The tick then runs with the clock already advanced by ms.
        if (timer->tickTimer().isActive())
            timer->tickTimer().fire();
    }
    static void deferredDeletionTick() {
        // timer() hands back a const timer; the cast allows firing it by hand, which deletes
        // whatever the queue holds.
        const_cast<ZuTimer&>(ZuDeferredDeleteQueue::instance()->timer()).fire();
    }
    static ZuPoint centreOf(const ZuGraphicsItem* item) {
        ZuRectF r = item->sceneBoundingRect();
        // Scene centre truncated to whole pixels: a rect at x 80 with width 75 gives 80 + 37.5 =
        // 117.5, so 117.
        return {int(r.x + r.width / 2), int(r.y + r.height / 2)};
    }
    void clickOn(const ZuGraphicsItem* item) {
        ZuPoint p = centreOf(item);
        driver.click(p.x, p.y);
    }
    // Counts animations attached to the box; a blink is the only one these tests start.
    size_t blinks() const { return ZuItemAnimations::of(box).size(); }

    ZuApplication app;
    ZuGraphicsScene scene;
    ZuGraphicsView view{&scene};
    MessageDriver driver{&view};
    Window window;
    ZuGraphicsItem* layer = nullptr;
    ZuMessageBox* box = nullptr;
};

} // namespace

TEST_F(MessageBoxTest, CoversItsParentWithACentredPanelAndNamedButtons) {
    EXPECT_EQ(box->classRecord()->tag(), ZU_TAG('M', 'B', 'O', 'X'));
    EXPECT_EQ(box->geometry(), (ZuRectF{0, 0, 500, 400}));
    EXPECT_EQ(box->zValue(), 10);
    EXPECT_EQ(box->windowDragMode(), ZuWidgetItem::DefersToParent);
    ASSERT_NE(box->panel(), nullptr);
    // The 340 by 200 panel is centred in 500 by 400: (500 - 340) / 2 = 80 and (400 - 200) / 2 =
    // 100.
    EXPECT_EQ(box->panel()->geometry(), (ZuRectF{80, 100, 340, 200}));
    EXPECT_TRUE(box->panel()->hasItemFlag(ZuGraphicsItem::ClipsChildren));
    EXPECT_NE(box->panel()->clipPath(), nullptr);
    ASSERT_NE(box->borderItem(), nullptr);
    EXPECT_TRUE(box->borderItem()->objectName().equals(L"border"));
    EXPECT_EQ(box->borderItem()->zValue(), 1);
    // The border reaches 8 pixels past each panel side: 80 - 8 = 72 and 340 + 16 = 356.
    EXPECT_EQ(box->borderItem()->geometry(), (ZuRectF{72, 92, 356, 216})) << "8 pixels around the panel";
    EXPECT_EQ(box->borderItem()->picture().image(), loadPixmap(L"zugui:shadow.png").image());

    struct Expected {
        int index;
        const wchar_t* objectName;
        const wchar_t* accessibleName;
        const wchar_t* text;
    };
    const Expected buttons[] = {
        {ZuMessageBox::OkButton, L"ok", L"msgBoxOkBtn", L"OK"},
        // Name and default text in the toolkit's own spelling.
        {ZuMessageBox::CancelButton, L"cancle", L"msgBoxCancelBtn", L"Cancle"},
        {ZuMessageBox::CloseButton, L"closed", L"msgBoxCloseBtn", L""},
    };
    for (const Expected& e : buttons) {
        SCOPED_TRACE(e.index);
        ZuPushButton* button = box->button(e.index);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->objectName().equals(e.objectName));
        EXPECT_TRUE(button->accessibleName().equals(e.accessibleName));
        EXPECT_TRUE(button->text().equals(e.text));
        EXPECT_TRUE(box->panel()->isAncestorOf(button));
    }
    // button accepts only indices 0 to 2; anything outside that range gives null.
    EXPECT_EQ(box->button(-1), nullptr);
    EXPECT_EQ(box->button(3), nullptr);
    // Cancel at the right of the button row, OK to its left.
    ZuRectF cancel = box->button(1)->sceneBoundingRect(), ok = box->button(0)->sceneBoundingRect();
    // The panel's right edge is 80 + 340 = 420; Cancel ends 6 pixels inside it and OK ends 10
    // pixels before Cancel starts.
    EXPECT_EQ(cancel.x + cancel.width, 420 - 6);
    EXPECT_EQ(ok.x + ok.width, cancel.x - 10);
    ZuRectF close = box->button(2)->sceneBoundingRect();
    // Close sits flush with the panel's top-right corner.
    EXPECT_EQ(close.x + close.width, 420);
    EXPECT_EQ(close.y, 100);
    EXPECT_TRUE(box->textItem()->accessibleName().equals(L"msgBoxText"));
    EXPECT_TRUE(box->iconItem()->accessibleName().equals(L"msgBoxIcon"));
}

TEST_F(MessageBoxTest, ANewBoxIsHiddenUntilShown) {
    ZuMessageBox fresh(layer);
    EXPECT_FALSE(fresh.isVisible());
    fresh.show();
    EXPECT_TRUE(fresh.isVisible());
}

TEST_F(MessageBoxTest, SetButtonTextReachesOnlyTheNamedButton) {
    struct Case {
        int index;
        const wchar_t* ok;
        const wchar_t* cancel;
        const wchar_t* close;
    };
    // Indices 3 and -1 change no button, and every other index changes exactly one.
    const Case cases[] = {
        {0, L"X", L"Cancle", L""},  {1, L"OK", L"X", L""},       {2, L"OK", L"Cancle", L"X"},
        {3, L"OK", L"Cancle", L""}, {-1, L"OK", L"Cancle", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ZuMessageBox fresh(layer);
        fresh.setButtonText(c.index, ZuString(L"X"));
        EXPECT_TRUE(fresh.button(0)->text().equals(c.ok));
        EXPECT_TRUE(fresh.button(1)->text().equals(c.cancel));
        EXPECT_TRUE(fresh.button(2)->text().equals(c.close));
    }
}

TEST_F(MessageBoxTest, SetTextShowsTheMessage) {
    box->setText(ZuString(L"Close the program first"));
    EXPECT_TRUE(box->textItem()->text().equals(L"Close the program first"));
}

TEST_F(MessageBoxTest, AButtonClickReportsItOnceHidesTheBoxAndDeletesItOnTheNextTick) {
    for (int index : {ZuMessageBox::OkButton, ZuMessageBox::CancelButton, ZuMessageBox::CloseButton}) {
        SCOPED_TRACE(index);
        // A click deletes the box, so the fixture's box serves only the first case.
        if (index != ZuMessageBox::OkButton) { // a box is used once: a new one for each case
            box = new ZuMessageBox(layer);
            box->signals()->connect<ZuMessageBoxEvent>(&window, &Window::onResult);
            box->show();
        }
        window.results.clear();
        ZuPushButton* button = box->button(index);
        // The weak reference shows when the box is deleted without touching freed memory.
        ZuWeakRef alive(box);
        clickOn(button);
        ASSERT_EQ(window.results.size(), 1u);
        EXPECT_EQ(window.results[0], button);
        ASSERT_NE(alive.get(), nullptr) << "deleted later, not in the click";
        EXPECT_FALSE(box->isVisible());
        // One tick of the deferred deletion queue deletes the box.
        deferredDeletionTick();
        EXPECT_EQ(alive.get(), nullptr);
        // Deleting the box sends no second result.
        EXPECT_EQ(window.results.size(), 1u);
    }
}

TEST_F(MessageBoxTest, AWindowMayDeleteTheBoxInItsResultHandler) {
    // The recording handler is swapped for one that deletes the box inside the signal.
    box->signals()->disconnectAll(&window);
    box->signals()->connect<ZuMessageBoxEvent>(&window, &Window::onResultDeleting);
    ZuWeakRef alive(box);
    clickOn(box->button(ZuMessageBox::OkButton));
    EXPECT_EQ(window.results.size(), 1u);
    EXPECT_EQ(alive.get(), nullptr);
    deferredDeletionTick(); // the queue holds no dangling box
}

TEST_F(MessageBoxTest, AClickOnThePanelOutsideTheButtonsDoesNothing) {
    ZuRectF panel = box->panel()->sceneBoundingRect();
    // A point 20 pixels inside the panel's left edge, halfway down, is clear of every button.
    driver.click(int(panel.x + 20), int(panel.y + panel.height / 2));
    EXPECT_TRUE(window.results.empty());
    EXPECT_EQ(blinks(), 0u);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(MessageBoxTest, OutsideClicksBlinkTheBorderOnceAndItEndsShown) {
    ZuGraphicsMarginsPixmapItem* border = box->borderItem();
    EXPECT_TRUE(border->isVisible()) << "flash 0 is even";
    // Both points lie outside the panel, which spans x 80 to 420 and y 100 to 300.
    driver.click(20, 20);
    driver.click(30, 380);
    ASSERT_EQ(blinks(), 1u) << "the second click comes during the first blink";
    // The first click sets flash to 1, and an odd value hides the border.
    EXPECT_EQ(box->flash(), 1);
    EXPECT_FALSE(border->isVisible());

    ZuAbstractAnimation* blink = ZuItemAnimations::of(box).front();
    std::vector<int> seen;
    // Steps in 16 ms frames for up to 1100 ms, stopping when the blink stops, and keeps each new
    // flash value.
    for (int ms = 0; ms < 1100 && blink->state() == ZuAbstractAnimation::Running; ms += 16) {
        frame(16);
        if (seen.empty() || seen.back() != box->flash())
            seen.push_back(box->flash());
        // At every frame the border is shown exactly when flash is even.
        EXPECT_EQ(border->isVisible(), box->flash() % 2 == 0);
    }
    EXPECT_EQ(blink->state(), ZuAbstractAnimation::Stopped);
    // The blink ends on 30, an even value, so the border ends shown.
    EXPECT_EQ(box->flash(), 30);
    EXPECT_TRUE(border->isVisible());
    EXPECT_GE(seen.size(), 20u) << "it blinks through the values";
    EXPECT_TRUE(window.results.empty());

    deferredDeletionTick();
    EXPECT_EQ(blinks(), 0u) << "the blink deletes itself once it stopped";
    driver.click(20, 20);
    EXPECT_EQ(blinks(), 1u) << "a click after the blink starts the next one";
}

TEST_F(MessageBoxTest, FlashIsAPropertyOfMessageBoxesOnly) {
    // Setting the flash property goes through flash: 7 is odd and hides the border, and 8 shows it
    // again.
    box->setProperty("flash", ZuVariant(7));
    EXPECT_EQ(box->flash(), 7);
    EXPECT_EQ(box->property("flash").toInt(), 7);
    EXPECT_FALSE(box->borderItem()->isVisible());
    box->setProperty("flash", ZuVariant(8));
    EXPECT_TRUE(box->borderItem()->isVisible());

    ZuGraphicsItem plain(layer);
    // A plain item does not store flash as a property.
    plain.setProperty("flash", ZuVariant(3)); // not a message box: ignored, no crash
    EXPECT_FALSE(plain.property("flash").isValid());
}

TEST_F(MessageBoxTest, ShowForgetsThePressThatOpenedIt) {
    // The box is hidden first so the opener underneath can take the press.
    box->setVisible(false);
    auto* opener = new ZuPushButton(layer);
    opener->setPos(100, 250);
    opener->signals()->connect<ZuMouseClickedEvent>(&window, &Window::onOpenerClicked);
    ZuPoint p = centreOf(opener);
    driver.move(p.x, p.y);
    driver.press(p.x, p.y);
    // The press records the opener as the pressed item.
    ASSERT_EQ(scene.specialItem(ZuGraphicsScene::PressedSlot), opener);
    box->show(); // as a posted message would, between press and release
    // show clears the pressed item, so the later release finds no press to complete.
    EXPECT_EQ(scene.specialItem(ZuGraphicsScene::PressedSlot), nullptr);
    driver.release(p.x, p.y);
    EXPECT_EQ(window.openerClicks, 0);
    EXPECT_TRUE(window.results.empty());
    EXPECT_EQ(blinks(), 0u) << "the release completes no click on the box either";
}

TEST_F(MessageBoxTest, ThePanelsCornersAreCutRound) {
    box->panel()->backgroundItem()->setColor(ZuColor{200, 0, 0, 255});
    // With the border hidden, the corner pixels show only what the panel paints.
    box->setFlash(1); // border hidden: only the panel paints there
    // Matches the 500 by 400 viewport, so scene and image pixels line up.
    ZuLayer image(500, 400);
    {
        // The painter is scoped so it is gone before any pixel is read.
        ZuPainter painter(&image);
        view.drawViewPort(&painter, ZuRectF{});
    }
    EXPECT_EQ(image.pixel(80, 100) >> 24, 0u) << "outside the rounded corner";
    // The panel's last pixel is (80 + 340 - 1, 100 + 200 - 1), its bottom-right corner.
    EXPECT_EQ(image.pixel(419, 299) >> 24, 0u);
    EXPECT_EQ(image.pixel(80, 200), kNormalArgb) << "the straight edge is inside";
    EXPECT_EQ(image.pixel(90, 110), kNormalArgb);
    EXPECT_EQ(image.pixel(250, 100), kNormalArgb);
}
