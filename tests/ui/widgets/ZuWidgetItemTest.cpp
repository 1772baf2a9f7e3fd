/*
 * Tests the base widget item. It has a background frame anchored to fill it and a handler that
 * turns pointer input into background states, click focus, cursor changes, drags and signals. The
 * `Window` receiver logs the signals it gets by object name, and some of its slots accept the
 * event or delete the widget that sent it. The event fixture gives the scene ownership of the
 * widgets it creates. It drives them through the view, so the checks also cover hover tracking,
 * the mouse grab and the cursor save count kept across the scene.
 */
#include "ui/widgets/ZuWidgetItem.h"
#include "tests/ui/scene/MessageDriver.h"
#include "ui/core/ZuCursor.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/core/ZuWeakRef.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuDefaultViewEventHandler.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuWinEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuWidgetEventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A window that connects to its widgets' signals and logs what arrives.
struct Window : ZuSignalReceiver {
    // Logs "clicked <name>" without accepting, so the widget's own handling still runs.
    void onClicked(ZuWidgetItem* widget, ZuMouseClickedEvent*) { log.push_back("clicked " + nameOf(widget)); }
    void onHover(ZuWidgetItem* widget, ZuHoverEnterEvent*) { log.push_back("hover " + nameOf(widget)); }
    // Accepts the click, so the event goes no further than this slot.
    void onClickedAccepting(ZuWidgetItem* widget, ZuMouseClickedEvent* event) {
        log.push_back("clicked " + nameOf(widget));
        event->accept();
    }
    // Deletes the widget from inside its own click signal, to check that the dispatch survives
    // this.
    void onClosing(ZuWidgetItem* widget, ZuMouseClickedEvent*) {
        log.push_back("closing");
        delete widget;
    }
    // Each wide character is narrowed to one char, which keeps the ASCII names used here intact.
    static std::string nameOf(ZuGraphicsItem* item) {
        std::wstring name = item->objectName().toStdString();
        return std::string(name.begin(), name.end());
    }
    Log log;
};

class WidgetEventTest : public ::testing::Test {
protected:
    // With the scene owning top-level items, every widget made through `widget()` is freed along
    // with the scene. The scene rect and the viewport are the same 400 by 300 rectangle.
    void SetUp() override {
        scene.setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);
        view.setSceneRect({0, 0, 400, 300});
        view.setViewport({0, 0, 400, 300});
    }
    ZuWidgetItem* widget(const wchar_t* name, ZuRectF geometry) {
        auto* w = new ZuWidgetItem(nullptr, &scene);
        w->setObjectName(name);
        w->setGeometry(geometry);
        return w;
    }
    ZuGraphicsScene scene;
    ZuGraphicsView view{&scene};
    MessageDriver driver{&view};
    Window window;
};

} // namespace

// Among the defaults checked: only the left button is accepted, focus comes by click, and the
// widget is not Movable. The signal table is not created until `signals()` is first called, and
// that call returns the same table each time.
TEST(ZuWidgetItem, Defaults) {
    ZuWidgetItem widget;
    EXPECT_EQ(widget.classRecord()->tag(), ZU_TAG('W', 'T', 'I', 'M'));
    EXPECT_EQ(widget.acceptedMouseButtons(), ZuGraphicsItem::LeftButton);
    EXPECT_EQ(widget.focusPolicy(), ZuGraphicsItem::ClickFocus);
    EXPECT_TRUE(widget.hasItemFlag(ZuGraphicsItem::BlocksMouse | ZuGraphicsItem::Focusable |
                                   ZuGraphicsItem::AcceptsHover | ZuGraphicsItem::StopsClickFocus |
                                   ZuGraphicsItem::ChildrenInside | ZuGraphicsItem::HasNoContents |
                                   ZuGraphicsItem::WidgetFlag));
    EXPECT_FALSE(widget.hasItemFlag(ZuGraphicsItem::Movable));
    EXPECT_EQ(widget.windowDragMode(), 0);
    ASSERT_NE(widget.backgroundItem(), nullptr);
    EXPECT_TRUE(widget.backgroundItem()->objectName().equals(L"background"));
    EXPECT_EQ(widget.backgroundItem()->parentItem(), &widget);
    EXPECT_FALSE(widget.backgroundItem()->hasItemFlag(ZuGraphicsItem::HasNoContents)) << "it paints its fill";
    auto* handler = zu_cast<ZuWidgetEventHandler>(widget.eventHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->widget(), &widget);
    EXPECT_EQ(handler->background(), widget.backgroundItem());
    EXPECT_EQ(handler->existingSignals(), nullptr) << "no signal table until asked for";
    ASSERT_NE(widget.signals(), nullptr);
    EXPECT_EQ(widget.signals(), widget.signals()) << "created once";
    EXPECT_EQ(widget.signals(), handler->existingSignals());
}

// The background's anchors make it fill the widget on every resize. Margins set on those anchors
// inset it: 100 by 50 with a left and top margin of 12 gives (12, 12, 88, 38).
TEST(ZuWidgetItem, TheBackgroundIsAnchoredToFillTheWidget) {
    ZuWidgetItem widget;
    ZuGraphicsFrameItem* background = widget.backgroundItem();
    ASSERT_NE(ZuAnchors::existing(background), nullptr);
    EXPECT_EQ(ZuAnchors::existing(background)->fill(), &widget);
    widget.setGeometry(5, 5, 40, 30);
    EXPECT_EQ(background->geometry(), (ZuRectF{0, 0, 40, 30}));
    widget.resize(60, 10);
    EXPECT_EQ(background->geometry(), (ZuRectF{0, 0, 60, 10}));
    ZuAnchors::of(background)->setLeftMargin(12);
    ZuAnchors::of(background)->setTopMargin(12);
    widget.resize(100, 50);
    EXPECT_EQ(background->geometry(), (ZuRectF{12, 12, 88, 38})) << "windows inset it through its anchors";
}

TEST(ZuWidgetItem, AccessibilityDefaultsOfAPlainWidget) {
    ZuWidgetItem widget;
    EXPECT_EQ(widget.accessibleRole(), 0);
    EXPECT_TRUE(widget.accessibleClassName().isEmpty());
    EXPECT_TRUE(widget.accessibleClassValue().isEmpty());
    EXPECT_FALSE(widget.setAccessibleClassValue(ZuString(L"x")));
}

// The hit test passes over the plain child covering (15, 15) and returns the widget under it.
TEST(ZuWidgetItem, TheSceneAsksOnlyWidgetsForTheHitTest) {
    ZuGraphicsScene scene;
    scene.setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);
    auto* w = new ZuWidgetItem(nullptr, &scene);
    w->setGeometry(0, 0, 50, 50);
    auto* plain = new ZuGraphicsItem(w);
    plain->setGeometry(10, 10, 10, 10);
    ZuNcHitTestEvent event;
    event.scenePoint = {15, 15};
    EXPECT_EQ(event.findTarget(&scene), w) << "the plain item on top is passed over";
}

// Hover, a press with click focus and a release each show on the background. A click in empty
// space at (300, 200) then takes the focus away.
TEST_F(WidgetEventTest, HoverPressAndReleaseSwitchTheBackgroundStates) {
    ZuWidgetItem* button = widget(L"button", {10, 10, 50, 20});
    ZuGraphicsFrameItem* background = button->backgroundItem();
    driver.move(20, 15);
    EXPECT_TRUE(background->isHovered());
    EXPECT_FALSE(background->isPressed());
    driver.press(20, 15);
    EXPECT_TRUE(background->isPressed());
    EXPECT_TRUE(background->isFocused()) << "click focus";
    driver.release(20, 15);
    EXPECT_FALSE(background->isPressed());
    driver.move(300, 200);
    EXPECT_FALSE(background->isHovered());
    driver.click(300, 200);
    EXPECT_FALSE(background->isFocused()) << "a click in empty space takes the focus away";
}

// The hover signal fires before the click, and neither is swallowed by the other. The hover slot
// does not accept, so the background still shows hover afterwards.
TEST_F(WidgetEventTest, SignalsSeeEveryEventFirstAndAnAcceptedOneGoesNoFurther) {
    ZuWidgetItem* button = widget(L"button", {10, 10, 50, 20});
    button->signals()->connect<ZuHoverEnterEvent>(&window, &Window::onHover);
    button->signals()->connect<ZuMouseClickedEvent>(&window, &Window::onClickedAccepting);
    driver.click(20, 15);
    EXPECT_EQ(window.log, (Log{"hover button", "clicked button"}));
    EXPECT_TRUE(button->backgroundItem()->isHovered()) << "the hover signal did not accept";
}

// The item gets hover, the left button, click focus and the widget handler. A click inside counts,
// and the one at (200, 200) misses it.
TEST_F(WidgetEventTest, APlainItemWithTheWidgetHandlerIsClickable) {
    auto* link = new ZuGraphicsItem(nullptr, &scene);
    link->setObjectName(L"link");
    link->setGeometry(10, 10, 50, 20);
    link->setItemFlag(ZuGraphicsItem::AcceptsHover, true);
    link->setAcceptedMouseButtons(ZuGraphicsItem::LeftButton, true);
    link->setFocusPolicy(ZuGraphicsItem::ClickFocus);
    auto* handler = new ZuWidgetEventHandler(link, nullptr);
    link->setEventHandler(handler);
    struct LinkWindow : ZuSignalReceiver {
        void onClicked(ZuGraphicsItem*, ZuMouseClickedEvent*) { ++clicks; }
        int clicks = 0;
    } linkWindow;
    handler->signals()->connect<ZuMouseClickedEvent>(&linkWindow, &LinkWindow::onClicked);
    driver.click(20, 15);
    driver.click(200, 200);
    EXPECT_EQ(linkWindow.clicks, 1);
}

// Hovering a Movable widget saves the current cursor and shows a hand, so the save count rises by
// one. Leaving it restores the I-beam and the count. A plain widget leaves the cursor alone.
TEST_F(WidgetEventTest, AMovableWidgetShowsTheHandWhileHoveredAndGivesTheCursorBack) {
    ZuCursor::setCursorShape(ZuCursor::IBeam);
    size_t depth = ZuCursor::savedCount();
    ZuWidgetItem* plain = widget(L"plain", {10, 100, 50, 20});
    ZuWidgetItem* handle = widget(L"handle", {10, 10, 50, 20});
    handle->setItemFlag(ZuGraphicsItem::Movable, true);

    driver.move(20, 105);
    EXPECT_EQ(ZuCursor::current().shape(), ZuCursor::IBeam) << "no hand over a widget that does not move";
    EXPECT_TRUE(plain->backgroundItem()->isHovered());
    driver.move(20, 15);
    EXPECT_EQ(ZuCursor::current().shape(), ZuCursor::PointingHand);
    EXPECT_EQ(ZuCursor::savedCount(), depth + 1);
    driver.move(300, 200);
    EXPECT_EQ(ZuCursor::current().shape(), ZuCursor::IBeam);
    EXPECT_EQ(ZuCursor::savedCount(), depth);
}

// Each way of taking away the hovered handle restores the cursor and the count at once, and later
// pointer moves pop nothing more. Hidden or disabled handles are brought back and hovered again to
// show the hand returns.
TEST_F(WidgetEventTest, AHoveredWidgetThatGoesGivesTheCursorBack) {
    enum Way { Hide, Disable, Remove, Delete };
    struct Case {
        const char* what;
        Way way;
    } cases[] = {
        {"hidden", Hide}, {"disabled", Disable}, {"taken out of the scene", Remove}, {"deleted", Delete}};
    ZuCursor::setCursorShape(ZuCursor::IBeam);
    const size_t depth = ZuCursor::savedCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.move(300, 200);
        ZuWidgetItem* handle = widget(L"handle", {10, 10, 50, 20});
        handle->setItemFlag(ZuGraphicsItem::Movable, true);
        driver.move(20, 15);
        ASSERT_EQ(ZuCursor::current().shape(), ZuCursor::PointingHand);
        ASSERT_EQ(ZuCursor::savedCount(), depth + 1);
        switch (c.way) {
        case Hide:
            handle->setVisible(false);
            break;
        case Disable:
            handle->setEnabled(false);
            break;
        case Remove:
            scene.removeItem(handle);
            break;
        case Delete:
            delete handle;
            handle = nullptr;
            break;
        }
        EXPECT_EQ(ZuCursor::current().shape(), ZuCursor::IBeam);
        EXPECT_EQ(ZuCursor::savedCount(), depth);
        driver.move(25, 15);
        driver.move(300, 200);
        EXPECT_EQ(ZuCursor::savedCount(), depth) << "no second pop when the pointer moves on";
        if (c.way == Hide || c.way == Disable) {
            handle->setVisible(true);
            handle->setEnabled(true);
            driver.move(20, 15);
            EXPECT_EQ(ZuCursor::current().shape(), ZuCursor::PointingHand) << "shown or enabled again";
            EXPECT_EQ(ZuCursor::savedCount(), depth + 1);
            driver.move(300, 200);
            EXPECT_EQ(ZuCursor::savedCount(), depth);
        }
        // After Delete the pointer is null, and deleting a null pointer does nothing.
        delete handle; // null after Delete
        EXPECT_EQ(ZuCursor::savedCount(), depth);
        EXPECT_EQ(ZuCursor::current().shape(), ZuCursor::IBeam);
    }
}

// The press at (20, 20) and the drags to (35, 25) move the handle by (15, 5), from (10, 10) to
// (25, 15). The drag suppresses the click signal and clears the drag item on release.
TEST_F(WidgetEventTest, AMovableWidgetMovesByTheDragAndIsNotClicked) {
    ZuWidgetItem* handle = widget(L"handle", {10, 10, 50, 50});
    handle->setItemFlag(ZuGraphicsItem::Movable, true);
    handle->signals()->connect<ZuMouseClickedEvent>(&window, &Window::onClicked);
    driver.move(20, 20);
    driver.press(20, 20);
    EXPECT_EQ(scene.specialItem(ZuGraphicsScene::DragSlot), handle);
    driver.drag(30, 25);
    driver.drag(35, 25);
    EXPECT_EQ(handle->pos(), (ZuPointF{25, 15}));
    driver.release(35, 25);
    EXPECT_TRUE(window.log.empty()) << "a drag suppresses the click";
    EXPECT_EQ(scene.specialItem(ZuGraphicsScene::DragSlot), nullptr);
}

// One widget deletes itself from a signal slot and the other from an event listener. Afterwards
// the weak refs are null and the scene, the grabber and the hover stack are all empty, and a third
// click finds nothing to hit.
TEST_F(WidgetEventTest, AWidgetDeletedByItsOwnClickConnection) {
    ZuWidgetItem* viaSignal = widget(L"signal", {10, 10, 50, 20});
    viaSignal->signals()->connect<ZuMouseClickedEvent>(&window, &Window::onClosing);
    ZuWidgetItem* viaListener = widget(L"listener", {10, 50, 50, 20});
    viaListener->eventHandler()->addEventListener<ZuMouseClickedEvent>(
        [this](ZuGraphicsItem* item, ZuSceneEvent*) {
            window.log.push_back("closing");
            delete item;
        });
    ZuWeakRef signalRef(viaSignal), listenerRef(viaListener);

    driver.click(20, 15);
    EXPECT_TRUE(signalRef.isNull());
    driver.click(20, 55);
    EXPECT_TRUE(listenerRef.isNull());
    EXPECT_EQ(window.log, (Log{"closing", "closing"}));
    EXPECT_TRUE(scene.items().empty());
    EXPECT_EQ(scene.mouseGrabber(), nullptr);
    EXPECT_TRUE(static_cast<ZuDefaultViewEventHandler*>(view.eventHandler())->hoverStack().empty());
    driver.click(20, 15); // nothing left to hit, nothing to crash on
    EXPECT_EQ(window.log.size(), 2u);
}
