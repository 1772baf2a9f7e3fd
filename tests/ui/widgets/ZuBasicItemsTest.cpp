/*
 * Checks the basic graphics items by the pixels they paint: the rect item, the picture item, the
 * nine-slice margins picture item and the simple text item. Most tests use the shared fixture,
 * which paints the 100-by-100 view into a fresh layer. Expected ARGB values come from the
 * generator's test pictures, so each check compares exact colours. The nine-slice tests test the
 * nine_slice.png probe, whose corners and centre have the colours named below. The first and the
 * centreSource tests need no fixture and check class registration and the source rectangle of the
 * stretched centre.
 */
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/core/ZuDefaultFont.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsRectItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuWidgetClasses.h"
#include "ui/widgets/ZuWidgetItem.h"

namespace {

using BasicItemsTest = WidgetPaintTest;

// The generator's nine-slice probe: 10 by 10, margins 3.
constexpr uint32_t kTopLeftCorner = 0xFFA00000u;     // (160, 0, 0)
constexpr uint32_t kTopRightCorner = 0xFFB40000u;    // (180, 0, 0)
constexpr uint32_t kBottomLeftCorner = 0xFFC80000u;  // (200, 0, 0)
constexpr uint32_t kBottomRightCorner = 0xFFDC0000u; // (220, 0, 0)
// Every pixel of the nine-slice centre, however it is stretched, is expected to have this colour.
constexpr uint32_t kCentreYellow = 0xFFFFFF00u;

} // namespace

// Each name must resolve to a record with the expected tag. Looking that tag up in the registry
// must return the same record, which must derive from ZuGraphicsItem. An instance created from it
// must report that record.
TEST(BasicItems, ClassRecordsAndFactories) {
    struct Case {
        const char* name;
        int32_t tag;
    };
    const Case cases[] = {
        {"ZuWidgetItem", ZU_TAG('W', 'T', 'I', 'M')},
        {"ZuGraphicsFrameItem", ZU_TAG('D', 'G', 'F', 'M')},
        {"ZuGraphicsMarginsPixmapItem", ZU_TAG('G', 'M', 'P', 'P')},
        {"ZuGraphicsPixmapItem", ZU_TAG('G', 'P', 'P', 'M')},
        {"ZuGraphicsSimpleTextItem", ZU_TAG('G', 'S', 'T', 'M')},
        {"ZuGraphicsRectItem", ZU_TAG('G', 'R', 'T', 'M')},
    };
    // Done at static initialisation wherever the widget item is linked; this
    // test names none of these types, so it asks explicitly.
    ASSERT_TRUE(zuRegisterWidgetClasses());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZuClassRecord* record = recordByName(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->tag(), c.tag);
        EXPECT_EQ(ZuClassRegistry::instance()->recordByTag(c.tag), record);
        EXPECT_TRUE(record->isA(ZuGraphicsItem::staticRecord()));
        ZuRttiObject* made = createInstance(record);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->classRecord(), record);
        // createInstance hands the object to the caller, which deletes it here.
        delete made;
    }
}

// A rect item made from its record alone is opaque white. Painted at 20,20 with size 10, it covers
// x 20 to 29, so x 31 stays transparent.
TEST_F(BasicItemsTest, ARectItemMadeByNameIsOpaqueWhite) {
    auto* rect = zu_cast<ZuGraphicsRectItem>(createInstance(recordByName("ZuGraphicsRectItem")));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->color(), ZuColor::rgba(255, 255, 255, 255));
    scene.addItem(rect);
    rect->setGeometry(20, 20, 10, 10);
    ZuLayer layer(100, 100);
    paintInto(layer);
    EXPECT_EQ(layer.pixel(25, 25), 0xFFFFFFFFu);
    EXPECT_EQ(layer.pixel(31, 25), 0u);
}

TEST_F(BasicItemsTest, APixmapItemTakesThePictureSizeAndKeepsItsPosition) {
    auto* item = new ZuGraphicsPixmapItem(nullptr, &scene);
    item->setPos(7, 9);
    item->setPicture(std::wstring(L"dll:///test/solid.png"));
    // setPicture sizes the item to the 3-by-2 picture but leaves the position set before it
    // unchanged.
    EXPECT_EQ(item->rect(), (ZuRectF{0, 0, 3, 2}));
    EXPECT_EQ(item->pos(), (ZuPointF{7, 9}));
    item->resize(20, 10); // drawn scaled into the item
    ZuLayer layer(100, 100);
    paintInto(layer);
    // The item now covers x 7 to 26 and y 9 to 18, so (17,14) lies inside the scaled picture and
    // (28,17) lies outside it.
    EXPECT_EQ(layer.pixel(17, 14), 0xFF0A141Eu);
    EXPECT_EQ(layer.pixel(28, 17), 0u);
    // An empty pixmap resets the rectangle to empty.
    item->setPicture(ZuPixmap());
    EXPECT_EQ(item->rect(), (ZuRectF{}));
}

// The item is 10 by 10 at position 10, so it covers x and y 10 to 19 and each probe pixel appears
// exactly where it is.
TEST_F(BasicItemsTest, AMarginsPixmapAtItsPictureSizeIsDrawnUnscaledEvenWithMargins) {
    auto* item = new ZuGraphicsMarginsPixmapItem(nullptr, &scene);
    item->setPicture(std::wstring(L"dll:///test/nine_slice.png"));
    item->setMargins(3, 3, 3, 3);
    item->setPos(10, 10);
    ASSERT_EQ(item->rect(), (ZuRectF{0, 0, 10, 10}));
    ZuLayer layer(100, 100);
    paintInto(layer);
    // Exact pixels of the probe, unscaled.
    EXPECT_EQ(layer.pixel(10, 10), kTopLeftCorner);
    EXPECT_EQ(layer.pixel(19, 10), kTopRightCorner);
    EXPECT_EQ(layer.pixel(10, 19), kBottomLeftCorner);
    EXPECT_EQ(layer.pixel(19, 19), kBottomRightCorner);
    EXPECT_EQ(layer.pixel(14, 10), 0xFF005A00u) << "top strip column 4: green 90";
    EXPECT_EQ(layer.pixel(15, 15), kCentreYellow);
    EXPECT_EQ(layer.pixel(20, 15), 0u);
}

// At 30 by 24 from 10,10, the item covers x 10 to 39 and y 10 to 33, with 3-pixel corners at each
// end.
TEST_F(BasicItemsTest, ALargerMarginsPixmapKeepsCornersAndStretchesOnlyTheCentre) {
    auto* item = new ZuGraphicsMarginsPixmapItem(nullptr, &scene);
    item->setPicture(std::wstring(L"dll:///test/nine_slice.png"));
    item->setMargins(3, 3, 3, 3);
    item->setGeometry(10, 10, 30, 24);
    ZuLayer layer(100, 100);
    paintInto(layer);
    EXPECT_EQ(layer.pixel(10, 10), kTopLeftCorner);
    EXPECT_EQ(layer.pixel(39, 10), kTopRightCorner) << "corners at their own size";
    EXPECT_EQ(layer.pixel(10, 33), kBottomLeftCorner);
    EXPECT_EQ(layer.pixel(39, 33), kBottomRightCorner);
    // The probe's top strip is 10 - 3 - 3 = 4 pixels wide, so it repeats every 4 columns and x 13
    // and 17 show the same column.
    EXPECT_EQ(layer.pixel(13, 10), 0xFF001E00u) << "the top strip is tiled: column code 30 at its start";
    EXPECT_EQ(layer.pixel(17, 10), 0xFF001E00u) << "and again after one tile of 4";
    // Every pixel of the stretched centre is the centre's yellow: the border
    // column and row are not smeared into its right and bottom edges.
    for (int y = 13; y <= 30; ++y)
        for (int x = 13; x <= 36; ++x)
            ASSERT_EQ(layer.pixel(x, y), kCentreYellow) << x << "," << y;

    // Turning the centre off leaves the middle transparent but keeps the border.
    item->setDrawCenter(false);
    ZuLayer hollow(100, 100);
    paintInto(hollow);
    EXPECT_EQ(hollow.pixel(25, 20), 0u) << "no centre";
    EXPECT_EQ(hollow.pixel(10, 10), kTopLeftCorner);
}

// Stretching maps some destinations back a hair outside the source, which
// left the centre's first column or row unpainted: a seam in wide buttons.
TEST_F(BasicItemsTest, TheStretchedCentreIsPaintedFromItsFirstColumnAndRowWherever) {
    auto* item = new ZuGraphicsMarginsPixmapItem(nullptr, &scene);
    item->setPicture(std::wstring(L"dll:///test/nine_slice.png"));
    item->setMargins(3, 3, 3, 3);
    // The offsets step from 0 to 45 and the sizes go up to 86, so the largest item ends at 131,
    // inside the 140 layer.
    for (int offset = 0; offset < 48; offset += 3) {
        for (int size : {17, 30, 66, 86}) {
            item->setGeometry(offset, offset, size, size);
            ZuLayer layer(140, 140);
            paintInto(layer);
            // first is the first centre pixel after the 3-pixel margin. last is size - 3 - 1 from
            // the origin, the last centre pixel before the far margin.
            int first = offset + 3, last = offset + size - 4;
            for (int along = first; along <= last; ++along) {
                ASSERT_EQ(layer.pixel(first, along), kCentreYellow) << offset << " " << size << " " << along;
                ASSERT_EQ(layer.pixel(along, first), kCentreYellow) << offset << " " << size << " " << along;
            }
        }
    }
}

// The source rectangle is given by its edges. On the 10-pixel probe with margins 3 the centre runs
// from 3 to 6. When a side is stretched and has a far margin, its far edge moves in by one, from 6
// to 5.
TEST(BasicItems, TheStretchedCentreLeavesTheBorderRowAndColumnOut) {
    struct Case {
        ZuSize picture;
        ZuMargins margins;
        ZuSize target;
        ZuEdgeRect source;
        const char* what;
    };
    const Case cases[] = {
        {{10, 10}, {3, 3, 3, 3}, {30, 24}, {3, 3, 5, 5}, "stretched both ways: right and bottom move in"},
        {{10, 10}, {3, 3, 3, 3}, {10, 10}, {3, 3, 6, 6}, "same size: the whole centre"},
        {{10, 10}, {3, 3, 3, 3}, {10, 24}, {3, 3, 6, 5}, "stretched only vertically"},
        {{10, 10}, {3, 3, 0, 0}, {30, 24}, {3, 3, 9, 9}, "no right or bottom margin: nothing moves"},
        {{7, 7}, {3, 3, 3, 3}, {30, 24}, {3, 3, 3, 3}, "a centre one pixel wide stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 7-pixel picture has a centre only from 3 to 3, which is kept rather than trimmed to
        // nothing.
        EXPECT_EQ(ZuGraphicsMarginsPixmapItem::centerSource(c.picture, c.margins, c.target), c.source);
    }
}

TEST_F(BasicItemsTest, AMarginsPixmapWithoutMarginsIsScaledAndAnEmptyOneDrawsNothing) {
    auto* item = new ZuGraphicsMarginsPixmapItem(nullptr, &scene);
    item->setGeometry(0, 0, 30, 30);
    // With no picture set nothing is painted, even with a geometry.
    EXPECT_EQ(pixelAt(15, 15), 0u) << "no picture";
    item->setPicture(std::wstring(L"dll:///test/solid.png"));
    // setPicture sizes the item to the picture, as the nine-slice test shows, so the 30-by-30
    // geometry must be set again to get a scaled fill.
    item->setGeometry(0, 0, 30, 30);
    EXPECT_EQ(pixelAt(15, 15), 0xFF0A141Eu);
}

// Width follows the text and height follows the font size. After resize, the rect shows whether a
// call measured again.
TEST_F(BasicItemsTest, ATextItemFollowsItsTextAndFontButNotItsColour) {
    std::wstring family = presentFamily();
    ASSERT_FALSE(family.empty());
    auto* text = new ZuGraphicsSimpleTextItem(nullptr, &scene);
    EXPECT_EQ(text->font().family, ZuDefaultFont::defaultFont().family) << "starts with the default font";
    ZuFont font = text->font();
    font.family = family;
    font.size = 16;
    text->setFont(font);
    text->setText(ZuString(L"ab"));
    double shortWidth = text->width();
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(text->height(), 0);
    text->setText(ZuString(L"abcdef"));
    EXPECT_GT(text->width(), shortWidth) << "grows";
    double longWidth = text->width();
    double height = text->height();
    text->setFontSize(32);
    EXPECT_GT(text->height(), height) << "a larger font measures larger";
    text->setFontSize(16);
    EXPECT_DOUBLE_EQ(text->width(), longWidth);
    text->setText(ZuString(L"ab"));
    EXPECT_DOUBLE_EQ(text->width(), shortWidth) << "shrinks";

    text->resize(5, 5);
    text->setColor(ZuColor::rgba(255, 0, 0));
    // Had setColor measured again, the 5-by-5 size set by resize would have been replaced.
    EXPECT_EQ(text->rect(), (ZuRectF{0, 0, 5, 5})) << "the colour does not re-measure";
    EXPECT_EQ(text->color(), ZuColor::rgba(255, 0, 0));
    // Setting the same text measures again and restores the earlier width.
    text->setText(ZuString(L"ab"));
    EXPECT_DOUBLE_EQ(text->width(), shortWidth);
}
