/*
 * Sizes the item to its measured text. Each change of text, font or font size goes through
 * fitToText, which measures, resizes and repaints. A colour change only repaints.
 */
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"

#include "ui/paint/ZuPainter.h"

ZU_DEFINE_CLASS(ZuGraphicsSimpleTextItem, ZuGraphicsItem, ZU_TAG('G', 'S', 'T', 'M'))

ZuGraphicsSimpleTextItem::ZuGraphicsSimpleTextItem(ZuGraphicsItem* parent, ZuGraphicsScene* scene)
    : ZuGraphicsItem(parent, scene), m_font(ZuDefaultFont::defaultFont()) {}

void ZuGraphicsSimpleTextItem::setText(const ZuString& text) {
    m_text = text;
    fitToText();
}

void ZuGraphicsSimpleTextItem::setFont(const ZuFont& font) {
    m_font = font;
    fitToText();
}

void ZuGraphicsSimpleTextItem::setFontSize(int pixels) {
    m_font.size = pixels;
    fitToText();
}

void ZuGraphicsSimpleTextItem::setColor(ZuColor colour) {
    zuSetFontColor(m_font, colour);
    update();
}

void ZuGraphicsSimpleTextItem::fitToText() {
    ZuRectF measured = ZuPainter::measureText(m_text, m_font);
    // Takes the measured width and height; the position stays.
    resize(measured.width, measured.height);
    update();
}

void ZuGraphicsSimpleTextItem::paint(ZuPainter* painter, const void*) {
    if (painter)
        painter->drawText(boundingRect(), m_text, m_font);
}
