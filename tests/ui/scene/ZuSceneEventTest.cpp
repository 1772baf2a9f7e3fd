/*
 * Scene event tests that drive a view through MessageDriver with mouse and key messages. A shared
 * log checks which items receive hover, mouse, click, focus, key and character events, and in what
 * order. LoggingWidget configures an item as a widget is configured and adds one listener per
 * event kind, each appending "kind name" to g_log; Window counts clicks. The fixture clears the
 * log, gives the scene ownership of top-level items and sets the scene rect and the viewport to
 * the same 400 by 300, so driver coordinates are scene coordinates. take drains the log,
 * optionally keeping only the entries that start with given prefixes.
 */
#include "tests/ui/scene/MessageDriver.h"
#include "ui/scene/ZuDefaultItemEventHandler.h"
#include "ui/scene/ZuDefaultViewEventHandler.h"
#include "ui/scene/ZuGraphicsItem.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <string>
#include <vector>

namespace {

// Shared by every listener; SetUp clears it and take drains it.
std::vector<std::string> g_log;

// An item set up as widgets are (hover, click focus, the left button, blocks
// the mouse) that logs what reaches its handler, by name.
class LoggingWidget : public ZuGraphicsItem {
    ZU_DECLARE_CLASS(LoggingWidget)
public:
    // The handler must exist before any listen call, because listen registers on eventHandler().
    LoggingWidget(std::string name, ZuGraphicsItem* parent, ZuGraphicsScene* scene, ZuRectF geometry)
        : ZuGraphicsItem(parent, scene), name(std::move(name)) {
        // These flags and policies give the hover, click-focus and left-button behaviour the tests
        // rely on.
        setItemFlag(Focusable | AcceptsHover | StopsClickFocus | BlocksMouse, true);
        setFocusPolicy(ClickFocus);
        setAcceptedMouseButtons(LeftButton, true);
        setEventHandler(new ZuDefaultItemEventHandler(this));
        setGeometry(geometry);
        listen<ZuHoverEnterEvent>("enter");
        listen<ZuHoverLeaveEvent>("leave");
        listen<ZuMouseDownEvent>("down");
        listen<ZuMouseUpEvent>("up");
        listen<ZuMouseMoveEvent>("move");
        listen<ZuFocusInEvent>("focusin");
        listen<ZuFocusOutEvent>("focusout");
        listen<ZuKeyDownEvent>("key");
        listen<ZuCharEvent>("char");
    }
    // The finished entry is captured by value, so the lambda never reads name again.
    template <typename E> void listen(const char* what) {
        std::string entry = std::string(what) + " " + name;
        eventHandler()->addEventListener<E>(
            [entry](ZuGraphicsItem*, ZuSceneEvent*) { g_log.push_back(entry); });
    }
    std::string name;
};

// A window that listens to its buttons' clicks.
struct Window {
    // Each click appends "clicked NAME" and counts it; the lambda holds this Window, so the Window
    // must outlive the button's clicks.
    void listenTo(LoggingWidget* button) {
        button->eventHandler()->addEventListener<ZuMouseClickedEvent>(
            [this](ZuGraphicsItem* item, ZuSceneEvent*) {
                g_log.push_back("clicked " + static_cast<LoggingWidget*>(item)->name);
                ++clicks;
            });
    }
    int clicks = 0;
};

class SceneEventTest : public ::testing::Test {
protected:
    // Ownership lets the scene delete the widgets each test creates with new.
    void SetUp() override {
        g_log.clear();
        scene.setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);
        view.setSceneRect({0, 0, 400, 300});
        view.setViewport({0, 0, 400, 300});
    }
    // Hands back the whole log and leaves it empty.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(g_log);
        return out;
    }
    // Only the entries that start with one of the prefixes.
    std::vector<std::string> take(std::initializer_list<const char*> prefixes) {
        // rfind at position 0 can only match at the start, so this is a prefix test; an entry is
        // copied once for each prefix it matches.
        std::vector<std::string> out;
        for (const std::string& entry : take())
            for (const char* prefix : prefixes)
                if (entry.rfind(prefix, 0) == 0)
                    out.push_back(entry);
        return out;
    }
    ZuGraphicsScene scene;
    // Built in member order: the scene, then the view on it, then the driver on the view.
    ZuGraphicsView view{&scene};
    MessageDriver driver{&view};
};

using Log = std::vector<std::string>;

} // namespace

ZU_DEFINE_CLASS(LoggingWidget, ZuGraphicsItem, 0)

TEST_F(SceneEventTest, HoverEnterAndLeaveAcrossNestedItems) {
    auto* outer = new LoggingWidget("outer", nullptr, &scene, {10, 10, 100, 100});
    new LoggingWidget("inner", outer, nullptr, {10, 10, 30, 30}); // scene (20, 20) to (50, 50)
    new LoggingWidget("other", nullptr, &scene, {200, 10, 50, 50});

    // Entering nested items sends enter to the outermost item first, then inward.
    driver.move(25, 25);
    EXPECT_EQ(take({"enter", "leave"}), (Log{"enter outer", "enter inner"})) << "outermost first";
    driver.move(30, 30);
    EXPECT_TRUE(take({"enter", "leave"}).empty()) << "moving within the same item changes nothing";
    // (80,80) is inside outer but outside inner, which spans 20 to 50.
    driver.move(80, 80);
    EXPECT_EQ(take({"enter", "leave"}), Log{"leave inner"})
        << "into the parent's empty space: the child only";
    driver.move(25, 25);
    EXPECT_EQ(take({"enter", "leave"}), Log{"enter inner"});
    driver.move(210, 20);
    EXPECT_EQ(take({"enter", "leave"}), (Log{"leave inner", "leave outer", "enter other"}))
        << "into another top-level item: the old chain leaves, innermost first";
    // (390,290) hits no item, so hover ends and the hover slot is empty.
    driver.move(390, 290);
    EXPECT_EQ(take({"enter", "leave"}), Log{"leave other"});
    EXPECT_EQ(scene.specialItem(ZuGraphicsScene::HoverSlot), nullptr);
}

TEST_F(SceneEventTest, MoveGoesToTheDeepestHoveredItem) {
    auto* outer = new LoggingWidget("outer", nullptr, &scene, {10, 10, 100, 100});
    auto* inner = new LoggingWidget("inner", outer, nullptr, {10, 10, 30, 30});
    // The hover slot holds the deepest item under the pointer.
    driver.move(25, 25);
    EXPECT_EQ(scene.specialItem(ZuGraphicsScene::HoverSlot), inner);
    take();
    driver.move(26, 26);
    // A move within the hovered item reaches inner only, not outer.
    EXPECT_EQ(take({"move"}), Log{"move inner"});
}

TEST_F(SceneEventTest, ClickOnlyWhenReleasedInside) {
    Window window;
    auto* button = new LoggingWidget("button", nullptr, &scene, {10, 10, 50, 20});
    window.listenTo(button);

    driver.click(20, 20);
    // The scene handler synthesises the click before the release goes on to the button.
    EXPECT_EQ(take({"down", "up", "clicked"}), (Log{"down button", "clicked button", "up button"}));

    // Press inside the button, drag out, and release at (200,200), outside it.
    driver.move(20, 20);
    driver.press(20, 20);
    driver.drag(200, 200);
    driver.release(200, 200);
    EXPECT_EQ(take({"down", "up", "clicked"}), (Log{"down button", "up button"}))
        << "press and release, but no click outside";
    EXPECT_EQ(window.clicks, 1);
    EXPECT_EQ(scene.mouseGrabber(), nullptr) << "the implicit grab ends with the release";

    driver.release(20, 20);
    EXPECT_EQ(window.clicks, 1) << "a release without a press is no click";
}

TEST_F(SceneEventTest, PressedItemKeepsTheMouseDuringADrag) {
    auto* button = new LoggingWidget("button", nullptr, &scene, {10, 10, 50, 20});
    new LoggingWidget("cover", nullptr, &scene, {100, 100, 50, 50});
    driver.move(20, 20);
    // The press gives the button an implicit mouse grab.
    driver.press(20, 20);
    EXPECT_EQ(scene.mouseGrabber(), button);
    EXPECT_TRUE(scene.topGrabIsImplicit());
    take();
    // While the grab lasts, moves over cover are delivered to the button.
    driver.drag(120, 120);
    driver.drag(125, 125);
    EXPECT_EQ(take(), (Log{"move button", "move button"})) << "no hover change and no move for the cover";
    driver.release(120, 120);
    Log afterRelease = take();
    // The expected order is leave, enter, then up.
    EXPECT_EQ(afterRelease, (Log{"leave button", "enter cover", "up button"}))
        << "hover catches up once the grab is gone, and the button still gets its release";
}

TEST_F(SceneEventTest, FocusByClickAndClearedByAClickInEmptySpace) {
    auto* a = new LoggingWidget("a", nullptr, &scene, {10, 10, 50, 20});
    auto* b = new LoggingWidget("b", nullptr, &scene, {10, 50, 50, 20});
    // A click gives focus to a widget with ClickFocus.
    driver.click(20, 15);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(take({"focus"}), Log{"focusin a"});
    driver.click(20, 55);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(take({"focus"}), (Log{"focusout a", "focusin b"}));
    // (300,250) hits nothing, so without KeepFocus the focus is cleared.
    driver.click(300, 250);
    EXPECT_EQ(scene.focusItem(), nullptr);
    EXPECT_EQ(take({"focus"}), Log{"focusout b"});

    // With KeepFocus set, a click in empty space leaves the focus in place.
    scene.setFlag(ZuGraphicsScene::KeepFocus, true);
    driver.click(20, 55);
    driver.click(300, 250);
    EXPECT_TRUE(b->hasFocus()) << "the keep-focus flag keeps it";

    // With b disabled, the last request ends with no focus item even though a had the focus just
    // before.
    b->setEnabled(false);
    scene.setFocusItem(b, ZuGraphicsItem::OtherFocusReason);
    scene.setFocusItem(a, ZuGraphicsItem::OtherFocusReason);
    scene.setFocusItem(b, ZuGraphicsItem::OtherFocusReason);
    EXPECT_EQ(scene.focusItem(), nullptr) << "a disabled item clears the focus instead";
}

TEST_F(SceneEventTest, FocusProxyTakesTheFocusOfAClick) {
    auto* label = new LoggingWidget("label", nullptr, &scene, {10, 10, 50, 20});
    auto* edit = new LoggingWidget("edit", nullptr, &scene, {10, 50, 50, 20});
    label->setFocusProxy(edit);
    // The click on label sends focus to its proxy, edit.
    driver.click(20, 15);
    EXPECT_EQ(scene.focusItem(), edit);
    EXPECT_TRUE(label->hasFocus()) << "its proxy has the focus";
    EXPECT_EQ(take({"focus"}), Log{"focusin edit"});
}

TEST_F(SceneEventTest, TabFocus) {
    auto* first = new LoggingWidget("first", nullptr, &scene, {10, 10, 50, 20});
    new LoggingWidget("second", nullptr, &scene, {10, 50, 50, 20});
    // Only first accepts Tab focus; second keeps ClickFocus.
    first->setFocusPolicy(ZuGraphicsItem::StrongFocus);

    // Tab needs either a chain start or an earlier focus item.
    EXPECT_FALSE(driver.send(WM_KEYDOWN, VK_TAB)) << "no chain start, nothing focused before: not handled";
    scene.setSpecialItem(ZuGraphicsScene::TabChainStartSlot, first);
    EXPECT_FALSE(driver.send(WM_KEYDOWN, VK_TAB, 0, ZuKeyEvent::Control)) << "Control+Tab is not handled";
    EXPECT_TRUE(driver.send(WM_KEYDOWN, VK_TAB));
    EXPECT_TRUE(first->hasFocus());
    take();
    driver.click(300, 250);
    EXPECT_EQ(scene.focusItem(), nullptr);
    EXPECT_TRUE(driver.send(WM_KEYDOWN, VK_TAB, 0, ZuKeyEvent::Shift))
        << "back-Tab returns to the last focus item";
    EXPECT_TRUE(first->hasFocus());
    // The click's focusout comes first, then back-Tab's focusin.
    EXPECT_EQ(take({"focus"}), (Log{"focusout first", "focusin first"}));
}

TEST_F(SceneEventTest, KeysAndCharactersGoToTheFocusItem) {
    auto* a = new LoggingWidget("a", nullptr, &scene, {10, 10, 50, 20});
    new LoggingWidget("b", nullptr, &scene, {10, 50, 50, 20});
    // Key messages are delivered only to the focus item.
    driver.send(WM_KEYDOWN, 'A');
    EXPECT_TRUE(take({"key"}).empty()) << "nothing focused: no target";
    driver.click(20, 15);
    take();
    driver.move(20, 55); // the pointer over another widget does not matter
    take();
    driver.send(WM_KEYDOWN, 'A');
    driver.send(WM_CHAR, 'a');
    EXPECT_EQ(take(), (Log{"key a", "char a"}));
    a->setEnabled(false);
    driver.send(WM_KEYDOWN, 'A');
    EXPECT_TRUE(take({"key"}).empty()) << "a disabled handler receives nothing";
}
