/*
 * Tests the push button by building it in a painted scene and driving it through the view with
 * real window messages. Each check compares the button's visible state with what the pointer, keys
 * or setters did: its size, the background's state bits, the pixel drawn at one point, click and
 * key signals, and where the icon and text sit. The fixture switches the shared default font to a
 * family that is present, so text measurements depend on an installed font, and puts the old
 * family back afterwards. `useStatePictures` gives each state a picture of its own, so one sampled
 * pixel tells which state is painted.
 */
#include "ui/widgets/ZuPushButton.h"
#include "tests/ui/scene/MessageDriver.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"

#include <vector>

namespace {

// Receiver for the button's signals. It counts click signals and records the key code of each
// key-down signal in arrival order, so a test can compare both with what it sent.
struct Counter : ZuSignalReceiver {
    void onClicked(ZuWidgetItem*, ZuMouseClickedEvent*) { ++clicks; }
    void onKey(ZuWidgetItem*, ZuKeyDownEvent* event) { keys.push_back(int(event->key)); }
    int clicks = 0;
    std::vector<int> keys;
};

// A push button at (10, 10) in a painted scene, driven through the view.
class PushButtonTest : public WidgetPaintTest {
protected:
    // The family check comes before the default is changed, so a machine without a usable font
    // stops here and sets nothing. The button is created only after the font switch, so any text
    // it lays out is measured with that family. Clicks go to the fixture's `counter`.
    void SetUp() override {
        WidgetPaintTest::SetUp();
        std::wstring family = presentFamily();
        ASSERT_FALSE(family.empty());
        m_savedFamily = ZuDefaultFont::defaultFont().family;
        ZuDefaultFont::setDefaultFontFamily(family);
        button = new ZuPushButton(nullptr, &scene);
        button->setPos(10, 10);
        button->signals()->connect<ZuMouseClickedEvent>(&counter, &Counter::onClicked);
    }
    // The default font family is shared state, so later tests would inherit this fixture's family
    // unless it is put back here.
    void TearDown() override { ZuDefaultFont::setDefaultFontFamily(m_savedFamily); }
    // The test pictures instead of the toolkit's, so pixels tell the state.
    void useStatePictures() {
        // Each state gets its own picture, so `shown()` can tell the states apart by colour alone.
        button->setStatePicture(ZuGraphicsFrameItem::StateNormal, statePicture("normal"));
        button->setStatePicture(ZuGraphicsFrameItem::StateHover, statePicture("hover"));
        button->setStatePicture(ZuGraphicsFrameItem::StatePressed, statePicture("pressed"));
        button->setStatePicture(ZuGraphicsFrameItem::StateDisabled, statePicture("disabled"));
    }
    // Scene point (40, 20) is (30, 10) inside the button placed at (10, 10), so it samples the
    // button's own face.
    uint32_t shown() { return pixelAt(40, 20); }

    ZuPushButton* button = nullptr;
    // Goes through the view, so hit testing, hover tracking and mouse grabs take the same path as
    // real input.
    MessageDriver driver{&view};
    Counter counter;

private:
    std::wstring m_savedFamily;
};

} // namespace

// A fresh button takes its size from the normal picture, has no text or icon item yet, and its
// background holds the three stock pictures with 3-pixel margins, no focus layer and a pressed
// offset of (1, 1).
TEST_F(PushButtonTest, ANewButtonIsAsLargeAsItsNormalPictureAndHasNoTextYet) {
    ZuPixmap normal = loadPixmap(L"zugui:btn_4word_normal.png");
    ASSERT_FALSE(normal.isNull());
    EXPECT_EQ(button->rect(), (ZuRectF{0, 0, double(normal.width()), double(normal.height())}));
    EXPECT_TRUE(button->objectName().equals(L"pushButton"));
    EXPECT_EQ(button->classRecord()->tag(), ZU_TAG('P', 'B', 'T', 'N'));
    EXPECT_EQ(button->textItem(), nullptr);
    EXPECT_EQ(button->iconItem(), nullptr);
    EXPECT_TRUE(button->text().isEmpty());
    ZuGraphicsFrameItem* background = button->backgroundItem();
    EXPECT_EQ(background->margins(), (ZuMargins{3, 3, 3, 3}));
    struct Picture {
        int state;
        const wchar_t* name;
    };
    // Layers 0, 1 and 2 are paired with the normal, hover and pushed pictures. The images are
    // compared pixel for pixel, not by path.
    for (Picture p : {Picture{0, L"zugui:btn_4word_normal.png"}, Picture{1, L"zugui:btn_4word_hover.png"},
                      Picture{2, L"zugui:btn_4word_pushed.png"}}) {
        ASSERT_NE(background->layer(p.state), nullptr) << p.state;
        EXPECT_EQ(background->layer(p.state)->picture().image(), loadPixmap(p.name).image()) << p.state;
    }
    EXPECT_EQ(background->layer(ZuGraphicsFrameItem::StateFocus), nullptr);
    EXPECT_EQ(button->pressedOffset(), (ZuPointF{1, 1}));
    EXPECT_EQ(button->contentItem()->geometry(), button->rect()) << "the content fills the button";
}

// Each row starts from a fresh button; inside is (40, 20), outside (200, 200).
TEST_F(PushButtonTest, PointerSequencesThroughTheView) {
    // A row's pointer script. Every step carries scene coordinates, including Move, which only
    // hovers.
    enum Op { Move, Press, Drag, Release, DoubleClick };
    struct Step {
        Op op;
        int x, y;
    };
    struct Case {
        const char* what;
        bool disabled;
        std::vector<Step> steps;
        int clicks;
        uint8_t bits; // hovered 0x2, pressed 0x4, focused 0x8, disabled 0x1
        uint32_t colour;
    };
    // Worked bits: press gives hovered|pressed|focused = 0x2|0x4|0x8 = 0xE, and a release inside
    // drops pressed to give 0xA. A release outside leaves only focus, 0x8, but shows the hover
    // colour because the fade-out starts from full.
    const Case cases[] = {
        {"hover: the hover picture starts its fade at 0", false, {{Move, 40, 20}}, 0, 0x2, kNormalArgb},
        {"press: the pressed picture shows at once",
         false,
         {{Move, 40, 20}, {Press, 40, 20}},
         0,
         0xE,
         kPressedArgb},
        {"press and release inside: one click",
         false,
         {{Move, 40, 20}, {Press, 40, 20}, {Release, 40, 20}},
         1,
         0xA,
         kNormalArgb},
        {"double-click: two clicks, as on a native button",
         false,
         {{DoubleClick, 40, 20}},
         2,
         0xA,
         kNormalArgb},
        {"release outside: no click; the hover fade-out starts from full",
         false,
         {{Move, 40, 20}, {Press, 40, 20}, {Drag, 200, 200}, {Release, 200, 200}},
         0,
         0x8,
         kHoverArgb},
        {"disabled: nothing happens and it shows its disabled picture",
         true,
         {{Move, 40, 20}, {Press, 40, 20}, {Release, 40, 20}},
         0,
         0x1,
         kDisabledArgb},
    };
    // A disabled top-level item is not painted at all: the buttons stand on a page.
    auto* page = new ZuGraphicsItem(nullptr, &scene);
    // The 100 by 100 page covers the button and the inside point (40, 20), but not the outside
    // point (200, 200).
    page->setGeometry(0, 0, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // On the first row this deletes the fixture's own button. From then on it deletes the
        // previous row's button.
        delete button;
        // Parking the pointer far away first means the new button never starts with hover left
        // over from the last row.
        driver.move(300, 300); // the hover stack starts empty
        button = new ZuPushButton(page);
        button->setPos(10, 10);
        useStatePictures();
        Counter rowCounter;
        button->signals()->connect<ZuMouseClickedEvent>(&rowCounter, &Counter::onClicked);
        // Both the button and its background are disabled. The row expects only the disabled bit
        // 0x1 and the disabled picture.
        if (c.disabled) {
            button->setEnabled(false);
            button->backgroundItem()->setDisabled(true);
        }
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Move:
                driver.move(s.x, s.y);
                break;
            case Press:
                driver.press(s.x, s.y);
                break;
            case Drag:
                driver.drag(s.x, s.y);
                break;
            case Release:
                driver.release(s.x, s.y);
                break;
            case DoubleClick:
                driver.doubleClick(s.x, s.y);
                break;
            }
        }
        EXPECT_EQ(rowCounter.clicks, c.clicks);
        // The mask keeps just the four state bits the table lists.
        EXPECT_EQ(button->backgroundItem()->stateBits() & 0xF, c.bits);
        EXPECT_EQ(shown(), c.colour);
    }
}

// Pressing shifts the content by the (1, 1) pressed offset while the button is held. The release
// puts it back and still counts as the single click seen by the fixture's counter.
TEST_F(PushButtonTest, TheContentShiftsByThePressedOffsetWhileHeld) {
    button->setText(ZuString(L"OK"));
    ZuRectF rest = button->contentItem()->geometry();
    driver.move(40, 20);
    driver.press(40, 20);
    ZuRectF held = button->contentItem()->geometry();
    EXPECT_EQ(held, (ZuRectF{rest.x + 1, rest.y + 1, rest.width, rest.height}));
    EXPECT_TRUE(button->backgroundItem()->isPressed()) << "the listeners leave the event to the handler";
    driver.release(40, 20);
    EXPECT_EQ(button->contentItem()->geometry(), rest);
    EXPECT_EQ(counter.clicks, 1);
}

// In a row, the icon sits at the left spacing and the text after the icon plus the middle spacing.
// `setSpacing(4, 6, 8)` puts the icon at x 4 and the text at 4 + 8 + 6 = 18, and `adjustSize` then
// adds the text width and the trailing 8. Laid out vertically, `setSpacing(3, 5, 0)` gives a
// height of 3 + 8 + 5 + the text height.
TEST_F(PushButtonTest, IconLeftOfTextOrAboveIt) {
    button->setText(ZuString(L"Install"));
    ZuGraphicsSimpleTextItem* text = button->textItem();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->objectName().equals(L"text"));
    EXPECT_EQ(text->parentItem(), button->contentItem());
    EXPECT_GT(text->width(), 0);
    EXPECT_DOUBLE_EQ(text->pos().x, 0) << "no icon: at the content's left";
    // With no icon, the text is centred vertically: half the button's height minus half the text's
    // height.
    EXPECT_DOUBLE_EQ(text->pos().y, ZuAnchors::half(button->height()) - ZuAnchors::half(text->height()));

    button->setIcon(std::wstring(L"dll:///test/state_normal.png"));
    ZuGraphicsPixmapItem* icon = button->iconItem();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->objectName().equals(L"icon"));
    // The test icon is 8 by 8, which is where the 8s below come from.
    EXPECT_EQ(icon->rect(), (ZuRectF{0, 0, 8, 8}));
    EXPECT_DOUBLE_EQ(icon->pos().x, 0);
    EXPECT_DOUBLE_EQ(text->pos().x, 8) << "right of the icon";

    button->setSpacing(4, 6, 8);
    EXPECT_DOUBLE_EQ(icon->pos().x, 4);
    EXPECT_DOUBLE_EQ(text->pos().x, 4 + 8 + 6);
    double height = button->height();
    button->adjustSize();
    EXPECT_DOUBLE_EQ(button->width(), 4 + 8 + 6 + text->width() + 8);
    EXPECT_DOUBLE_EQ(button->height(), height) << "the other length stays";

    button->setHorizontalLayout(false);
    EXPECT_DOUBLE_EQ(icon->pos().y, 0);
    EXPECT_DOUBLE_EQ(text->pos().y, 8) << "below the icon";
    EXPECT_DOUBLE_EQ(icon->pos().x, ZuAnchors::half(button->width()) - ZuAnchors::half(8));
    button->setSpacing(3, 5, 0);
    double width = button->width();
    button->adjustSize();
    EXPECT_DOUBLE_EQ(button->height(), 3 + 8 + 5 + text->height());
    EXPECT_DOUBLE_EQ(button->width(), width);
}

// `adjustSize` changes the size only when both an icon and text are present. With only one of
// them, the rect stays as it was.
TEST_F(PushButtonTest, AdjustSizeNeedsBothIconAndText) {
    ZuRectF before = button->rect();
    button->setText(ZuString(L"Only text"));
    button->adjustSize();
    EXPECT_EQ(button->rect(), before);
    button->setIconOnly();
    button->setIcon(std::wstring(L"dll:///test/state_normal.png"));
    button->adjustSize();
    EXPECT_EQ(button->rect(), before);
}

// `setTextOnly` drops the icon and keeps a hidden text item, which is centred horizontally after
// each `setText`. `setIconOnly` drops the text and centres the icon both ways, at half the size
// minus 4, half of the 8-pixel icon.
TEST_F(PushButtonTest, TextOnlyAndIconOnlyCentreWhatIsLeft) {
    button->setIcon(std::wstring(L"dll:///test/state_normal.png"));
    button->setTextOnly();
    EXPECT_EQ(button->iconItem(), nullptr);
    ZuGraphicsSimpleTextItem* text = button->textItem();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->isVisible()) << "hidden until setText";
    button->setText(ZuString(L"Next"));
    EXPECT_TRUE(text->isVisible());
    auto centredX = [&] { return ZuAnchors::half(button->width()) - ZuAnchors::half(text->width()); };
    EXPECT_DOUBLE_EQ(text->pos().x, centredX());
    button->setText(ZuString(L"A longer text"));
    EXPECT_DOUBLE_EQ(text->pos().x, centredX()) << "the centring survives a new text";

    button->setIconOnly();
    EXPECT_EQ(button->textItem(), nullptr);
    button->setIcon(std::wstring(L"dll:///test/state_normal.png"));
    EXPECT_EQ(button->iconItem()->pos(),
              (ZuPointF{ZuAnchors::half(button->width()) - 4, ZuAnchors::half(button->height()) - 4}));
}

// The button reports role 43 and gives its text as both its accessible name and value, and it
// refuses a new value.
TEST_F(PushButtonTest, AccessibilityAnswers) {
    EXPECT_EQ(button->accessibleRole(), 43);
    button->setText(ZuString(L"Install now"));
    EXPECT_TRUE(button->accessibleClassName().equals(L"Install now"));
    EXPECT_TRUE(button->accessibleClassValue().equals(L"Install now"));
    EXPECT_FALSE(button->setAccessibleClassValue(ZuString(L"x")));
}

// A focus picture is added and the button is made the start of the Tab chain. Tab then focuses it
// and shows that picture, while Space reaches its key signal but does not click it.
TEST_F(PushButtonTest, TabFocusAndKeys) {
    // Buttons take focus by click only; a window that wants them in the Tab
    // chain gives them Tab focus.
    button->setFocusPolicy(ZuGraphicsItem::StrongFocus);
    button->setStatePicture(ZuGraphicsFrameItem::StateFocus, statePicture("focus"));
    button->signals()->connect<ZuKeyDownEvent>(&counter, &Counter::onKey);
    scene.setSpecialItem(ZuGraphicsScene::TabChainStartSlot, button);
    // The true result shows the view handled the Tab itself.
    EXPECT_TRUE(driver.send(WM_KEYDOWN, VK_TAB));
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(button->backgroundItem()->isFocused());
    EXPECT_EQ(shown(), kFocusArgb);
    driver.send(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(counter.keys, std::vector<int>{VK_SPACE}) << "keys reach the focused button's signals";
    EXPECT_EQ(counter.clicks, 0) << "a key is no click: shortcuts are the window's";
}
