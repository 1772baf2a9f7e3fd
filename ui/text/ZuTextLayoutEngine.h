#pragma once

#include "ui/core/ZuGeometry.h"
#include "ui/core/ZuRttiObject.h"

#include <vector>

class ZuCharFormat;
class ZuTextCursor;
class ZuTextDocument;

// One piece of a format run on one line: characters [start, end).
struct ZuTextPiece {
    int start = 0;
    int end = 0;
    ZuRectF rect;
    ZuCharFormat* format = nullptr;
};

// Lays a document out in a reference rectangle R: line feeds start new lines,
// a run that does not fit in the rest of a line moves whole to the next one
// (runs are never split), and maps between positions and points. Every
// answer measures afresh, so it always matches the document.
class ZuTextLayoutEngine : public ZuRttiObject {
    ZU_DECLARE_CLASS(ZuTextLayoutEngine)
public:
    ZuTextLayoutEngine() = default;

    const ZuRectF& layoutRect() const { return m_layoutRect; }
    void setLayoutRect(const ZuRectF& rect) { m_layoutRect = rect; }

    // Forgets cached state; nothing is cached yet.
    virtual void reset() {}
    // No rectangles and false without a selection; one per line it covers.
    virtual bool selectionRects(const ZuTextDocument* document, const ZuRectF& r, std::vector<ZuRectF>* out);
    virtual bool caretLine(const ZuTextDocument* document, const ZuRectF& r, const ZuTextCursor* cursor,
                           ZuPointF* top, ZuPointF* bottom);
    // An empty document lays out as no pieces (true).
    virtual bool layoutRuns(const ZuTextDocument* document, const ZuRectF& r, std::vector<ZuTextPiece>* out);
    // The position before the character under the point; the line end when
    // the point lies right of the line's text. Never inside a surrogate pair.
    virtual int hitTest(const ZuTextDocument* document, const ZuRectF& r, const ZuPointF& point);
    virtual bool caretLine(const ZuTextDocument* document, const ZuRectF& r, int position, ZuPointF* top,
                           ZuPointF* bottom);

private:
    ZuRectF m_layoutRect;
};
