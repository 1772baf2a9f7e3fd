/*
 * Exercises the text document, its cursor, the layout engine and the edit item against real font
 * metrics instead of fixed numbers. The fixture holds an application, a document whose default
 * format gets a 14-point font, and an engine. Its helpers measure strings with a document format,
 * run layoutRuns into a piece vector and read a caret's top point. The document tests cover the
 * maximum length, validaters in the Before and After phases, surrogate pairs, format runs and
 * cursor moves. The layout tests compare pieces, carets, hit tests and selection rectangles with
 * measured prefix widths. The last test paints an edit item into a layer.
 */
#include "tests/support/PresentFont.h"
#include "ui/core/ZuApplication.h"
#include "ui/paint/ZuPainter.h"
#include "ui/text/ZuCharFormat.h"
#include "ui/text/ZuDocumentValidater.h"
#include "ui/text/ZuGraphicsEditText.h"
#include "ui/text/ZuTextCursor.h"
#include "ui/text/ZuTextDocument.h"
#include "ui/text/ZuTextLayoutEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Converted to std::wstring so that EXPECT_EQ can compare the text with a wide literal and print
// it when the check fails.
std::wstring textOf(const ZuTextDocument& document) {
    return document.text().toStdString();
}

// Records every call and answers from a script.
class RecordingValidater : public ZuDocumentValidater {
public:
    // The phase goes straight to setPhases, so one class serves the Before and After tests. Only a
    // character equal to refuse is turned down, and with the default of 0 every ordinary character
    // passes.
    RecordingValidater(int phase, std::vector<std::wstring>* log, wchar_t refuse = 0)
        : m_log(log), m_refuse(refuse) {
        // Subscribes to both operations, so one validater records the inserts as well as the
        // removals made by clear and removeChar.
        setOperations(Insertion | Removal);
        setPhases(phase);
        setEnabled(true);
    }
    // Logs '+', the character and the position, so inserting 'x' at 1 gives "+x1". Returning false
    // refuses the character.
    bool onInsert(wchar_t c, int position) override {
        m_log->push_back(L"+" + std::wstring(1, c) + std::to_wstring(position));
        return c != m_refuse;
    }
    // Same format with '-', so removing 'c' at 2 gives "-c2".
    bool onRemove(wchar_t c, int position) override {
        m_log->push_back(L"-" + std::wstring(1, c) + std::to_wstring(position));
        return c != m_refuse;
    }

private:
    // Points at a vector owned by the test body. The validater only appends to it.
    std::vector<std::wstring>* m_log;
    wchar_t m_refuse;
};

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every expected width below is measured with a real font, so without a family the layout
        // numbers would mean nothing. Stopping here keeps the other tests from running.
        ASSERT_FALSE(presentFamily().empty()) << "no font family to measure with";
        document.charFormat()->setFont(presentFont(14));
    }
    // Measures with the chosen document format, so the expected values come from the same metrics
    // that the engine uses.
    double widthOf(const wchar_t* text, int format = 0) const {
        return document.charFormat(format)->measure(ZuString(text)).width;
    }
    double heightOf(const wchar_t* text) const {
        return document.charFormat()->measure(ZuString(text)).height;
    }
    // Lays the whole document out in r and returns the pieces, so that each test starts from a
    // fresh vector.
    std::vector<ZuTextPiece> layout(const ZuRectF& r) {
        std::vector<ZuTextPiece> pieces;
        engine.layoutRuns(&document, r, &pieces);
        return pieces;
    }
    // Fails the test when caretLine reports no caret. Only the top point is returned, because its
    // x is the caret position the tests compare.
    ZuPointF caretTop(int position, const ZuRectF& r) {
        ZuPointF top, bottom;
        EXPECT_TRUE(engine.caretLine(&document, r, position, &top, &bottom));
        return top;
    }

    ZuApplication app;
    ZuTextDocument document;
    ZuTextLayoutEngine engine;
    // A 300-wide rectangle at the origin that most layout, caret and hit tests use. The hit tests
    // take x 299 as right of all text.
    const ZuRectF box{0, 0, 300, 20};
};

} // namespace

// ---- document ----

TEST_F(TextLayoutTest, AFullDocumentTakesOneMoreCharacterThenRefuses) {
    // Inserting is allowed while the length is at most 3. The fourth character goes in at length
    // 3, and the fifth sees length 4 and stops, so 4 is returned.
    document.setMaximumLength(3);
    EXPECT_EQ(document.insertText(ZuString(L"abcdef")), 4) << "the length is checked before inserting";
    EXPECT_EQ(textOf(document), L"abcd");
    // At length 4 every further insert is refused, wherever it is placed.
    EXPECT_FALSE(document.insertChar(L'x', 0));
    EXPECT_EQ(textOf(document), L"abcd");
    // Pins the default limit, so a change to the constant is noticed here.
    EXPECT_EQ(ZuTextDocument::kDefaultMaximumLength, 65536);
}

// A Before refusal leaves the text, the cursor and the anchor untouched. An After refusal only
// makes the call return false.
TEST_F(TextLayoutTest, BeforeRefusalChangesNothingAfterRefusalIsOnlyReported) {
    std::vector<std::wstring> log;
    document.insertText(ZuString(L"ab"));
    document.cursor()->setPosition(1);
    document.anchor()->setPosition(2);
    // Refuses 'x' before the change. The positions set just above show whether a refused insert
    // moves the cursor or the anchor.
    document.addValidater(new RecordingValidater(ZuDocumentValidater::Before, &log, L'x'));
    EXPECT_FALSE(document.insertChar(L'x', 1));
    EXPECT_EQ(textOf(document), L"ab");
    EXPECT_EQ(document.cursor()->position(), 1);
    EXPECT_EQ(document.anchor()->position(), 2);

    // The Before validater stays attached and accepts 'y', so from now on both validaters see each
    // insert.
    document.addValidater(new RecordingValidater(ZuDocumentValidater::After, &log, L'y'));
    EXPECT_FALSE(document.insertChar(L'y', 0)) << "the after validater objects";
    EXPECT_EQ(textOf(document), L"yab") << "but the character stays";
    // One "+x1" from the refused first insert, then one "+y0" from each of the two validaters.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"+x1", L"+y0", L"+y0"}));
}

// clear removes the characters one at a time from the end, and each removal goes through the
// validaters.
TEST_F(TextLayoutTest, ClearReportsEveryCharacterLastFirst) {
    std::vector<std::wstring> log;
    document.insertText(ZuString(L"abc"));
    // The cursor is moved away from 0 first, so the last check shows that clear resets it.
    document.cursor()->moveToEnd();
    document.addValidater(new RecordingValidater(ZuDocumentValidater::Before, &log));
    document.clear();
    // Positions fall 2, 1, 0, because each removal is reported at the index the character had when
    // it was removed.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"-c2", L"-b1", L"-a0"}));
    EXPECT_EQ(document.length(), 0);
    EXPECT_EQ(document.cursor()->position(), 0);
}

TEST_F(TextLayoutTest, InsertTextKeepsTheLongestPrefixAndWholeSurrogatePairs) {
    std::vector<std::wstring> log;
    document.addValidater(new RecordingValidater(ZuDocumentValidater::Before, &log, L'!'));
    // Inserting stops at the refused '!', so the acceptable "cd" after it is dropped too and the
    // count is 2.
    EXPECT_EQ(document.insertText(ZuString(L"ab!cd")), 2);
    EXPECT_EQ(textOf(document), L"ab") << "nothing after the refused character";

    document.clear();
    // U+1F600 as a pair; a lone low half and a lone high half are dropped.
    EXPECT_EQ(document.insertText(ZuString(L"x\xD83D\xDE00\xDE00y\xD83Dz")), 5);
    EXPECT_EQ(textOf(document), L"x\xD83D\xDE00yz");
    // Position 2 lies between the high half at index 1 and the low half at index 2. Position 1
    // lies before the whole pair.
    EXPECT_TRUE(document.splitsPair(2));
    EXPECT_FALSE(document.splitsPair(1));

    document.clear();
    // With a limit of 1 and 'a' stored, the high half still fits at length 1. The low half then
    // sees length 2 and is refused, so the high half is taken back and 0 is returned.
    document.setMaximumLength(1);
    document.insertChar(L'a');
    EXPECT_EQ(document.insertText(ZuString(L"\xD83D\xDE00")), 0)
        << "the high half fits, the low half not: neither stays";
    EXPECT_EQ(textOf(document), L"a");
}

// Runs are format spans that move with edits. Run 1 begins where setRunFormat split the text.
TEST_F(TextLayoutTest, RunsFollowInsertionsAndRemovals) {
    document.insertText(ZuString(L"abcdef"));
    // addCharFormat returns the new format's index, which setRunFormat takes below.
    int bold = document.addCharFormat(new ZuCharFormat);
    ASSERT_TRUE(document.setRunFormat(3, bold));
    // "abcdef" becomes "abcxdef". The new 'x' belongs to run 1, whose start stays 3.
    document.insertChar(L'x', 3); // joins the run that starts there
    EXPECT_EQ(document.runStart(1), 3);
    // The insert at 1, "aybcxdef", lies before run 1 and pushes its start from 3 to 4.
    document.insertChar(L'y', 1);
    EXPECT_EQ(document.runStart(1), 4);
    for (int i = 0; i < 3; ++i)
        document.removeChar(4); // "aybc|xdef" loses x, d and e
    // After x, d and e are gone, the text is "aybcf" and run 1 still holds 'f'.
    EXPECT_EQ(document.runCount(), 2);
    document.removeChar(4);
    EXPECT_EQ(document.runCount(), 1) << "an emptied run is dropped";
    // No format of index 9 was ever added, so the call is refused.
    EXPECT_FALSE(document.setRunFormat(2, 9)) << "no such format";
}

// Each row gives a start position, a one-step move and the expected result on "ab  cd", whose
// positions run 0 to 6.
TEST_F(TextLayoutTest, CursorMovesByWordsCharactersAndLines) {
    document.insertText(ZuString(L"ab  cd"));
    ZuTextCursor* c = document.cursor();
    struct Row {
        int from;
        // A pointer to a cursor member that takes a count, so that one loop can drive every kind
        // of move.
        void (ZuTextCursor::*move)(int);
        int to;
    } rows[] = {
        {5, &ZuTextCursor::moveWordLeft, 4},  {4, &ZuTextCursor::moveWordLeft, 0},
        {0, &ZuTextCursor::moveWordRight, 4}, {4, &ZuTextCursor::moveWordRight, 6},
        {0, &ZuTextCursor::moveLeft, 0},      {6, &ZuTextCursor::moveRight, 6},
    };
    for (const Row& row : rows) {
        c->setPosition(row.from);
        (c->*row.move)(1);
        EXPECT_EQ(c->position(), row.to) << "from " << row.from;
    }
    // Positions past the end are clamped to the length of 6 rather than refused.
    c->setPosition(99);
    EXPECT_EQ(c->position(), 6) << "clamped";

    document.clear();
    // "a", a pair at 1 and 2, "z", a line feed at 4, "longer" at 5 to 10, a line feed at 11 and
    // "xy" at 12 and 13, so the length is 14.
    document.insertText(ZuString(L"a\xD83D\xDE00z\nlonger\nxy"));
    c->setPosition(1);
    // From 1, just before the high half, one step lands at 3, because the pair counts as one
    // character.
    c->moveRight(1);
    EXPECT_EQ(c->position(), 3) << "over the pair";
    c->moveLeft(1);
    EXPECT_EQ(c->position(), 1);
    // Position 10 is five past the start of "longer". Both other lines are shorter, so moving up
    // or down clamps to their ends, 4 and 14.
    c->setPosition(10); // "lon|ger"
    c->moveUp(1);
    EXPECT_EQ(c->position(), 4) << "end of the shorter first line";
    c->setPosition(10);
    c->moveDown(1);
    EXPECT_EQ(c->position(), 14) << "end of the shorter last line";
    // Position 13 is already on the last line, so moveDown leaves it where it is.
    c->setPosition(13);
    c->moveDown(1);
    EXPECT_EQ(c->position(), 13) << "no line below";
}

// ---- layout ----

TEST_F(TextLayoutTest, LayoutMeasuresRunsBreaksLinesAndWrapsWholeRuns) {
    EXPECT_TRUE(layout(box).empty()) << "an empty document has no pieces";
    // Seven units with no line feed give one piece, whose rectangle is the measured size of the
    // whole string.
    document.insertText(ZuString(L"Quor 语音"));
    auto pieces = layout(box);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].rect, (ZuRectF{0, 0, widthOf(L"Quor 语音"), heightOf(L"Quor 语音")}));

    // The text becomes "Quor 语音\n\nab", with feeds at 7 and 8. The piece between them is empty,
    // starts and ends at 8 and still has a place of its own.
    document.insertText(ZuString(L"\n\nab"));
    pieces = layout(box);
    ASSERT_EQ(pieces.size(), 3u) << "line feeds start lines; an empty line is a piece too";
    EXPECT_EQ(pieces[1].start, 8);
    EXPECT_EQ(pieces[1].end, 8);
    EXPECT_EQ(pieces[2].rect.x, 0);
    EXPECT_GT(pieces[2].rect.y, pieces[1].rect.y);
    EXPECT_GT(pieces[1].rect.y, pieces[0].rect.y);

    document.clear();
    document.insertText(ZuString(L"first second"));
    // "second" from index 6 gets a 20-point format. Its width is measured with that format, not
    // the default one.
    int other = document.addCharFormat(new ZuCharFormat);
    document.charFormat(other)->setFont(presentFont(20));
    document.setRunFormat(6, other);
    const double first = widthOf(L"first "),
                 second = document.charFormat(other)->measure(ZuString(L"second")).width;
    // One pixel to spare, so the second run follows the first on the same line, starting at the
    // left edge 5 plus the first run's width.
    pieces = layout({5, 0, first + second + 1, 40});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].rect.x, 5 + first) << "both runs fit on one line";
    EXPECT_EQ(pieces[1].rect.y, 0);
    // One pixel short, so the whole "second" run wraps to the line below at x 5 and keeps its full
    // width. It is never split into parts.
    pieces = layout({5, 0, first + second - 1, 40});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].rect.x, 5) << "the second run moves whole to the next line";
    EXPECT_EQ(pieces[1].rect.y, pieces[0].rect.height);
    EXPECT_EQ(pieces[1].rect.width, second);
}

TEST_F(TextLayoutTest, CaretSitsAtTheMeasuredPrefixLessTheRendererPadding) {
    ZuPointF top, bottom;
    // With no text the caret stands 1 pixel right of the rectangle and spans its full height, from
    // y 2 to 2 + 20 = 22.
    ASSERT_TRUE(engine.caretLine(&document, {10, 2, 100, 20}, 0, &top, &bottom));
    EXPECT_EQ(top, (ZuPointF{11, 2})) << "an empty document: 1 pixel right of the left edge";
    EXPECT_EQ(bottom, (ZuPointF{11, 22}));

    const std::wstring text = L"ab中文cd";
    document.insertText(ZuString(text.c_str()));
    // Rounds half up. A prefix of 15.6 pixels gives 15.6 - 2 = 13.6, and the caret is expected at
    // x 14.
    auto rounded = [](double v) { return std::floor(v + 0.5); };
    for (int p = 1; p <= 6; ++p) {
        // Inside the text 2 pixels are taken off the measured prefix. At the end, p = 6, 3 pixels
        // are taken off.
        double expected = rounded(widthOf(text.substr(0, p).c_str()) - (p == 6 ? 3 : 2));
        EXPECT_EQ(caretTop(p, box).x, expected) << "position " << p;
    }
    // The step across 中 must be larger than the step across 'b', which would fail if carets were
    // spaced evenly.
    EXPECT_GT(caretTop(3, box).x - caretTop(2, box).x, caretTop(2, box).x - caretTop(1, box).x)
        << "a Chinese character is wider than a Latin one";
}

TEST_F(TextLayoutTest, HitTestPutsTheCursorBeforeTheCharacterUnderThePoint) {
    // Six characters and a surrogate pair at units 6 and 7, so the length is 8.
    const std::wstring text = L"ab中文cd\xD83D\xDE00";
    document.insertText(ZuString(text.c_str()));
    // A point just right of caret p lies on character p.
    for (int p = 0; p < 6; ++p) {
        // At p = 0 there is no caret to the left, so x 2 is used. Otherwise the point lies 1 pixel
        // right of caret p.
        double x = p == 0 ? 2 : caretTop(p, box).x + 1;
        EXPECT_EQ(engine.hitTest(&document, box, {x, 5}), p) << "position " << p;
    }
    // Points past the text give the length and points left of the box give 0, so the result always
    // stays within the text.
    EXPECT_EQ(engine.hitTest(&document, box, {299, 5}), document.length()) << "right of all text: the end";
    EXPECT_EQ(engine.hitTest(&document, box, {-20, 5}), 0);
    // Sweeps every column, because no hit may land at 7, between the halves of the pair.
    for (int x = 0; x < 300; ++x)
        EXPECT_NE(engine.hitTest(&document, box, {double(x), 5}), 7) << "never inside the pair, x " << x;

    // After the feed at 8, the second line "xyz" holds positions 9 to 12.
    document.insertText(ZuString(L"\nxyz"));
    // One line height plus 2 gives a y inside the second line.
    double lineTwo = heightOf(L"x") + 2;
    EXPECT_EQ(engine.hitTest(&document, box, {299, 5}), 8) << "end of the first line";
    EXPECT_EQ(engine.hitTest(&document, box, {299, lineTwo}), 12) << "end of the second line";
    EXPECT_EQ(engine.hitTest(&document, box, {2, lineTwo}), 9);
}

TEST_F(TextLayoutTest, SelectionIsOnePixelWiderThanTheCaretDistance) {
    document.insertText(ZuString(L"select me"));
    std::vector<ZuRectF> rects;
    // Before the cursor and anchor are set apart, there is no selection: false is returned and
    // nothing is added.
    EXPECT_FALSE(engine.selectionRects(&document, box, &rects)) << "no selection";
    EXPECT_TRUE(rects.empty());
    document.cursor()->setPosition(2);
    document.anchor()->setPosition(6);
    ASSERT_TRUE(engine.selectionRects(&document, box, &rects));
    ASSERT_EQ(rects.size(), 1u);
    ZuPointF left = caretTop(2, box), right = caretTop(6, box);
    EXPECT_EQ(rects[0].x, left.x);
    // The rectangle starts at the left caret and reaches one pixel past the right one. Carets at
    // 12 and 40 would give x 12 and width 29.
    EXPECT_EQ(rects[0].width, right.x - left.x + 1);

    document.insertText(ZuString(L"\nsecond\nthird"));
    document.anchor()->setPosition(document.length() - 2);
    ASSERT_TRUE(engine.selectionRects(&document, box, &rects));
    // One rectangle for each line that the selection touches.
    EXPECT_EQ(rects.size(), 3u) << "first line to the edge, the middle line, the last line from the edge";
}

TEST_F(TextLayoutTest, EditTextPaintsTextAndSelectionShiftedByTheOffset) {
    ZuGraphicsEditText item;
    item.setGeometry(0, 0, 120, 24);
    item.document()->charFormat()->setFont(presentFont(16));
    item.document()->insertText(ZuString(L"MMMM"));
    item.document()->cursor()->setPosition(0);
    item.document()->anchor()->setPosition(4);
    // Counts the pixels in column x that have both colour and alpha, that is the painted pixels of
    // the selection or the text.
    auto selectedPixel = [](const ZuLayer& layer, int x) {
        int found = 0;
        for (int y = 0; y < layer.height(); ++y)
            if ((layer.pixel(x, y) & 0xFFFFFF) != 0 && (layer.pixel(x, y) >> 24) != 0)
                ++found;
        return found;
    };
    // The caret rule for the end of the text, with the measured width less 3 and rounded half up,
    // gives the selection's right edge.
    const double end = std::floor(item.document()->charFormat()->measure(ZuString(L"MMMM")).width - 3 + 0.5);
    {
        ZuLayer layer(120, 24);
        ZuPainter painter(&layer);
        item.paint(&painter, nullptr);
        EXPECT_GT(selectedPixel(layer, 3), 0);
        // Column 3 is inside the selection and column end + 3 lies right of it. After the offset
        // below the expectations swap.
        EXPECT_EQ(selectedPixel(layer, static_cast<int>(end) + 3), 0) << "nothing right of the selection";
    }
    item.setScrollOffsetX(30);
    {
        ZuLayer layer(120, 24);
        ZuPainter painter(&layer);
        item.paint(&painter, nullptr);
        EXPECT_EQ(selectedPixel(layer, 3), 0) << "the text moved right";
        EXPECT_GT(selectedPixel(layer, static_cast<int>(end) + 3), 0);
    }
}
