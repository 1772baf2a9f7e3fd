/*
 * Checks the anchoring calls on a 200 x 100 parent holding a sibling and the item. zuAnchor ties
 * one line of the item to a line of its parent or a sibling with a margin, and zuAnchorEdges ties
 * several edges to one target with margins given as left, top, right, bottom. Ties are kept, so
 * the item follows later changes to its target, and a tie to an item that is neither parent nor
 * sibling is refused with a debug warning.
 */
#include "DebugCapture.h"

#include "ui/layout/ZuAnchoring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using A = ZuAnchors;

namespace {

// A parent of 200 x 100, a sibling at (20, 10, 50, 30) and the item at (0, 0, 40, 20).
struct Family {
    Family() {
        parent->setGeometry(0, 0, 200, 100);
        sibling->setGeometry(20, 10, 50, 30);
        item->setGeometry(0, 0, 40, 20);
    }
    std::unique_ptr<ZuGraphicsItem> parent{new ZuGraphicsItem};
    ZuGraphicsItem* sibling = new ZuGraphicsItem(parent.get());
    ZuGraphicsItem* item = new ZuGraphicsItem(parent.get());
};

} // namespace

TEST(ZuAnchoring, EachCallTiesItsLinesWithTheirMargins) {
    struct Case {
        const char* name;
        std::function<void(Family&)> anchor;
        ZuRectF expected;
    };
    // Worked values: right of the parent with margin 5 is 200 - 5 - 40 = 155, and below the
    // sibling is 10 + 30 + 7 = 47. The item's right edge 4 left of the sibling's left is 20 - 4 -
    // 40 = -24, and the vertical centre is 25 - 10 + 3 = 18.
    const Case cases[] = {
        {"left of the parent",
         [](Family& f) { zuAnchor(f.item, A::Left, f.parent.get(), A::Left, 10); },
         {10, 0, 40, 20}},
        {"right of the parent",
         [](Family& f) { zuAnchor(f.item, A::Right, f.parent.get(), A::Right, 5); },
         {155, 0, 40, 20}},
        {"below the sibling",
         [](Family& f) { zuAnchor(f.item, A::Top, f.sibling, A::Bottom, 7); },
         {0, 47, 40, 20}},
        {"left of the sibling, from its right",
         [](Family& f) { zuAnchor(f.item, A::Right, f.sibling, A::Left, 4); },
         {-24, 0, 40, 20}},
        {"vertical centre, moved down",
         [](Family& f) { zuAnchor(f.item, A::VerticalCenter, f.sibling, A::VerticalCenter, 3); },
         {0, 18, 40, 20}},
        {"top-left corner",
         [](Family& f) {
             zuAnchorEdges(f.item, f.parent.get(), A::Left | A::Top, {10, 6, 0, 0});
         },
         {10, 6, 40, 20}},
        {"bottom-right corner",
         [](Family& f) {
             // Right margin 125 gives x = 200 - 125 - 40 = 35, and bottom margin 40 gives y = 100
             // - 40 - 20 = 40.
             zuAnchorEdges(f.item, f.parent.get(), A::Right | A::Bottom, {0, 0, 125, 40});
         },
         {35, 40, 40, 20}},
        {"along the top",
         [](Family& f) {
             // With both sides tied the width changes: 200 - 38 - 30 = 132.
             zuAnchorEdges(f.item, f.parent.get(), A::Left | A::Top | A::Right, {38, 0, 30, 0});
         },
         {38, 0, 132, 20}},
        {"across the sibling, no margins",
         [](Family& f) { zuAnchorEdges(f.item, f.sibling, A::Left | A::Right); },
         {20, 0, 50, 20}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh family, so no tie from an earlier case carries over.
        Family f;
        c.anchor(f);
        EXPECT_EQ(f.item->geometry(), c.expected) << c.name;
    }
}

TEST(ZuAnchoring, TheTiesFollowTheTarget) {
    Family f;
    zuAnchorEdges(f.item, f.parent.get(), A::Left | A::Top | A::Right, {38, 0, 30, 0});
    zuAnchor(f.sibling, A::Top, f.item, A::Bottom, 5);
    // Widening the parent to 300 makes the item 300 - 38 - 30 = 232 wide. A taller item then moves
    // the sibling tied below it to 30 + 5 = 35.
    f.parent->resize(300, 100);
    EXPECT_EQ(f.item->geometry(), (ZuRectF{38, 0, 232, 20}));
    f.item->setHeight(30);
    EXPECT_EQ(f.sibling->pos().y, 35);
}

TEST(ZuAnchoring, RefusedTiesWarnAndChangeNothing) {
    DebugCapture capture;
    Family f;
    ZuGraphicsItem stranger;
    zuAnchor(f.item, A::Left, &stranger, A::Left, 10);
    EXPECT_TRUE(capture.contains(L"Cannot anchor to an item that isn't a parent or sibling."));
    EXPECT_EQ(f.item->geometry(), (ZuRectF{0, 0, 40, 20}));
    // A refused tie leaves no margin stored, and calls with a null item must leave the existing
    // lines untied.
    EXPECT_EQ(A::existing(f.item)->leftMargin(), 0) << "no margin without its tie";
    zuAnchor(nullptr, A::Left, f.parent.get(), A::Left, 10);
    zuAnchorEdges(nullptr, f.parent.get(), A::Left | A::Top);
    EXPECT_EQ(A::existing(f.item)->lineTarget(A::Left), nullptr);
}
