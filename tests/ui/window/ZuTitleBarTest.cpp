/*
 * Tests ZuTitleBar on frame windows: the icon, caption and button row it builds, where it places
 * them, how its buttons change with the window it is attached to, and that clicking a button acts
 * on the native window. Items are found by object name with a depth-first search, and the row's
 * push buttons are listed in order with a marker for hidden ones. Clicks go through a
 * MessageDriver on the frame's view at the centre of the item's scene rectangle, and queued
 * messages are then pumped. Each test makes its frames with showFrame and deletes them itself,
 * while the fixture's ZuApplication lives for the whole test.
 */
#include "ui/window/ZuTitleBar.h"
#include "WindowTestSupport.h"

#include "tests/ui/scene/MessageDriver.h"
#include "ui/layout/ZuPositioners.h"
#include "ui/resource/ZuPixmap.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuImageWidget.h"
#include "ui/widgets/ZuLabel.h"
#include "ui/widgets/ZuPushButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Converts the object name to std::wstring so assertions compare and print it as a normal string.
std::wstring nameOf(const ZuGraphicsItem* item) {
    return item->objectName().toStdString();
}

// Searches depth first, root before children, and returns the first match; a null root yields
// null.
ZuGraphicsItem* findByName(ZuGraphicsItem* root, const wchar_t* name) {
    if (!root)
        return nullptr;
    if (root->objectName().equals(name))
        return root;
    for (ZuGraphicsItem* child : root->childItems())
        if (ZuGraphicsItem* found = findByName(child, name))
            return found;
    return nullptr;
}

// The window buttons in row order, hidden ones marked with a trailing "-".
std::vector<std::wstring> buttonsOf(const ZuTitleBar* bar) {
    // Children that zu_cast cannot turn into a ZuPushButton are skipped; for example, a visible
    // "minimum" and a hidden "restore" give {L"minimum", L"restore-"}.
    std::vector<const ZuGraphicsItem*> row;
    for (const ZuGraphicsItem* child : bar->buttonList()->childItems())
        if (zu_cast<ZuPushButton>(child))
            row.push_back(child);
    std::vector<std::wstring> names;
    for (const ZuGraphicsItem* button : row)
        names.push_back(nameOf(button) + (button->isVisible() ? L"" : L"-"));
    return names;
}

class TitleBarTest : public ::testing::Test {
protected:
    ZuFrameWindow* frameWith(bool resizable) {
        ZuFrameWindow* frame = showFrame(80, 80, 400, 260, resizable);
        // A known title lets the tests check that the caption takes it from the window.
        frame->setWindowTitle(L"Quor title");
        return frame;
    }
    // Through the window's view, as its adapter would send the click.
    static void clickOn(ZuFrameWindow* frame, const ZuGraphicsItem* item) {
        // The click lands at the centre, truncated to int: a rectangle with x 10 and width 25 is
        // clicked at x 22.
        ZuRectF r = item->sceneBoundingRect();
        MessageDriver driver(frame->view());
        driver.click(int(r.x + r.width / 2), int(r.y + r.height / 2));
        // Pumping lets messages queued while the click was handled run before the test checks the
        // window.
        pumpMessages();
    }
    ZuApplication app;
};

} // namespace

TEST_F(TitleBarTest, ABarOnAFrameWindowCarriesIconCaptionAndButtons) {
    ZuFrameWindow* frame = frameWith(true);
    auto* bar = new ZuTitleBar(frame);
    EXPECT_EQ(bar->classRecord()->tag(), ZU_TAG('T', 'E', 'A', 'R'));
    EXPECT_EQ(nameOf(bar), L"titlebar");
    EXPECT_EQ(bar->frameWindow(), frame);
    // The bar spans the frame's full width and is 50 high at the top.
    EXPECT_EQ(bar->geometry(), (ZuRectF{0, 0, frame->width(), 50})) << "left, right and top to the window";
    EXPECT_EQ(bar->windowDragMode(), ZuWidgetItem::DragsWindow);
    // The bar takes no mouse buttons itself and has none of these flags set.
    EXPECT_EQ(bar->acceptedMouseButtons(), 0);
    for (uint32_t flag : {ZuGraphicsItem::Movable, ZuGraphicsItem::Focusable, ZuGraphicsItem::AcceptsHover,
                          ZuGraphicsItem::BlocksMouse})
        EXPECT_FALSE(bar->hasItemFlag(flag)) << flag;
    EXPECT_EQ(bar->accessibleRole(), 1);

    ASSERT_NE(bar->icon(), nullptr);
    EXPECT_EQ(nameOf(bar->icon()), L"icon");
    EXPECT_EQ(bar->icon()->windowDragMode(), ZuWidgetItem::DragsWindow);
    EXPECT_EQ(bar->icon()->imageItem()->picture().image(), loadPixmap(L"zugui:head.png").image());
    EXPECT_EQ(bar->icon()->geometry().x, 3);
    ASSERT_NE(bar->caption(), nullptr);
    EXPECT_EQ(nameOf(bar->caption()), L"caption");
    EXPECT_EQ(bar->caption()->windowDragMode(), ZuWidgetItem::DragsWindow);
    EXPECT_TRUE(bar->caption()->text().equals(L"Quor title"));
    EXPECT_EQ(bar->caption()->textItem()->font().size, 18);
    ZuRectF icon = bar->icon()->geometry();
    // The caption starts 2 to the right of the icon's right edge; an icon at x 3 with width 32
    // would put the caption at x 37.
    EXPECT_EQ(bar->caption()->geometry().x, icon.x + icon.width + 2);

    ASSERT_NE(bar->buttonList(), nullptr);
    EXPECT_EQ(nameOf(bar->buttonList()), L"buttonList");
    ZuRectF row = bar->buttonList()->geometry();
    // The button row ends at the bar's right edge, 1 below its top.
    EXPECT_EQ(row.x + row.width, bar->width());
    EXPECT_EQ(row.y, 1);
    auto* closed = zu_cast<ZuPushButton>(findByName(bar, L"closed"));
    ASSERT_NE(closed, nullptr);
    // The close button's width equals the width of its normal-state pixmap.
    EXPECT_EQ(closed->width(), loadPixmap(L"zugui:close_normal.png").width());
    delete frame;
}

TEST_F(TitleBarTest, TheButtonsSuitTheWindowTheBarIsAttachedTo) {
    struct Case {
        const char* what;
        bool resizable;
        std::vector<std::wstring> buttons;
    };
    // A resizable window gets minimise, a hidden restore, maximise and close in that order; a
    // fixed-size window gets close alone.
    const Case cases[] = {
        {"resizable", true, {L"minimum", L"restore-", L"maximum", L"closed"}},
        {"fixed size", false, {L"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZuFrameWindow* frame = frameWith(c.resizable);
        auto* bar = new ZuTitleBar(frame);
        EXPECT_EQ(buttonsOf(bar), c.buttons);
        delete frame;
    }
    // A bar moved to another window builds its buttons again, for that window.
    ZuFrameWindow* resizable = frameWith(true);
    ZuFrameWindow* fixed = frameWith(false);
    fixed->setWindowTitle(L"Second");
    auto* bar = new ZuTitleBar(resizable);
    // Reparenting rebinds the bar to the fixed window, rebuilds its buttons for that window and
    // takes the caption from that window's title.
    bar->setParentItem(fixed);
    EXPECT_EQ(bar->frameWindow(), fixed);
    EXPECT_EQ(buttonsOf(bar), std::vector<std::wstring>{L"closed"});
    EXPECT_TRUE(bar->caption()->text().equals(L"Second"));
    delete resizable;
    delete fixed;
}

TEST_F(TitleBarTest, ABarWithoutParentHasNoButtonsUntilItJoinsAWindow) {
    ZuFrameWindow* frame = frameWith(false);
    // Without a parent the bar has no frame window and no button row at all, not an empty one.
    auto* bar = new ZuTitleBar();
    EXPECT_EQ(bar->frameWindow(), nullptr);
    EXPECT_EQ(bar->buttonList(), nullptr);
    bar->setParentItem(frame);
    EXPECT_EQ(bar->frameWindow(), frame);
    EXPECT_EQ(buttonsOf(bar), std::vector<std::wstring>{L"closed"});
    delete frame;
}

TEST_F(TitleBarTest, TheCloseButtonClosesTheBoundWindowOnly) {
    ZuFrameWindow* frame = frameWith(true);
    auto* bar = new ZuTitleBar(frame);
    ZuGraphicsItem* closed = findByName(bar, L"closed");
    ASSERT_NE(closed, nullptr);
    HWND hwnd = frame->nativeHandle();
    ASSERT_TRUE(IsWindow(hwnd));

    // Unbinding leaves the buttons in place, and clicking close then leaves the native window and
    // the frame as they were.
    bar->attachFrameWindow(nullptr); // unbound: the buttons stay and do nothing
    clickOn(frame, closed);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(frame->isVisible());

    bar->attachFrameWindow(frame);
    // The button is looked up again after attaching rather than reusing the earlier pointer.
    closed = findByName(bar, L"closed");
    clickOn(frame, closed);
    EXPECT_FALSE(IsWindow(hwnd));
    // Closing destroys the native window and clears the frame's handle, but the frame object
    // remains and is deleted here.
    EXPECT_EQ(frame->nativeHandle(), nullptr);
    delete frame;
}

TEST_F(TitleBarTest, TheWindowButtonsActOnTheNativeWindow) {
    struct Case {
        const wchar_t* button;
        bool maximiseFirst;
        bool iconic, zoomed;
    };
    // Each case names the button to click, whether the window is maximised first, and whether it
    // should end up iconic or zoomed.
    const Case cases[] = {
        {L"maximum", false, false, true},
        {L"minimum", false, true, false},
        // Nothing in the bar shows the restore button; a window that does gets the restore.
        {L"restore", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button, c.button + wcslen(c.button)));
        ZuFrameWindow* frame = frameWith(true);
        auto* bar = new ZuTitleBar(frame);
        HWND hwnd = frame->nativeHandle();
        if (c.maximiseFirst) {
            ShowWindow(hwnd, SW_MAXIMIZE);
            pumpMessages();
            ASSERT_TRUE(IsZoomed(hwnd));
        }
        ZuGraphicsItem* button = findByName(bar, c.button);
        ASSERT_NE(button, nullptr);
        // Forces the button visible so it can be clicked; the restore button is hidden by the bar
        // itself.
        button->setVisible(true);
        ASSERT_FALSE(IsIconic(hwnd));
        clickOn(frame, button);
        EXPECT_EQ(bool(IsIconic(hwnd)), c.iconic);
        EXPECT_EQ(bool(IsZoomed(hwnd)), c.zoomed);
        // Comparing against a std::wstring compares the text rather than the pointer.
        if (c.button != std::wstring(L"restore")) {
            EXPECT_FALSE(findByName(bar, L"restore")->isVisible()) << "the bar never shows it itself";
        }
        delete frame;
    }
}
