/*
 * Tests the ZuMakeItems helpers that build fonts, text labels, pictures, stretched pictures and
 * buttons under a parent item. zuFont starts from the default font and changes only the colour,
 * size and style flags it is given. A label's width is that of its text measured in its font.
 * zuMakePictureButton and zuSetStatePictures take state pictures in a fixed order and leave the
 * states not given as a new button has them. A text button takes a skin of pictures, margins and
 * size; zuSkinTextButton can replace the skin later and keeps the text. Picture paths come from
 * statePicture through the fixture.
 */
#include "ui/widgets/ZuMakeItems.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuPushButton.h"

#include <string>

namespace {

// The address of the picture a button shows in that state, empty without one.
std::wstring layerPicture(ZuPushButton* button, int state) {
    ZuGraphicsMarginsPixmapItem* layer = button->backgroundItem()->layer(state);
    // A missing layer and a layer without an image both give an empty string, so states with no
    // picture compare equal between two buttons.
    return layer && layer->picture().image() ? layer->picture().image()->address() : std::wstring();
}

class MakeItemsTest : public WidgetPaintTest {
protected:
    // Each call makes a new 100 by 100 item in the scene, so every helper under test gets a parent
    // of its own.
    ZuGraphicsItem* parent() {
        auto* item = new ZuGraphicsItem(nullptr, &scene);
        item->resize(100, 100);
        return item;
    }
    // Paths to the five state pictures, read once per fixture from statePicture.
    const std::wstring normal = statePicture("normal"), hover = statePicture("hover"),
                       pressed = statePicture("pressed"), disabled = statePicture("disabled"),
                       focus = statePicture("focus");
};

} // namespace

TEST(ZuFontHelper, DefaultFontWithColourSizeAndStyle) {
    const ZuFont base = ZuDefaultFont::defaultFont();
    const ZuColor blue{32, 124, 187, 255};
    ZuFont plain = zuFont(blue);
    EXPECT_EQ(plain.family, base.family);
    EXPECT_EQ(plain.size, base.size) << "0 keeps the default size";
    EXPECT_EQ(plain.style, base.style);
    // The colour is read back with zuFontColor, so it is stored in the font and not beside it.
    EXPECT_EQ(zuFontColor(plain), blue);
    ZuFont link = zuFont(blue, 12, ZuFontUnderline | ZuFontBold);
    EXPECT_EQ(link.size, 12);
    // Style flags are OR-ed onto the default font's style; they do not replace it.
    EXPECT_EQ(link.style, base.style | ZuFontUnderline | ZuFontBold);
}

TEST_F(MakeItemsTest, LabelAndPicturesTakeWhatTheyShow) {
    ZuGraphicsItem* page = parent();
    const ZuFont font = zuFont(ZuColor{66, 147, 210, 255}, 14);
    // Made with the page as parent, an accessible name, text and font; the checks below confirm
    // each one lands on the item.
    ZuGraphicsSimpleTextItem* label = zuMakeLabel(page, L"checkLabel", L"Checking", font);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentItem(), page);
    EXPECT_EQ(label->accessibleName().toStdString(), L"checkLabel");
    EXPECT_EQ(label->text().toStdString(), L"Checking");
    EXPECT_EQ(label->font().size, 14);
    EXPECT_EQ(label->color(), zuFontColor(font));
    ZuRectF measured = ZuPainter::measureText(label->text(), font);
    // The width is exactly the measured text width, with no padding added around the label.
    EXPECT_EQ(label->width(), measured.width) << "as large as the text in that font";
    // A null accessible name gives an empty name rather than a null label.
    EXPECT_TRUE(zuMakeLabel(page, nullptr, L"x", font)->accessibleName().toStdString().empty());

    ZuGraphicsPixmapItem* picture = zuMakePicture(page, normal.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->width(), 0) << "at the picture's own size";
    // A plain picture item is as wide as its picture.
    EXPECT_EQ(picture->width(), picture->picture().width());

    ZuGraphicsMarginsPixmapItem* line = zuMakeStretchedPicture(page, normal.c_str(), {2, 0, 2, 0});
    ASSERT_NE(line, nullptr);
    // The stretched picture keeps its margins exactly as passed.
    EXPECT_EQ(line->margins(), (ZuMargins{2, 0, 2, 0}));
    EXPECT_FALSE(line->picture().isNull());
}

TEST_F(MakeItemsTest, StatePicturesSetOnlyTheStatesGiven) {
    // Pictures are given in the order normal, hover, pressed, disabled, focus; the table below
    // pairs each state with the picture expected in that position.
    ZuPushButton* all = zuMakePictureButton(
        parent(), L"closeButton",
        {normal.c_str(), hover.c_str(), pressed.c_str(), disabled.c_str(), focus.c_str()});
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->accessibleName().toStdString(), L"closeButton");
    const struct {
        int state;
        const std::wstring& picture;
    } states[] = {{ZuGraphicsFrameItem::StateNormal, normal},
                  {ZuGraphicsFrameItem::StateHover, hover},
                  {ZuGraphicsFrameItem::StatePressed, pressed},
                  {ZuGraphicsFrameItem::StateDisabled, disabled},
                  {ZuGraphicsFrameItem::StateFocus, focus}};
    for (const auto& s : states)
        EXPECT_EQ(layerPicture(all, s.state), loadPixmap(s.picture).image()->address()) << s.state;
    // Button size comes from the normal picture.
    EXPECT_EQ(all->width(), loadPixmap(normal).width()) << "the normal picture gives the size";

    // The states not given keep what a new button has.
    ZuPushButton* some = zuMakePictureButton(parent(), nullptr, {normal.c_str(), hover.c_str()});
    // A plain button under another parent serves as the reference for states that were not given.
    auto* plain = new ZuPushButton(parent());
    for (int state : {ZuGraphicsFrameItem::StatePressed, ZuGraphicsFrameItem::StateDisabled,
                      ZuGraphicsFrameItem::StateFocus})
        EXPECT_EQ(layerPicture(some, state), layerPicture(plain, state)) << state;
    EXPECT_EQ(layerPicture(some, ZuGraphicsFrameItem::StateHover), loadPixmap(hover).image()->address());
    // A null button is ignored, so callers may pass the result of a failed make.
    zuSetStatePictures(nullptr, {normal.c_str()}); // nothing to set, no crash
}

TEST_F(MakeItemsTest, TextButtonShowsItsTextInItsSkin) {
    // Three state pictures, margins of 15 on two opposite sides, and a fixed size of 90 by 30 that
    // the button takes regardless of its text.
    const ZuTextButtonSkin skin{{normal.c_str(), hover.c_str(), pressed.c_str()}, {15, 0, 15, 0}, {90, 30}};
    const ZuFont white = zuFont(ZuColor{255, 255, 255, 255}, 14);
    ZuPushButton* button = zuMakeTextButton(parent(), L"cancelButton", L"Cancel", skin, white);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName().toStdString(), L"cancelButton");
    EXPECT_EQ(button->text().toStdString(), L"Cancel");
    EXPECT_EQ(button->iconItem(), nullptr) << "text only";
    EXPECT_EQ(button->width(), 90);
    EXPECT_EQ(button->height(), 30);
    EXPECT_EQ(button->backgroundItem()->margins(), (ZuMargins{15, 0, 15, 0}));
    ASSERT_NE(button->textItem(), nullptr);
    EXPECT_EQ(button->textItem()->font().size, 14);
    EXPECT_EQ(button->textItem()->color(), zuFontColor(white));

    // A new skin replaces the pictures, the borders and the size; the text stays.
    const ZuTextButtonSkin wide{
        {focus.c_str(), disabled.c_str(), pressed.c_str()}, {20, 0, 20, 0}, {106, 36}};
    zuSkinTextButton(button, wide, white);
    // The skin's first picture becomes the normal state's picture after reskinning too.
    EXPECT_EQ(layerPicture(button, ZuGraphicsFrameItem::StateNormal), loadPixmap(focus).image()->address());
    EXPECT_EQ(button->width(), 106);
    EXPECT_EQ(button->backgroundItem()->margins(), (ZuMargins{20, 0, 20, 0}));
    EXPECT_EQ(button->text().toStdString(), L"Cancel");
}
