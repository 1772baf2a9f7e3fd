/*
 * Tests three things. A label is centred text with 2 pixels of padding on each side and takes no
 * mouse, so a click on it reaches the item beneath. An image widget draws a five-state framed
 * background and sizes itself around the picture it is given. The widget class registry holds, for
 * each widget, a tag and a parent record, and can create an instance. The TEST_F cases use the
 * scene and view of WidgetPaintTest, so each case starts from an empty scene.
 */
#include "tests/ui/scene/MessageDriver.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuImageWidget.h"
#include "ui/widgets/ZuLabel.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/widgets/ZuWidgetClasses.h"

namespace {

using LabelImageTest = WidgetPaintTest;

// Counts the clicks delivered through a ZuMouseClickedEvent connection, so a test can tell which
// item a click reached.
struct Counter : ZuSignalReceiver {
    void onClicked(ZuWidgetItem*, ZuMouseClickedEvent*) { ++clicks; }
    int clicks = 0;
};

} // namespace

TEST_F(LabelImageTest, ALabelIsTextWithPaddingThatTakesNoMouse) {
    ZuLabel label;
    EXPECT_EQ(label.classRecord()->tag(), ZU_TAG('L', 'A', 'E', 'L'));
    EXPECT_TRUE(label.objectName().equals(L"label"));
    EXPECT_FALSE(label.hasItemFlag(ZuGraphicsItem::Focusable));
    EXPECT_FALSE(label.hasItemFlag(ZuGraphicsItem::AcceptsHover));
    EXPECT_FALSE(label.hasItemFlag(ZuGraphicsItem::StopsClickFocus));
    EXPECT_FALSE(label.hasItemFlag(ZuGraphicsItem::BlocksMouse));
    EXPECT_EQ(label.focusPolicy(), ZuGraphicsItem::NoFocus);
    EXPECT_EQ(label.acceptedMouseButtons(), 0);
    ASSERT_NE(label.textItem(), nullptr);
    EXPECT_TRUE(label.textItem()->objectName().equals(L"text"));

    // The label is measured in the family that presentFamily returns; the test stops if it returns
    // none, since every size check below depends on measured text.
    std::wstring family = presentFamily();
    ASSERT_FALSE(family.empty());
    ZuFont font = label.textItem()->font();
    font.family = family;
    label.textItem()->setFont(font);
    label.setText(ZuString(L"Installing"));
    ZuRectF text = label.textItem()->boundingRect();
    EXPECT_GT(text.width, 0);
    // The label is the text's bounding size plus 4 each way, 2 pixels on every side: text 60 by 16
    // would give a label 64 by 20.
    EXPECT_EQ(label.rect(), (ZuRectF{0, 0, text.width + 4, text.height + 4}));
    // The expected position halves both sizes with ZuAnchors::half, so whatever rounding that
    // helper applies is matched rather than recomputed by plain division.
    EXPECT_EQ(label.textItem()->pos(),
              (ZuPointF{ZuAnchors::half(label.width()) - ZuAnchors::half(text.width),
                        ZuAnchors::half(label.height()) - ZuAnchors::half(text.height)}))
        << "centred";
    // Both the accessible name and the accessible value come back as the label's text.
    EXPECT_EQ(label.accessibleRole(), 41);
    EXPECT_TRUE(label.accessibleClassName().equals(L"Installing"));
    EXPECT_TRUE(label.accessibleClassValue().equals(L"Installing"));
}

TEST_F(LabelImageTest, AClickOnALabelReachesTheButtonBelow) {
    // The label is placed over the button's top-left area with a higher Z value, so the click at
    // (20, 15) hits the label first and can reach the button only by passing through.
    MessageDriver driver(&view);
    auto* button = new ZuPushButton(nullptr, &scene);
    button->setPos(10, 10);
    Counter counter;
    button->signals()->connect<ZuMouseClickedEvent>(&counter, &Counter::onClicked);
    auto* label = new ZuLabel(nullptr, &scene);
    label->setGeometry(10, 10, 40, 15);
    label->setZValue(5);
    driver.click(20, 15);
    EXPECT_EQ(counter.clicks, 1);
    // Focus moving to the button shows the label neither stops click focus nor keeps it.
    EXPECT_TRUE(button->hasFocus());
}

TEST_F(LabelImageTest, AnImageWidgetFramesItsPicture) {
    ZuImageWidget widget;
    EXPECT_EQ(widget.classRecord()->tag(), ZU_TAG('I', 'E', 'W', 'T'));
    EXPECT_TRUE(widget.objectName().equals(L"imagewidget"));
    ZuGraphicsFrameItem* background = widget.backgroundItem();
    EXPECT_TRUE(background->objectName().equals(L"background"));
    EXPECT_EQ(background->margins(), (ZuMargins{6, 6, 6, 6}));
    // The paths are listed in state order 0 to 4, because the loop below reads the layer for each
    // state by its index.
    const wchar_t* pictures[] = {L"zugui:edit_normal.png", L"zugui:edit_hover.png",
                                 L"zugui:edit_pressdown.png", L"zugui:edit_focus.png",
                                 L"zugui:edit_disable.png"};
    for (int state = 0; state < 5; ++state) {
        ASSERT_NE(background->layer(state), nullptr) << state;
        EXPECT_EQ(background->layer(state)->picture().image(), loadPixmap(pictures[state]).image()) << state;
    }
    // No image item exists until setImage; only then does imageItem return one.
    EXPECT_EQ(widget.imageItem(), nullptr);
    widget.setImage(std::wstring(L"dll:///test/solid.png"));
    ZuGraphicsPixmapItem* image = widget.imageItem();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->objectName().equals(L"image"));
    // The widget adds 2 pixels on every side of the 3 by 2 picture: 3 + 2 + 2 = 7 wide and 2 + 2 +
    // 2 = 6 high, with the image at (2, 2).
    EXPECT_EQ(widget.rect(), (ZuRectF{0, 0, 7, 6})) << "3 by 2 and 2 pixels on every side";
    EXPECT_EQ(image->geometry(), (ZuRectF{2, 2, 3, 2}));
    // The image pointer taken before is checked again, so a second setImage must resize the same
    // item: the 10 by 10 picture gives 10 + 4 = 14 each way.
    widget.setImage(std::wstring(L"dll:///test/nine_slice.png"));
    EXPECT_EQ(widget.rect(), (ZuRectF{0, 0, 14, 14}));
    EXPECT_EQ(image->geometry(), (ZuRectF{2, 2, 10, 10}));
    EXPECT_EQ(widget.accessibleRole(), 53);
    EXPECT_TRUE(widget.accessibleClassValue().isEmpty());
}

TEST(WidgetClasses, RecordsOfTheWidgets) {
    // Registration must succeed before any record can be found by name.
    ASSERT_TRUE(zuRegisterWidgetClasses());
    struct Case {
        const char* name;
        int32_t tag;
        const char* parent;
    };
    const Case cases[] = {
        {"ZuPushButton", ZU_TAG('P', 'B', 'T', 'N'), "ZuWidgetItem"},
        {"ZuCheckBox", ZU_TAG('C', 'B', 'O', 'X'), "ZuPushButton"},
        {"ZuCheckBoxEventHandler", ZU_TAG('C', 'B', 'E', 'R'), "ZuWidgetEventHandler"},
        {"ZuLabel", ZU_TAG('L', 'A', 'E', 'L'), "ZuWidgetItem"},
        {"ZuImageWidget", ZU_TAG('I', 'E', 'W', 'T'), "ZuWidgetItem"},
        {"ZuProgressBar", ZU_TAG('P', 'S', 'B', 'R'), "ZuWidgetItem"},
        {"ZuScrollBar", ZU_TAG('S', 'L', 'B', 'R'), "ZuWidgetItem"},
        {"ZuScrollBarEventHandler", ZU_TAG('S', 'B', 'E', 'H'), "ZuWidgetEventHandler"},
        {"ZuScrollArea", ZU_TAG('S', 'L', 'A', 'A'), "ZuWidgetItem"},
    };
    // For each class the record must carry the listed tag and point at its parent's record, and
    // createInstance must give an object that can be deleted through its base pointer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZuClassRecord* record = recordByName(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->tag(), c.tag);
        // Parents are compared as record pointers, so this relies on recordByName returning the
        // same record for a name each time.
        EXPECT_EQ(record->parent(), recordByName(c.parent));
        ZuRttiObject* made = createInstance(record);
        ASSERT_NE(made, nullptr);
        delete made;
    }
    // ZuCheckBoxEvent is checked only for its parent; no instance of it is created.
    const ZuClassRecord* event = recordByName("ZuCheckBoxEvent");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->parent(), recordByName("ZuWidgetEvent"));
}
