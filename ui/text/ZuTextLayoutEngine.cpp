/*
 * Computes text geometry on demand. layoutRuns cuts the document into pieces per line and run;
 * caretLine, hitTest and selectionRects each lay the document out again and search those pieces.
 * Pieces come out in text order, one visual line after another, so a line is the span of pieces
 * sharing a y. Widths come from each run's format measuring its characters, and each line grows to
 * its tallest piece.
 */
#include "ui/text/ZuTextLayoutEngine.h"

#include "ui/text/ZuCharFormat.h"
#include "ui/text/ZuTextCursor.h"
#include "ui/text/ZuTextDocument.h"

#include <algorithm>
#include <cmath>

ZU_DEFINE_CLASS(ZuTextLayoutEngine, ZuRttiObject, ZU_TAG('T', 'L', 'E', 'E'))

namespace {

// Rounds halves up, so 2.5 gives 3 and -2.5 gives -2.
double rounded(double v) {
    return std::floor(v + 0.5);
}

double measuredWidth(const ZuTextDocument* document, const ZuCharFormat* format, int from, int to) {
    if (!format || to <= from)
        return 0;
    return format->measure(document->text().constData() + from, to - from).width;
}

// Height of an empty line in that format.
double lineHeight(const ZuCharFormat* format) {
    return format ? format->measure(ZuString(L" ")).height : 0;
}

// Scans run starts for the last run beginning at or before position, or 0 when none after run 0
// does.
int runAt(const ZuTextDocument* document, int position) {
    int run = 0;
    while (run + 1 < document->runCount() && document->runStart(run + 1) <= position)
        ++run;
    return run;
}

// The pieces of one visual line: those sharing the first one's y.
std::vector<std::pair<size_t, size_t>> visualLines(const std::vector<ZuTextPiece>& pieces) {
    std::vector<std::pair<size_t, size_t>> lines;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (lines.empty() || pieces[i].rect.y != pieces[lines.back().first].rect.y)
            lines.push_back({i, i + 1});
        else
            lines.back().second = i + 1;
    }
    return lines;
}

} // namespace

bool ZuTextLayoutEngine::layoutRuns(const ZuTextDocument* document, const ZuRectF& r,
                                    std::vector<ZuTextPiece>* out) {
    if (!document || !out)
        return false;
    out->clear();
    const int length = document->length();
    if (length == 0)
        return true;

    double x = r.x, y = r.y, height = 0;
    auto newLine = [&] {
        y += height;
        x = r.x;
        height = 0;
    };
    int lineStart = 0;
    // The <= lets a text ending in a line feed produce one more, empty line after it.
    while (lineStart <= length) {
        int lineEnd = lineStart;
        while (lineEnd < length && document->charAt(lineEnd) != L'\n')
            ++lineEnd;
        // An empty line still gets a zero-width piece one space high, in the format at its start
        // or, past the end, of the last character, so the caret has a place there.
        if (lineEnd == lineStart) {
            ZuCharFormat* format = document->runFormat(runAt(document, std::min(lineStart, length - 1)));
            height = lineHeight(format);
            out->push_back({lineStart, lineStart, ZuRectF{x, y, 0, height}, format});
        }
        // Only runs reaching into this line are taken; the first one starting at or past the line
        // end ends the loop.
        for (int run = runAt(document, lineStart); run < document->runCount(); ++run) {
            int start = std::max(document->runStart(run), lineStart);
            int end = std::min(document->runEnd(run), lineEnd);
            if (start >= lineEnd)
                break;
            ZuCharFormat* format = document->runFormat(run);
            ZuSizeF size =
                format ? format->measure(document->text().constData() + start, end - start) : ZuSizeF{};
            // A run wraps only when something already sits on the line, so a run wider than R
            // still goes on a line of its own.
            if (x > r.x && x + size.width > r.x + r.width)
                newLine(); // the run does not fit in the rest of the line
            out->push_back({start, end, ZuRectF{x, y, size.width, size.height}, format});
            x += size.width;
            height = std::max(height, size.height);
        }
        if (lineEnd >= length)
            break;
        newLine();
        lineStart = lineEnd + 1;
    }
    return !out->empty();
}

bool ZuTextLayoutEngine::caretLine(const ZuTextDocument* document, const ZuRectF& r, int p, ZuPointF* top,
                                   ZuPointF* bottom) {
    if (!document || !top || !bottom)
        return false;
    *top = {rounded(r.x), rounded(r.y)};
    *bottom = {rounded(r.x), rounded(r.y + r.height)};
    p = std::clamp(p, 0, document->length());
    // Position 0 and an empty document put the caret one pixel inside the left edge at R's full
    // height, without laying out.
    if (document->length() == 0 || p == 0) {
        top->x += 1;
        bottom->x += 1;
        return true;
    }
    std::vector<ZuTextPiece> pieces;
    layoutRuns(document, r, &pieces);
    const ZuTextPiece* found = nullptr;
    // A piece containing p wins and a piece ending at p is the fallback, so at a run boundary the
    // caret goes to the next run's start, and at a line end to the piece before the line feed.
    for (const ZuTextPiece& piece : pieces) {
        if (piece.start <= p && p < piece.end) {
            found = &piece;
            break;
        }
        if (piece.end == p && !found)
            found = &piece; // end of a line, unless a later piece starts here
    }
    if (!found)
        return false;
    double x = found->rect.x;
    // Example: a piece at x 10 whose first two characters measure 20 puts p = start + 2 at 10 + 20
    // - 2 = 28, or 27 when p is the document end.
    if (p > found->start) {
        // The measured width includes the renderer's trailing padding.
        x += measuredWidth(document, found->format, found->start, p) - (p == document->length() ? 3 : 2);
    } else {
        x += 1;
    }
    *top = {rounded(x), rounded(found->rect.y)};
    *bottom = {rounded(x), rounded(found->rect.y + found->rect.height)};
    return true;
}

bool ZuTextLayoutEngine::caretLine(const ZuTextDocument* document, const ZuRectF& r,
                                   const ZuTextCursor* cursor, ZuPointF* top, ZuPointF* bottom) {
    return cursor && caretLine(document, r, cursor->position(), top, bottom);
}

int ZuTextLayoutEngine::hitTest(const ZuTextDocument* document, const ZuRectF& r, const ZuPointF& point) {
    if (!document)
        return 0;
    std::vector<ZuTextPiece> pieces;
    layoutRuns(document, r, &pieces);
    if (pieces.empty())
        return document->length();
    auto lines = visualLines(pieces);
    // Only the line under the point counts; above the first and below the
    // last mean those lines.
    size_t line = 0;
    while (line + 1 < lines.size() && point.y >= pieces[lines[line + 1].first].rect.y)
        ++line;
    for (size_t i = lines[line].first; i < lines[line].second; ++i) {
        const ZuTextPiece& piece = pieces[i];
        const double left = piece.rect.x + 1;
        // For each character the text from the piece start through it is measured, and the point
        // belongs before c while it lies left of that right edge less the padding; a pair is
        // measured whole and c skips its low half.
        for (int c = piece.start; c < piece.end; ++c) {
            int next = c + 1;
            if (document->splitsPair(next))
                ++next;
            if (point.x <= left + measuredWidth(document, piece.format, piece.start, next) - 2)
                return c;
            c = next - 1;
        }
    }
    return pieces[lines[line].second - 1].end;
}

bool ZuTextLayoutEngine::selectionRects(const ZuTextDocument* document, const ZuRectF& r,
                                        std::vector<ZuRectF>* out) {
    if (!document || !out)
        return false;
    out->clear();
    if (!document->hasSelection())
        return false;
    ZuPointF startTop, startBottom, endTop, endBottom;
    if (!caretLine(document, r, document->selectionStart(), &startTop, &startBottom) ||
        !caretLine(document, r, document->selectionEnd(), &endTop, &endBottom))
        return false;
    // Same top y means one line: the rectangle runs from caret to caret, the +1s making both edges
    // inclusive.
    if (startTop.y == endTop.y) {
        out->push_back({startTop.x, startTop.y, endTop.x - startTop.x + 1, startBottom.y - startTop.y + 1});
        return true;
    }
    // Several lines: to the right edge, whole middle lines, from the left edge.
    const double rightEdge = rounded(r.x + r.width) - 1;
    out->push_back({startTop.x, startTop.y, rightEdge - startTop.x + 1, startBottom.y - startTop.y + 1});
    std::vector<ZuTextPiece> pieces;
    layoutRuns(document, r, &pieces);
    // Only lines whose top lies strictly between the two carets' tops are filled, each as tall as
    // its tallest piece.
    for (auto [first, last] : visualLines(pieces)) {
        double y = rounded(pieces[first].rect.y);
        double h = 0;
        for (size_t i = first; i < last; ++i)
            h = std::max(h, pieces[i].rect.height);
        if (y > startTop.y && y < endTop.y)
            out->push_back({rounded(r.x), y, rightEdge - rounded(r.x) + 1, rounded(h) + 1});
    }
    out->push_back({rounded(r.x), endTop.y, endTop.x - rounded(r.x) + 1, endBottom.y - endTop.y + 1});
    return true;
}
