/*
 * Holds one picture and draws it scaled into the item, whose size setPicture sets to the picture's
 * size.
 */
#include "ui/widgets/ZuGraphicsPixmapItem.h"

#include "ui/paint/ZuPainter.h"

#include <cmath>

ZU_DEFINE_CLASS(ZuGraphicsPixmapItem, ZuGraphicsItem, ZU_TAG('G', 'P', 'P', 'M'))

ZuGraphicsPixmapItem::ZuGraphicsPixmapItem(ZuGraphicsItem* parent, ZuGraphicsScene* scene)
    : ZuGraphicsItem(parent, scene) {}

void ZuGraphicsPixmapItem::setPicture(const ZuPixmap& picture) {
    m_picture = picture;
    resize(picture.width(), picture.height());
    update();
}

void ZuGraphicsPixmapItem::setPicture(const std::wstring& name) {
    setPicture(loadPixmap(name));
}

void ZuGraphicsPixmapItem::paint(ZuPainter* painter, const void*) {
    if (!painter || m_picture.isNull())
        return;
    // Drawn from the local origin with the size rounded to whole pixels, so a resize after
    // setPicture stretches the picture.
    painter->drawPixmap(0, 0, std::lround(width()), std::lround(height()), m_picture);
}
