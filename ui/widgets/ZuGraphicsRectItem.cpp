/*
 * Fills the whole bounding rectangle with m_colour whenever a painter is given.
 */
#include "ui/widgets/ZuGraphicsRectItem.h"

#include "ui/paint/ZuPainter.h"

ZU_DEFINE_CLASS(ZuGraphicsRectItem, ZuGraphicsItem, ZU_TAG('G', 'R', 'T', 'M'))

void ZuGraphicsRectItem::paint(ZuPainter* painter, const void*) {
    if (painter)
        painter->fillRect(boundingRect(), m_colour);
}
