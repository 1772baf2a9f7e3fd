/*
 * Checks that cursor shape codes load and show the matching shared system cursors, that cursors of
 * one shape share a reference-counted entry, and that a stack of saved cursors restores what was
 * shown. The current cursor and the saved stack are process-wide state, which the later tests
 * change.
 */
#include "ui/core/ZuCursor.h"

#include <gtest/gtest.h>

namespace {

// LR_SHARED returns the system's shared handle, the same one on each call, so it can be compared
// with the handle a ZuCursor holds.
HCURSOR systemCursor(const wchar_t* id) {
    return static_cast<HCURSOR>(LoadImageW(nullptr, id, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

struct ShapeCase {
    int shape;
    const wchar_t* cursor; // null: no handle
};

// Codes 10 to 12, 17 and out-of-range codes such as 99 or -3 fall back to the arrow, while 24 and
// 25 load nothing.
const ShapeCase kShapes[] = {
    {0, IDC_ARROW},  {1, IDC_UPARROW},      {2, IDC_CROSS},    {3, IDC_WAIT},     {4, IDC_IBEAM},
    {5, IDC_SIZENS}, {6, IDC_SIZEWE},       {7, IDC_SIZENESW}, {8, IDC_SIZENWSE}, {9, IDC_SIZEALL},
    {10, IDC_ARROW}, {11, IDC_ARROW},       {12, IDC_ARROW},   {13, IDC_HAND},    {14, IDC_NO},
    {15, IDC_HELP},  {16, IDC_APPSTARTING}, {17, IDC_ARROW},   {99, IDC_ARROW},   {-3, IDC_ARROW},
    {24, nullptr},   {25, nullptr},
};

} // namespace

// Runs first: nothing has been shown yet in this process.
TEST(ZuCursor, PushWithoutACurrentCursorSavesNothing) {
    // Pushing with no current cursor saves nothing, and popping the empty stack leaves the current
    // cursor null.
    EXPECT_TRUE(ZuCursor::current().isNull());
    ZuCursor::pushCursor();
    EXPECT_EQ(ZuCursor::savedCount(), 0u);
    ZuCursor::popCursor(); // an empty stack: nothing
    EXPECT_TRUE(ZuCursor::current().isNull());
}

// Shapes with no handle are skipped before setCursorShape is tried; every other shape must be both
// loaded and shown.
TEST(ZuCursor, EveryShapeLoadsItsSystemCursor) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.shape);
        ZuCursor cursor(c.shape);
        EXPECT_EQ(cursor.shape(), c.shape);
        if (!c.cursor) {
            EXPECT_EQ(cursor.handle(), nullptr) << "loads nothing";
            continue;
        }
        ASSERT_NE(cursor.handle(), nullptr);
        EXPECT_EQ(cursor.handle(), systemCursor(c.cursor));
        ZuCursor::setCursorShape(c.shape);
        EXPECT_EQ(GetCursor(), systemCursor(c.cursor)) << "shown";
        EXPECT_EQ(ZuCursor::current().shape(), c.shape);
    }
}

TEST(ZuCursor, ShapeTenShowsTheArrow) {
    ZuCursor::setCursorShape(ZuCursor::PointingHand);
    ASSERT_EQ(GetCursor(), systemCursor(IDC_HAND));
    ZuCursor::setCursorShape(10);
    EXPECT_EQ(GetCursor(), systemCursor(IDC_ARROW));
}

TEST(ZuCursor, EntriesAreSharedPerShape) {
    ZuCursor a(ZuCursor::IBeam);
    // Counts are taken relative to refs because other cursors of this shape may already hold the
    // entry. The copy counts as one more holder, and both extra holders go at the end of the
    // scope.
    int refs = a.entryRefCount();
    {
        ZuCursor b(ZuCursor::IBeam);
        EXPECT_TRUE(a.sharesEntryWith(b));
        EXPECT_EQ(a.entryRefCount(), refs + 1);
        ZuCursor c = b;
        EXPECT_EQ(a.entryRefCount(), refs + 2);
    }
    EXPECT_EQ(a.entryRefCount(), refs);
    EXPECT_FALSE(a.sharesEntryWith(ZuCursor(ZuCursor::Cross)));
}

TEST(ZuCursor, PushAndPopRestoreWhatWasShownBefore) {
    ZuCursor::setCursorShape(ZuCursor::IBeam);
    // Depth is taken before pushing because earlier tests may leave saved entries; each pop shows
    // the shape saved by the matching push.
    size_t depth = ZuCursor::savedCount();
    ZuCursor::pushCursor();
    ZuCursor::setCursorShape(ZuCursor::PointingHand);
    ZuCursor::pushCursor();
    ZuCursor::setCursorShape(ZuCursor::Wait);
    EXPECT_EQ(ZuCursor::savedCount(), depth + 2);
    EXPECT_EQ(GetCursor(), systemCursor(IDC_WAIT));

    ZuCursor::popCursor();
    EXPECT_EQ(ZuCursor::current().shape(), ZuCursor::PointingHand);
    EXPECT_EQ(GetCursor(), systemCursor(IDC_HAND));
    ZuCursor::popCursor();
    EXPECT_EQ(ZuCursor::current().shape(), ZuCursor::IBeam);
    EXPECT_EQ(GetCursor(), systemCursor(IDC_IBEAM));
    EXPECT_EQ(ZuCursor::savedCount(), depth);
}

// Setting the same shape again must show it, even though the current shape has not changed.
TEST(ZuCursor, TheCurrentShapeIsShownAgainWhenSomethingElseChangedTheCursor) {
    ZuCursor::setCursorShape(ZuCursor::Cross);
    SetCursor(systemCursor(IDC_NO)); // another party changed it
    ZuCursor::setCursorShape(ZuCursor::Cross);
    EXPECT_EQ(GetCursor(), systemCursor(IDC_CROSS));
}
