/*
 * Draws a picture over the item's rounded rectangle, either scaled whole or as a border image with
 * a separately stretched centre. setPicture resizes the item to the picture, while setMargins and
 * setDrawCenter repaint only on a real change. paint takes the plain path when no margins are set
 * or the target matches the picture. Otherwise the painter draws the border and, with the centre
 * on, centerSource picks the inner part of the picture to stretch.
 */
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"

#include <cmath>

ZU_DEFINE_CLASS(ZuGraphicsMarginsPixmapItem, ZuGraphicsItem, ZU_TAG('G', 'M', 'P', 'P'))

namespace {
// Nearest whole pixel, halves away from zero.
int whole(double v) {
    return int(std::lround(v));
}
} // namespace

ZuGraphicsMarginsPixmapItem::ZuGraphicsMarginsPixmapItem(ZuGraphicsItem* parent, ZuGraphicsScene* scene)
    : ZuGraphicsItem(parent, scene) {}

void ZuGraphicsMarginsPixmapItem::setPicture(const ZuPixmap& picture) {
    m_picture = picture;
    resize(picture.width(), picture.height());
    update();
}

void ZuGraphicsMarginsPixmapItem::setPicture(const std::wstring& name) {
    setPicture(loadPixmap(name));
}

void ZuGraphicsMarginsPixmapItem::setMargins(const ZuMargins& margins) {
    if (margins == m_margins)
        return;
    m_margins = margins;
    update();
}

void ZuGraphicsMarginsPixmapItem::setDrawCenter(bool on) {
    if (on == m_drawCenter)
        return;
    m_drawCenter = on;
    update();
}

ZuEdgeRect ZuGraphicsMarginsPixmapItem::centerSource(const ZuSize& picture, const ZuMargins& m,
                                                     const ZuSize& target) {
    // The right and bottom edges are kept one pixel inside the far border: a 20x20 picture with
    // margins 6 gives left 6, right 13.
    ZuEdgeRect source{m.left, m.top, picture.width - m.right - 1, picture.height - m.bottom - 1};
    // Stretching samples one pixel beyond the source: keep the border's
    // column and row out of the stretched centre.
    int targetWidth = target.width - m.left - m.right;
    int targetHeight = target.height - m.top - m.bottom;
    // Shrinks only when the centre is really stretched, a right border exists and at least two
    // columns remain. For example, a target 40 wide with margins 6 needs 28 columns, not the
    // source's 8, so the last column is dropped.
    if (targetWidth != source.width() && m.right > 0 && source.width() > 1)
        --source.right;
    if (targetHeight != source.height() && m.bottom > 0 && source.height() > 1)
        --source.bottom;
    return source;
}

void ZuGraphicsMarginsPixmapItem::paint(ZuPainter* painter, const void*) {
    ZuRectF r = boundingRect();
    if (!painter || m_picture.isNull() || r.width <= 0 || r.height <= 0)
        return;
    ZuEdgeRect dest = ZuEdgeRect::fromXywh(whole(r.x), whole(r.y), whole(r.width), whole(r.height));
    // Margins equal to default ZuMargins mean the picture is not sliced.
    bool noMargins = m_margins == ZuMargins{};
    // At the picture's own size, slicing would reproduce the picture, so it is drawn in one call.
    if (noMargins || (dest.width() == m_picture.width() && dest.height() == m_picture.height())) {
        painter->drawPixmap(dest.left, dest.top, dest.width(), dest.height(), m_picture);
        return;
    }
    painter->drawBorderImage(dest, m_picture, m_margins);
    if (!m_drawCenter)
        return;
    // The destination centre is the rectangle left inside the margins.
    ZuEdgeRect centre{dest.left + m_margins.left, dest.top + m_margins.top, dest.right - m_margins.right,
                      dest.bottom - m_margins.bottom};
    ZuEdgeRect source = centerSource(m_picture.size(), m_margins, ZuSize{dest.width(), dest.height()});
    // The centre is skipped when the target is too small for the margins or the source part is
    // empty.
    if (centre.width() > 0 && centre.height() > 0 && source.width() > 0 && source.height() > 0)
        painter->drawPixmapPart(centre, m_picture, source);
}
