/*
 * Wraps the few painter calls the scene makes, and each one does nothing on a null painter.
 * paintThroughLayer draws an item offscreen first and then blends it. The layer is the item's
 * bounding size rounded up, the item is translated so that its bounding corner lands at the layer
 * origin, and the result is composited with the given opacity and enabled state under the
 * painter's current transform.
 */
#include "ui/scene/ZuScenePainting.h"

#include "ui/paint/ZuPainter.h"
#include "ui/paint/ZuRegion.h"
#include "ui/scene/ZuGraphicsItem.h"

#include <cmath>

namespace ZuScenePainting {

void save(ZuPainter* painter) {
    if (painter)
        painter->save();
}

void restore(ZuPainter* painter) {
    if (painter)
        painter->restore();
}

void setTranslation(ZuPainter* painter, const ZuPointF& offset) {
    if (painter)
        painter->setTransform(ZuTransform::fromTranslate(offset.x, offset.y));
}

void clipTo(ZuPainter* painter, const ZuRectF& rect, bool intersect) {
    if (painter)
        painter->setClipRect(rect, intersect ? ZuClipIntersect : ZuClipReplace);
}

void clipToItem(ZuPainter* painter, const ZuGraphicsItem* item) {
    if (!painter || !item)
        return;
    if (const ZuRegion* path = item->clipPath())
        painter->setClipRegion(*path, ZuClipIntersect);
    else
        painter->setClipRect(item->clipRect(), ZuClipIntersect);
}

void paintThroughLayer(ZuPainter* painter, ZuGraphicsItem* item, double opacity, bool enabled) {
    if (!painter || !item)
        return;
    ZuRectF bounds = item->boundingRect();
    // Sizes round up, so a width of 10.2 gives an 11-pixel layer. An empty or negative size paints
    // nothing.
    int width = int(std::ceil(bounds.width)), height = int(std::ceil(bounds.height));
    if (width <= 0 || height <= 0)
        return;
    ZuLayer layer(width, height);
    if (!layer.isValid())
        return;
    {
        ZuPainter layerPainter(&layer);
        layerPainter.setTransform(ZuTransform::fromTranslate(-bounds.x, -bounds.y));
        item->paint(&layerPainter, nullptr);
    }
    layer.setOpacity(opacity);
    layer.setEnabled(enabled);
    painter->save();
    painter->compositeLayer(layer);
    painter->restore();
}

} // namespace ZuScenePainting
