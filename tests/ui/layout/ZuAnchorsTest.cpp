/*
 * Checks ZuAnchors, which ties an item's edges, centres and baseline to lines of its parent or a
 * sibling and keeps its geometry in step. It also checks the one-call helpers zuAnchor and
 * zuAnchorEdges. Most cases build a fresh Family, tie the item and compare the resulting geometry
 * with numbers worked out from the fixed sizes. Other tests move or resize targets afterwards, or
 * count geometry notifications. Still others capture debug output to see that a refused tie warns,
 * leaves the geometry and usedLines unchanged and keeps no link to its target.
 */
#include "DebugCapture.h"

#include "ui/layout/ZuAnchoring.h"
#include "ui/layout/ZuAnchors.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using A = ZuAnchors;

namespace {

// Counts the geometry notifications of one item.
class GeometryCounter : public ZuItemChangeListener {
public:
    // Passes GeometryChanged to the base listener; itemNotify ignores all its arguments and only
    // counts calls.
    GeometryCounter() : ZuItemChangeListener(ZuGraphicsItem::GeometryChanged) {}
    void itemNotify(uint32_t, ZuGraphicsItem*, const ZuVariant&, const ZuVariant&) override { ++count; }
    int count = 0;
};

// A parent of 200 x 100, a sibling at (20, 10, 50, 30) and the item at (0, 0, 40, 20).
struct Family {
    Family() {
        parent->setObjectName(L"page");
        parent->setGeometry(0, 0, 200, 100);
        sibling->setGeometry(20, 10, 50, 30);
        item->setGeometry(0, 0, 40, 20);
        item->setObjectName(L"item");
    }
    // Declared before sibling and item so it is constructed first, since members are initialised
    // in declaration order and both of them take parent.get(); the fixture itself deletes only the
    // parent.
    std::unique_ptr<ZuGraphicsItem> parent{new ZuGraphicsItem};
    ZuGraphicsItem* sibling = new ZuGraphicsItem(parent.get());
    ZuGraphicsItem* item = new ZuGraphicsItem(parent.get());
    // A::of is the form used to tie the item; the last tests use A::existing, which returns null
    // once clearAnchors has run.
    A* anchors() { return A::of(item); }
};

// One row of a table: how the item is anchored and where that puts it.
struct AnchorCase {
    const char* name;
    std::function<void(Family&)> anchor;
    ZuRectF expected;
};

// Each row in a family of its own.
template <size_t N> void expectGeometries(const AnchorCase (&cases)[N]) {
    for (const AnchorCase& c : cases) {
        // A new Family per row, so ties set by one row never carry into the next; c.name labels
        // the failing row.
        Family f;
        c.anchor(f);
        EXPECT_EQ(f.item->geometry(), c.expected) << c.name;
    }
}

} // namespace

TEST(ZuAnchors, EdgesCentresMarginsFill) {
    // In the one-line lambdas the comma operator runs the margin setter before the tie. Right with
    // margin 5 gives x = 200 − 5 − 40 = 155, and top to the sibling's bottom with margin 2 gives
    // 10 + 30 + 2 = 42. Centring in the sibling puts the item's centre on (45, 25), so the item
    // lands at (25, 15). The baseline row lands at 10 + 3 = 13, the item's baseline sitting at its
    // top here.
    const AnchorCase cases[] = {
        {"left + margin",
         [](Family& f) { f.anchors()->setLeftMargin(10), f.anchors()->setLeft(f.parent.get()); },
         {10, 0, 40, 20}},
        {"right + margin",
         [](Family& f) { f.anchors()->setRightMargin(5), f.anchors()->setRight(f.parent.get()); },
         {155, 0, 40, 20}},
        {"hcenter + offset",
         [](Family& f) {
             // (200 − 40) / 2 = 80, plus the offset 3, gives x = 83.
             f.anchors()->setHorizontalCenterOffset(3), f.anchors()->setHorizontalCenter(f.parent.get());
         },
         {83, 0, 40, 20}},
        {"top + margin",
         [](Family& f) { f.anchors()->setTopMargin(7), f.anchors()->setTop(f.parent.get()); },
         {0, 7, 40, 20}},
        {"bottom", [](Family& f) { f.anchors()->setBottom(f.parent.get()); }, {0, 80, 40, 20}},
        {"vcenter", [](Family& f) { f.anchors()->setVerticalCenter(f.parent.get()); }, {0, 40, 40, 20}},
        {"left and right stretch",
         [](Family& f) {
             // Both margins shrink the stretch: x = 10, width = 200 − 10 − 10 = 180.
             f.anchors()->setLeftMargin(10);
             f.anchors()->setRightMargin(10);
             f.anchors()->setLeft(f.parent.get());
             f.anchors()->setRight(f.parent.get());
         },
         {10, 0, 180, 20}},
        {"top and bottom stretch",
         [](Family& f) {
             // Only the bottom margin is set: y stays 0 and height = 100 − 30 = 70.
             f.anchors()->setTop(f.parent.get());
             f.anchors()->setBottomMargin(30);
             f.anchors()->setBottom(f.parent.get());
         },
         {0, 0, 40, 70}},
        {"left and hcenter",
         [](Family& f) {
             // A left edge at 10 and a centre at 100 fix the width: 2 × (100 − 10) = 180.
             f.anchors()->setLeftMargin(10);
             f.anchors()->setLeft(f.parent.get());
             f.anchors()->setHorizontalCenter(f.parent.get());
         },
         {10, 0, 180, 20}},
        {"right and hcenter",
         [](Family& f) {
             // A right edge at 200 and a centre at 100 give width 2 × (200 − 100) = 200 and x = 0.
             f.anchors()->setRight(f.parent.get());
             f.anchors()->setHorizontalCenter(f.parent.get());
         },
         {0, 0, 200, 20}},
        {"left to a sibling's right",
         [](Family& f) { f.anchors()->setLeft(f.sibling, A::Right); },
         {70, 0, 40, 20}},
        {"top to a sibling's bottom",
         [](Family& f) { f.anchors()->setTopMargin(2), f.anchors()->setTop(f.sibling, A::Bottom); },
         {0, 42, 40, 20}},
        {"baseline to a sibling's top",
         [](Family& f) { f.anchors()->setBaselineOffset(3), f.anchors()->setBaseline(f.sibling, A::Top); },
         {0, 13, 40, 20}},
        {"fill the parent",
         [](Family& f) { f.anchors()->setMargins(4), f.anchors()->setFill(f.parent.get()); },
         {4, 4, 192, 92}},
        {"fill a sibling", [](Family& f) { f.anchors()->setFill(f.sibling); }, {20, 10, 50, 30}},
        {"centre in the parent",
         [](Family& f) { f.anchors()->setCenterIn(f.parent.get()); },
         {80, 40, 40, 20}},
        {"centre in a sibling", [](Family& f) { f.anchors()->setCenterIn(f.sibling); }, {25, 15, 40, 20}},
    };
    expectGeometries(cases);
}

TEST(ZuAnchors, OddSizesCentreOnTheLargerHalf) {
    Family f;
    f.parent->resize(10, 10);
    f.item->resize(5, 4);
    // Parent 10 × 10, item 5 × 4: x = half(10) − half(5) = 5 − 3 = 2, and y = 5 − 2 = 3.
    f.anchors()->setCenterIn(f.parent.get());
    EXPECT_EQ(f.item->pos().x, 2.0) << "half of 5 is 3";
    EXPECT_EQ(f.item->pos().y, 3.0);
    // For fractions the expectations fit halving the whole part, rounding up, and adding half the
    // fraction: 7 → 4 plus 0.25, and 8 → 4 plus 0.25.
    EXPECT_EQ(A::half(7.5), 4.25);
    EXPECT_EQ(A::half(8.5), 4.25);
}

TEST(ZuAnchors, FollowsASiblingThatMovesLaterAndItsOwnSize) {
    Family f;
    f.anchors()->setLeft(f.sibling, A::Right);
    f.anchors()->setTop(f.sibling, A::Bottom);
    // The ties are set first and the sibling changed afterwards: x follows its right edge, 100 +
    // 50 = 150, then 100 + 60 = 160.
    f.sibling->setX(100);
    EXPECT_EQ(f.item->pos().x, 150.0);
    f.sibling->setWidth(60);
    EXPECT_EQ(f.item->pos().x, 160.0);
    // One setGeometry moves both ties: right edge 0 + 10 = 10, bottom 50 + 10 = 60, and the size
    // stays 40 × 20.
    f.sibling->setGeometry(0, 50, 10, 10);
    EXPECT_EQ(f.item->geometry(), (ZuRectF{10, 60, 40, 20}));

    Family centred;
    centred.anchors()->setHorizontalCenter(centred.parent.get());
    // Growing the item itself re-centres it: (200 − 60) / 2 = 70.
    centred.item->setWidth(60);
    EXPECT_EQ(centred.item->pos().x, 70.0) << "a centred item that grows stays centred";
}

TEST(ZuAnchors, AParentResizeLaysOutEveryAnchoredChildOnce) {
    Family f;
    auto* stretched = new ZuGraphicsItem(f.parent.get());
    auto* filled = new ZuGraphicsItem(f.parent.get());
    auto* centred = new ZuGraphicsItem(f.parent.get());
    // Sized before the tie, so centring works with 20 × 10.
    centred->resize(20, 10);
    A::of(stretched)->setMargins(10);
    A::of(stretched)->setLeft(f.parent.get());
    A::of(stretched)->setRight(f.parent.get());
    A::of(stretched)->setTop(f.parent.get());
    A::of(stretched)->setBottom(f.parent.get());
    A::of(filled)->setFill(f.parent.get());
    A::of(centred)->setCenterIn(f.parent.get());
    // Listeners are attached only after every tie is made, so the first layout is not counted.
    GeometryCounter counters[3];
    ZuGraphicsItem* children[3] = {stretched, filled, centred};
    for (int i = 0; i < 3; ++i)
        children[i]->addChangeListener(&counters[i]);

    // At 300 × 150, stretched keeps margins 10 on each side: 300 − 20 = 280 by 150 − 20 = 130.
    // Centred lands at (300 − 20) / 2 = 140 and (150 − 10) / 2 = 70.
    f.parent->resize(300, 150);
    EXPECT_EQ(stretched->geometry(), (ZuRectF{10, 10, 280, 130}));
    EXPECT_EQ(filled->geometry(), (ZuRectF{0, 0, 300, 150}));
    EXPECT_EQ(centred->geometry(), (ZuRectF{140, 70, 20, 10}));
    // A count of 1 means the resize lays each child out in a single geometry change, not one per
    // tied line.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counters[i].count, 1) << "child " << i;

    f.parent->setPos(ZuPointF{40, 40});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counters[i].count, 1) << "moving the parent moves nothing inside it";
    // Detached before returning: counters is destroyed before f, whose items would otherwise still
    // hold pointers to dead listeners.
    for (int i = 0; i < 3; ++i)
        children[i]->removeChangeListener(&counters[i]);
}

TEST(ZuAnchors, IllegalAnchorsAreRefusedAndChangeNothing) {
    using Step = std::function<void(Family&, ZuGraphicsItem * cousin)>;
    // setup makes legal ties first so the rules on combined anchors can be reached; refused is the
    // call that must fail; message is the text the capture must contain.
    struct Case {
        const char* name;
        Step setup;
        Step refused;
        const wchar_t* message;
    };
    // Step for cases that need no ties before the refused call.
    const Step none = [](Family&, ZuGraphicsItem*) {};
    const Case cases[] = {
        {"null target", none, [](Family& f, ZuGraphicsItem*) { f.anchors()->setLeft(nullptr); },
         L"Cannot anchor to a null item."},
        {"cousin", none, [](Family& f, ZuGraphicsItem* cousin) { f.anchors()->setLeft(cousin, A::Right); },
         L"Cannot anchor to an item that isn't a parent or sibling."},
        {"fill a cousin", none, [](Family& f, ZuGraphicsItem* cousin) { f.anchors()->setFill(cousin); },
         L"Cannot anchor to an item that isn't a parent or sibling."},
        {"centre in a cousin", none,
         [](Family& f, ZuGraphicsItem* cousin) { f.anchors()->setCenterIn(cousin); },
         L"Cannot anchor to an item that isn't a parent or sibling."},
        {"self", none, [](Family& f, ZuGraphicsItem*) { f.anchors()->setLeft(f.item, A::Right); },
         L"Cannot anchor item to self."},
        {"horizontal to vertical", none,
         [](Family& f, ZuGraphicsItem*) { f.anchors()->setLeft(f.sibling, A::Bottom); },
         L"Cannot anchor a horizontal edge to a vertical edge."},
        {"vertical to horizontal", none,
         [](Family& f, ZuGraphicsItem*) { f.anchors()->setTop(f.sibling, A::Right); },
         L"Cannot anchor a vertical edge to a horizontal edge."},
        {"left, right and hcenter",
         [](Family& f, ZuGraphicsItem*) {
             f.anchors()->setLeft(f.sibling, A::Left);
             f.anchors()->setRight(f.sibling, A::Right);
         },
         [](Family& f, ZuGraphicsItem*) { f.anchors()->setHorizontalCenter(f.parent.get()); },
         L"Cannot specify left, right, and hcenter anchors."},
        {"top, bottom and vcenter",
         [](Family& f, ZuGraphicsItem*) {
             f.anchors()->setTop(f.sibling, A::Top);
             f.anchors()->setBottom(f.sibling, A::Bottom);
         },
         [](Family& f, ZuGraphicsItem*) { f.anchors()->setVerticalCenter(f.parent.get()); },
         L"Cannot specify top, bottom, and vcenter anchors."},
        {"baseline with top", [](Family& f, ZuGraphicsItem*) { f.anchors()->setTop(f.sibling, A::Top); },
         [](Family& f, ZuGraphicsItem*) { f.anchors()->setBaseline(f.parent.get(), A::Bottom); },
         L"Baseline anchor cannot be used in conjunction with top, bottom, or vcenter anchors."},
    };
    for (const Case& c : cases) {
        Family f;
        // uncle is a child of the parent and cousin a child of uncle, so cousin is neither the
        // item's parent nor its sibling.
        auto* uncle = new ZuGraphicsItem(f.parent.get());
        auto* cousin = new ZuGraphicsItem(uncle);
        cousin->setGeometry(60, 60, 10, 10);
        c.setup(f, cousin);
        // Snapshots follow setup, so only the refused call is judged; in the left, right and
        // hcenter case, setup has already put the item at x 20, width 50 across the sibling.
        ZuRectF before = f.item->geometry();
        int usedBefore = f.anchors()->usedLines();
        DebugCapture debug;
        c.refused(f, cousin);
        EXPECT_TRUE(debug.contains(c.message)) << c.name;
        // The prefix is built from the object names page and item set in Family.
        EXPECT_TRUE(debug.contains(L"page.item: ")) << c.name << ": the item's path comes first";
        EXPECT_EQ(f.item->geometry(), before) << c.name;
        EXPECT_EQ(f.anchors()->usedLines(), usedBefore) << c.name;
        // A resize of the parent shows the refused call left no tie to it: the item keeps its
        // snapshot.
        f.parent->resize(300, 300);
        EXPECT_EQ(f.item->geometry(), before) << c.name << ": nothing ties it to the parent";
    }
}

TEST(ZuAnchors, LoopsAreRefusedUpFront) {
    Family f;
    auto* other = new ZuGraphicsItem(f.parent.get());
    other->setGeometry(100, 0, 30, 30);
    // other's left now follows the item's right edge at 0 + 40 = 40.
    A::of(other)->setLeft(f.item, A::Right);
    EXPECT_EQ(other->pos().x, 40.0);
    DebugCapture debug;
    // Tying the item back to other would close the horizontal loop item → other → item, so the tie
    // is refused and no line is used.
    f.anchors()->setLeft(other, A::Right);
    EXPECT_TRUE(debug.contains(L"Possible anchor loop detected on horizontal anchor."));
    EXPECT_EQ(f.item->geometry(), (ZuRectF{0, 0, 40, 20}));
    EXPECT_EQ(f.anchors()->usedLines(), 0);

    // Through a third item, and by fill.
    auto* third = new ZuGraphicsItem(f.parent.get());
    A::of(third)->setTop(other, A::Bottom);
    A::of(other)->setTop(f.item, A::Bottom);
    debug.clear();
    // Would close item → third → other → item through top ties, a vertical loop.
    f.anchors()->setTop(third, A::Bottom);
    EXPECT_TRUE(debug.contains(L"Possible anchor loop detected on vertical anchor."));
    debug.clear();
    // Fill ties lines to other, whose left and top already follow the item.
    f.anchors()->setFill(other);
    EXPECT_TRUE(debug.contains(L"Possible anchor loop detected on fill."));
    EXPECT_EQ(f.anchors()->fill(), nullptr);
    EXPECT_EQ(f.item->geometry(), (ZuRectF{0, 0, 40, 20}));

    // Ties along different directions are no loop.
    auto* side = new ZuGraphicsItem(f.parent.get());
    side->setGeometry(0, 50, 10, 10);
    A::of(side)->setLeft(f.item, A::Right);
    debug.clear();
    // side's left follows the item horizontally while the item's top follows side vertically: y =
    // 50 + 10 = 60.
    f.anchors()->setTop(side, A::Bottom);
    EXPECT_TRUE(debug.text().empty()) << "the horizontal tie does not stop a vertical one the other way";
    EXPECT_EQ(f.item->pos().y, 60.0);
}

TEST(ZuAnchors, FillWinsOverEdgesUntilCleared) {
    Family f;
    f.anchors()->setLeftMargin(15);
    f.anchors()->setFill(f.sibling);
    // Fill of the sibling with left margin 15 gives x = 20 + 15 = 35 and width 50 − 15 = 35; the
    // later left tie to the parent changes nothing while fill is set.
    f.anchors()->setLeft(f.parent.get());
    EXPECT_EQ(f.item->geometry(), (ZuRectF{35, 10, 35, 30})) << "fill of the sibling, with the left margin";
    // With fill cleared, the left tie to the parent places the item: x = 0 + 15.
    f.anchors()->setFill(nullptr);
    EXPECT_EQ(f.item->pos().x, 15.0) << "the left anchor takes over";
}

TEST(ZuAnchors, CommonMarginsKeepTheOnesSetApart) {
    Family f;
    f.anchors()->setLeftMargin(7);
    // setMargins keeps the left margin set on its own at 7 and sets the other three.
    f.anchors()->setMargins(4);
    EXPECT_EQ(f.anchors()->leftMargin(), 7.0);
    EXPECT_EQ(f.anchors()->rightMargin(), 4.0);
    EXPECT_EQ(f.anchors()->topMargin(), 4.0);
    EXPECT_EQ(f.anchors()->bottomMargin(), 4.0);
    f.anchors()->setBottomMargin(9);
    // The bottom margin set after the first setMargins is kept as well, while right follows the
    // new common value.
    f.anchors()->setMargins(6);
    EXPECT_EQ(f.anchors()->rightMargin(), 6.0);
    EXPECT_EQ(f.anchors()->bottomMargin(), 9.0);
    EXPECT_EQ(f.anchors()->leftMargin(), 7.0);
}

TEST(ZuAnchors, ADestroyedTargetLetsGo) {
    Family f;
    f.anchors()->setLeft(f.sibling, A::Right);
    f.anchors()->setFill(nullptr);
    // Deleting the target drops the tie: no used lines and no target, and x stays at 20 + 50 = 70
    // through the parent resize.
    delete f.sibling;
    EXPECT_EQ(f.anchors()->usedLines(), 0);
    EXPECT_EQ(f.anchors()->lineTarget(A::Left), nullptr);
    f.parent->resize(50, 50);
    EXPECT_EQ(f.item->pos().x, 70.0) << "stays where it was";

    // Clearing the anchors unhooks them from their targets.
    f.anchors()->setRight(f.parent.get());
    EXPECT_EQ(f.item->pos().x, 10.0);
    // After clearAnchors, the resize to 100 leaves x at 10 and A::existing finds no anchors.
    f.item->clearAnchors();
    f.parent->resize(100, 50);
    EXPECT_EQ(f.item->pos().x, 10.0);
    EXPECT_EQ(A::existing(f.item), nullptr);
}

// The one-call forms of ZuAnchoring.h.
TEST(ZuAnchoring, EachCallTiesItsLinesWithTheirMargins) {
    // A right tie to the sibling's left moves away by its margin: 20 − 4 − 40 = −24. Centre to
    // centre with 3 gives 25 − 10 + 3 = 18. The four margins run left, top, right, bottom, so {0,
    // 0, 125, 40} gives x = 200 − 125 − 40 = 35 and y = 100 − 40 − 20 = 40.
    const AnchorCase cases[] = {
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
             zuAnchorEdges(f.item, f.parent.get(), A::Right | A::Bottom, {0, 0, 125, 40});
         },
         {35, 40, 40, 20}},
        {"along the top",
         [](Family& f) {
             // Left and right are both tied: width = 200 − 38 − 30 = 132.
             zuAnchorEdges(f.item, f.parent.get(), A::Left | A::Top | A::Right, {38, 0, 30, 0});
         },
         {38, 0, 132, 20}},
        {"across the sibling, no margins",
         [](Family& f) { zuAnchorEdges(f.item, f.sibling, A::Left | A::Right); },
         {20, 0, 50, 20}},
    };
    expectGeometries(cases);
}

TEST(ZuAnchoring, TheTiesFollowTheTarget) {
    Family f;
    zuAnchorEdges(f.item, f.parent.get(), A::Left | A::Top | A::Right, {38, 0, 30, 0});
    zuAnchor(f.sibling, A::Top, f.item, A::Bottom, 5);
    // At width 300, the item's width becomes 300 − 38 − 30 = 232.
    f.parent->resize(300, 100);
    EXPECT_EQ(f.item->geometry(), (ZuRectF{38, 0, 232, 20}));
    // The sibling follows the item's bottom: 30 + 5 = 35.
    f.item->setHeight(30);
    EXPECT_EQ(f.sibling->pos().y, 35);
}

TEST(ZuAnchoring, RefusedTiesWarnAndChangeNothing) {
    DebugCapture capture;
    Family f;
    ZuGraphicsItem stranger;
    // stranger has no parent, so it is neither parent nor sibling of the item.
    zuAnchor(f.item, A::Left, &stranger, A::Left, 10);
    EXPECT_TRUE(capture.contains(L"Cannot anchor to an item that isn't a parent or sibling."));
    EXPECT_EQ(f.item->geometry(), (ZuRectF{0, 0, 40, 20}));
    // A::existing is not null here, so the refused call did create the anchors, yet its left
    // margin stays 0.
    EXPECT_EQ(A::existing(f.item)->leftMargin(), 0) << "no margin without its tie";
    // Both helpers ignore a null item; the item's left line still has no target.
    zuAnchor(nullptr, A::Left, f.parent.get(), A::Left, 10);
    zuAnchorEdges(nullptr, f.parent.get(), A::Left | A::Top);
    EXPECT_EQ(A::existing(f.item)->lineTarget(A::Left), nullptr);
}
