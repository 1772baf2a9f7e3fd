/*
 * Paints the edit's text item from its own document and layout engine. Each paint lays the
 * document out afresh in the bounding rectangle. It draws the formatted runs, then the caret
 * through the shared ZuInputFocusPainter, then a translucent selection fill on top. Everything is
 * shifted by the scroll offset rounded to whole pixels.
 */
#include "ui/text/ZuGraphicsEditText.h"

#include "ui/paint/ZuPainter.h"
#include "ui/text/ZuCharFormat.h"
#include "ui/text/ZuInputFocusPainter.h"
#include "ui/text/ZuTextDocument.h"
#include "ui/text/ZuTextLayoutEngine.h"

#include <cmath>
#include <vector>

ZU_DEFINE_CLASS(ZuGraphicsEditText, ZuGraphicsItem, ZU_TAG('G', 'E', 'T', 'T'))

namespace {

constexpr ZuColor kCaretColour{0, 0, 0, 255};
// Low alpha, so the text drawn beforehand stays readable through the selection.
constexpr ZuColor kSelectionColour{0, 0, 151, 64};

// Translates by the scroll offset; the layout itself always works in unscrolled item coordinates.
ZuRectF moved(ZuRectF r, const ZuPointF& by) {
    r.x += by.x;
    r.y += by.y;
    return r;
}

ZuPointF moved(ZuPointF p, const ZuPointF& by) {
    return {p.x + by.x, p.y + by.y};
}

} // namespace

ZuGraphicsEditText::ZuGraphicsEditText(ZuGraphicsItem* parent, ZuGraphicsScene* scene)
    : ZuGraphicsItem(parent, scene), m_document(new ZuTextDocument), m_layout(new ZuTextLayoutEngine) {
    setObjectName(L"graphicsEditText");
    // Clips to the item's shape so that text scrolled past the edges is not drawn.
    setItemFlag(ClipsToShape, true);
}

ZuGraphicsEditText::~ZuGraphicsEditText() {
    delete m_layout;
    delete m_document;
}

void ZuGraphicsEditText::setScrollOffset(const ZuPointF& offset) {
    // An unchanged offset costs no repaint.
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    update();
}

void ZuGraphicsEditText::paint(ZuPainter* painter, const void*) {
    if (!painter || !m_document || !m_layout)
        return;
    // Rounds half up to a whole pixel: -3.5 gives floor(-3.0) = -3 and -3.6 gives -4. The edit's
    // hit test subtracts the same rounded value, so clicks land on the characters as they were
    // drawn.
    const ZuPointF offset{std::floor(m_scrollOffset.x + 0.5), std::floor(m_scrollOffset.y + 0.5)};
    const ZuRectF bounds = boundingRect();
    std::vector<ZuTextPiece> pieces;
    // Runs are laid out on every paint rather than cached in this item.
    m_layout->layoutRuns(m_document, bounds, &pieces);
    const ZuString text = m_document->text();
    for (const ZuTextPiece& piece : pieces)
        if (piece.format && piece.end > piece.start)
            piece.format->drawText(painter, moved(piece.rect, offset),
                                   text.mid(piece.start, piece.end - piece.start));

    // The caret owner is passed because the focus painter only draws for the item it tracks, which
    // is the edit widget rather than this child.
    ZuPointF top, bottom;
    if (m_layout->caretLine(m_document, bounds, m_document->cursor(), &top, &bottom))
        ZuInputFocusPainter::instance()->drawCaret(painter, m_caretOwner ? m_caretOwner : this,
                                                   moved(top, offset), moved(bottom, offset), kCaretColour);

    // Drawn last, over both text and caret.
    std::vector<ZuRectF> selection;
    if (m_layout->selectionRects(m_document, bounds, &selection))
        for (const ZuRectF& r : selection)
            painter->fillRect(moved(r, offset), kSelectionColour);
}
