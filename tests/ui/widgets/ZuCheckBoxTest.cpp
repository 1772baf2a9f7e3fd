/*
 * Drives a check box placed at 10,10 in the fixture scene with a MessageDriver, which sends mouse
 * messages to the view. Each ZuCheckBoxEvent is recorded in an Options receiver, so the tests
 * check both the checked state and the events it sent. The tests cover toggling by click and
 * double click, events sent only on change and only inside a scene, a toggle suppressed by an
 * accepted click, and the icon picture for each state. They also cover the placement of the icon
 * and the text, and the accessibility strings. Icons are compared by the image pointer that
 * loadPixmap returns for a picture name.
 */
#include "ui/widgets/ZuCheckBox.h"
#include "tests/ui/scene/MessageDriver.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/widgets/ZuCheckBoxEvent.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"

#include <vector>

namespace {

struct Options : ZuSignalReceiver {
    // Records every change and checks that the event's value matches its checked flag.
    void onChanged(ZuWidgetItem*, ZuCheckBoxEvent* event) {
        states.push_back(event->checked);
        EXPECT_EQ(event->value, event->checked);
    }
    // Accepting the click event lets a test show that an accepted click stops the toggle.
    void onClickedAccepting(ZuWidgetItem*, ZuMouseClickedEvent* event) { event->accept(); }
    std::vector<int> states;
};

class CheckBoxTest : public WidgetPaintTest {
protected:
    void SetUp() override {
        WidgetPaintTest::SetUp();
        // Created in the scene at 10,10, so the driver's point 15,15 falls on the box.
        box = new ZuCheckBox(nullptr, &scene);
        box->setPos(10, 10);
        box->signals()->connect<ZuCheckBoxEvent>(&options, &Options::onChanged);
    }
    ZuImage* iconImage() const { return box->iconItem()->picture().image(); }
    static ZuImage* picture(const wchar_t* name) { return loadPixmap(name).image(); }

    ZuCheckBox* box = nullptr;
    // Sends synthetic mouse input through the view, so hit testing and event delivery run as they
    // would for real.
    MessageDriver driver{&view};
    Options options;
};

} // namespace

TEST_F(CheckBoxTest, StartsUncheckedWithAnIconAndNoFocus) {
    EXPECT_EQ(box->classRecord()->tag(), ZU_TAG('C', 'B', 'O', 'X'));
    EXPECT_TRUE(box->objectName().equals(L"pushButton"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->hasItemFlag(ZuGraphicsItem::Focusable));
    EXPECT_FALSE(box->backgroundItem()->isVisible());
    EXPECT_NE(zu_cast<ZuCheckBoxEventHandler>(box->eventHandler()), nullptr);
    ASSERT_NE(box->iconItem(), nullptr);
    EXPECT_EQ(iconImage(), picture(L"zugui:checkbox_default_normal.png"));
    ASSERT_NE(box->textItem(), nullptr);
    EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(CheckBoxTest, AClickTogglesItAndSendsOneEvent) {
    driver.click(15, 15);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(options.states, std::vector<int>{1});
    EXPECT_FALSE(box->hasFocus()) << "a check box takes no focus";
    driver.click(15, 15);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(options.states, (std::vector<int>{1, 0}));
}

// A double click counts as two toggles, so the box ends unchecked after sending 1 and then 0.
TEST_F(CheckBoxTest, ADoubleClickTogglesTwiceAsOnANativeCheckBox) {
    driver.doubleClick(15, 15);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(options.states, (std::vector<int>{1, 0}));
    driver.doubleClick(15, 15);
    driver.click(15, 15);
    EXPECT_TRUE(box->isChecked());
    // Two double clicks and a click make five toggles, ending checked.
    EXPECT_EQ(options.states, (std::vector<int>{1, 0, 1, 0, 1}));
}

TEST_F(CheckBoxTest, SetCheckedSendsOnlyChangesAndOnlyInAScene) {
    box->setChecked(false);
    EXPECT_TRUE(options.states.empty()) << "unchanged: nothing";
    box->setChecked(true);
    EXPECT_EQ(options.states, std::vector<int>{1});
    EXPECT_EQ(iconImage(), picture(L"zugui:checkbox_selected_normal.png"));

    // The change of state still happens without a scene, but no event reaches the receiver.
    ZuCheckBox loose; // in no scene: the event has no way to travel
    Options looseOptions;
    loose.signals()->connect<ZuCheckBoxEvent>(&looseOptions, &Options::onChanged);
    loose.setChecked(true);
    EXPECT_TRUE(loose.isChecked());
    EXPECT_TRUE(looseOptions.states.empty());
}

TEST_F(CheckBoxTest, AWindowThatAcceptsTheClickSuppressesTheToggle) {
    box->signals()->connect<ZuMouseClickedEvent>(&options, &Options::onClickedAccepting);
    driver.click(15, 15);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(options.states.empty());
}

TEST_F(CheckBoxTest, TheIconFollowsTheStates) {
    struct Case {
        const char* what;
        bool checked;
        int steps; // 0 none, 1 hover, 2 hover and press
        const wchar_t* icon;
    };
    const Case cases[] = {
        {"unchecked", false, 0, L"zugui:checkbox_default_normal.png"},
        {"unchecked, hovered", false, 1, L"zugui:checkbox_default_hover.png"},
        {"unchecked, pressed", false, 2, L"zugui:checkbox_default_pressdown.png"},
        {"checked", true, 0, L"zugui:checkbox_selected_normal.png"},
        {"checked, hovered", true, 1, L"zugui:checkbox_selected_hover.png"},
        {"checked, pressed", true, 2, L"zugui:checkbox_selected_pressdown.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moving and releasing at 300,300, outside the box, clears the hover and the press left by
        // the case before.
        driver.move(300, 300);
        driver.release(300, 300);
        box->setChecked(c.checked);
        if (c.steps >= 1)
            driver.move(15, 15);
        // Pressed without a release, so the pressed icon is still showing when it is checked.
        if (c.steps >= 2)
            driver.press(15, 15);
        EXPECT_EQ(iconImage(), picture(c.icon));
    }
}

TEST_F(CheckBoxTest, TheDisabledPictureNeedsTheBackgroundDisabled) {
    // Disabling the item does not change the icon. Only the background item's disabled state picks
    // the disable pictures.
    box->setEnabled(false);
    EXPECT_EQ(iconImage(), picture(L"zugui:checkbox_default_normal.png"))
        << "the item state alone shows nothing";
    box->backgroundItem()->setDisabled(true);
    EXPECT_EQ(iconImage(), picture(L"zugui:checkbox_default_disable.png"));
    driver.click(15, 15);
    EXPECT_FALSE(box->isChecked()) << "a disabled check box does not toggle";
    // setChecked still works while disabled and picks the selected disable picture.
    box->setChecked(true);
    EXPECT_EQ(iconImage(), picture(L"zugui:checkbox_selected_disable.png"));
}

TEST_F(CheckBoxTest, TextFollowsTheIconAndTheBoxFitsBoth) {
    std::wstring family = presentFamily();
    ASSERT_FALSE(family.empty());
    ZuFont font = box->textItem()->font();
    font.family = family;
    box->textItem()->setFont(font);
    box->setText(ZuString(L"Start with Windows"));
    double textWidth = box->textItem()->width();
    EXPECT_GT(textWidth, 0);
    // 2 on the left, a 16-pixel icon, 2 between icon and text, the text, and 2 on the right. The
    // text starts at 20.
    EXPECT_DOUBLE_EQ(box->width(), 2 + 16 + 2 + textWidth + 2) << "spacing 2, 2, 2 around a 16-pixel icon";
    EXPECT_DOUBLE_EQ(box->textItem()->pos().x, 2 + 16 + 2);
}

TEST_F(CheckBoxTest, AccessibilityAnswers) {
    box->setText(ZuString(L"Start with Windows"));
    EXPECT_EQ(box->accessibleRole(), 43);
    EXPECT_TRUE(box->accessibleClassName().equals(L"Start with Windows"));
    // The value is "Unchecked " or "Checked " followed by the text.
    EXPECT_TRUE(box->accessibleClassValue().equals(L"Unchecked Start with Windows"));
    box->setChecked(true);
    EXPECT_TRUE(box->accessibleClassValue().equals(L"Checked Start with Windows"));
}
