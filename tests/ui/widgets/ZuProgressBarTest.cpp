/*
 * Tests the progress bar: its defaults, how the fill width follows value, size and inner margins,
 * the painted fill, and the accessible value text. The fill is the inner width times the value
 * clamped to the range, truncated to whole pixels. The fixture puts a bar at (10, 10) on a 200 by
 * 100 page and gives it the single-colour test picture, so painted pixels can be compared with
 * kBarArgb.
 */
#include "ui/widgets/ZuProgressBar.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"

namespace {

// The generator's bar picture: 24 by 6, one opaque colour.
constexpr uint32_t kBarArgb = 0xFF0078D7u;

// A progress bar at (10, 10) on a page, painted; its bar picture is the test one.
class ProgressBarTest : public WidgetPaintTest {
protected:
    void SetUp() override {
        WidgetPaintTest::SetUp();
        auto* page = new ZuGraphicsItem(nullptr, &scene);
        page->setGeometry(0, 0, 200, 100);
        bar = new ZuProgressBar(page);
        bar->setPos(10, 10);
        // Set after positioning; the bar item takes its margins and height from this picture.
        bar->setBarPicture(L"dll:///test/progress_bar.png");
    }
    ZuProgressBar* bar = nullptr;
};

} // namespace

TEST_F(ProgressBarTest, Defaults) {
    ZuProgressBar fresh;
    EXPECT_EQ(fresh.classRecord()->tag(), ZU_TAG('P', 'S', 'B', 'R'));
    EXPECT_TRUE(fresh.objectName().equals(L"progressBar"));
    // A new bar is 120 by 22, with range 0 to 1 and value 0.
    EXPECT_EQ(fresh.rect(), (ZuRectF{0, 0, 120, 22}));
    EXPECT_EQ(fresh.minimum(), 0.0);
    EXPECT_EQ(fresh.maximum(), 1.0);
    EXPECT_EQ(fresh.value(), 0.0);
    EXPECT_EQ(fresh.innerMargins(), (ZuMargins{2, 2, 2, 2}));
    EXPECT_EQ(fresh.backgroundItem()->margins(), (ZuMargins{3, 3, 3, 3}));
    ASSERT_NE(fresh.barItem(), nullptr);
    EXPECT_TRUE(fresh.barItem()->objectName().equals(L"rect"));
    EXPECT_EQ(fresh.barItem()->pos(), (ZuPointF{0, 0}));
    EXPECT_EQ(fresh.accessibleRole(), 48);
}

TEST_F(ProgressBarTest, TheBarWidthFollowsValueAndSize) {
    EXPECT_EQ(bar->barItem()->margins(), (ZuMargins{1, 0, 10, 0}));
    EXPECT_EQ(bar->barItem()->height(), 6) << "the picture's height";
    EXPECT_EQ(bar->barItem()->width(), 0) << "value 0 shows no fill, whatever the picture's width";
    bar->setValue(0.5);
    // Setting the same picture again after a value was set checks that the picture change keeps
    // the fill.
    bar->setBarPicture(L"dll:///test/progress_bar.png");
    EXPECT_EQ(bar->barItem()->width(), 58) << "a new picture keeps the fill of the value";
    struct Case {
        double value;
        double width;
        const char* what;
    };
    // Fill = trunc((120 - 2 - 2) * clamp(value)); for 0.333 that is 116 * 0.333 = 38.628, giving
    // 38.
    const Case cases[] = {
        {0.5, 58, "120 wide less margins 2 and 2, half: trunc(116 * 0.5)"},
        {0.25, 29, "a quarter"},
        {0.333, 38, "truncated, not rounded (38.6)"},
        {1.5, 116, "clamped to the maximum"},
        {-1, 0, "clamped to the minimum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->setValue(c.value);
        EXPECT_DOUBLE_EQ(bar->barItem()->width(), c.width);
    }
    bar->setValue(0.5);
    bar->resize(220, 22);
    // The new inner width is 220 - 4 = 216, and half of it is 108.
    EXPECT_DOUBLE_EQ(bar->barItem()->width(), 108) << "a resize recomputes the bar";
    bar->setInnerMargins(10, 2, 10, 2);
    // Inner margins of 10 each side leave 220 - 20 = 200, and half of it is 100.
    EXPECT_DOUBLE_EQ(bar->barItem()->width(), 100);
}

TEST_F(ProgressBarTest, FillPixelsAtNoneHalfAndAll) {
    struct Case {
        double value;
        int lastBarColumn; // -1: none
    };
    const Case cases[] = {{0, -1}, {0.5, 57}, {1, 115}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar->setValue(c.value);
        ZuLayer layer(200, 100);
        paintInto(layer);
        // Three rows below the bar's top, inside the 6-row-high picture.
        const int row = 10 + 3;
        if (c.lastBarColumn >= 0) {
            EXPECT_EQ(layer.pixel(10, row), kBarArgb);
            EXPECT_EQ(layer.pixel(10 + c.lastBarColumn / 2, row), kBarArgb);
            EXPECT_EQ(layer.pixel(10 + c.lastBarColumn, row), kBarArgb);
        }
        // For value 0, lastBarColumn is -1, so this checks that column 10 itself is not fill.
        EXPECT_NE(layer.pixel(10 + c.lastBarColumn + 1, row), kBarArgb) << "the frame shows after the bar";
        // The pixel just after the fill is frame, not transparent.
        EXPECT_NE(layer.pixel(10 + c.lastBarColumn + 1, row), 0u);
    }
}

TEST_F(ProgressBarTest, AFillNarrowerThanItsCapsPaintsOnlyItsOwnColumns) {
    // The bar picture's caps are 1 and 10 wide: fills of 1 to 14 columns (the
    // first 12 % of the bar) cover the cases where they do not fit.
    for (int width = 1; width <= 14; ++width) {
        SCOPED_TRACE(width);
        // 116 * value = width + 0.5, which truncates to width: width 3 gives 3.5, so a fill of 3.
        bar->setValue((width + 0.5) / 116);
        ASSERT_EQ(bar->barItem()->width(), width);
        ZuLayer layer(200, 100);
        paintInto(layer);
        // Nothing may be painted in the 10 columns left of the bar, in any of the first 30 rows.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(layer.pixel(x, y), 0u) << "painted left of the bar at " << x << ", " << y;
        // Rows 10 to 15 are the bar picture's 6 rows at the bar's position.
        for (int y = 10; y < 16; ++y) {
            for (int x = 10; x < 10 + width; ++x)
                ASSERT_EQ(layer.pixel(x, y), kBarArgb) << "the fill at " << x << ", " << y;
            for (int x = 10 + width; x < 10 + 116; ++x)
                ASSERT_NE(layer.pixel(x, y), kBarArgb) << "fill right of its end at " << x << ", " << y;
        }
    }
}

TEST(ProgressBar, AccessibleValueHasTwoDecimalsAndNoPoint) {
    struct Case {
        double value;
        const wchar_t* text;
    };
    // The value is rounded to two decimals and written as a whole number: 0.123 gives 0.12, so 12,
    // and 0.996 gives 1.00, so 100.
    const Case cases[] = {{0.5, L"50"}, {0, L"0"},      {1, L"100"},
                          {0.07, L"7"}, {0.123, L"12"}, {0.996, L"100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(ZuProgressBar::valueText(c.value).equals(c.text));
    }
    ZuProgressBar bar;
    bar.setValue(0.42);
    // The accessible value uses the same text for the bar's current value.
    EXPECT_TRUE(bar.accessibleClassValue().equals(L"42"));
}
