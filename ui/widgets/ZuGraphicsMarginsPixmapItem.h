#pragma once

#include "ui/core/ZuGeometry.h"
#include "ui/paint/ZuPainter.h"
#include "ui/resource/ZuPixmap.h"
#include "ui/scene/ZuGraphicsItem.h"

#include <string>

// A picture drawn as nine slices: corners at their own size, edges tiled,
// the centre stretched (unless switched off). At its picture's own size the
// picture is drawn as it is.
class ZuGraphicsMarginsPixmapItem : public ZuGraphicsItem {
    ZU_DECLARE_CLASS(ZuGraphicsMarginsPixmapItem)
public:
    explicit ZuGraphicsMarginsPixmapItem(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    // The item takes the picture's size.
    void setPicture(const ZuPixmap& picture);
    void setPicture(const std::wstring& name);
    const ZuPixmap& picture() const { return m_picture; }
    void setMargins(const ZuMargins& margins);
    void setMargins(int left, int top, int right, int bottom) {
        setMargins(ZuMargins{left, top, right, bottom});
    }
    const ZuMargins& margins() const { return m_margins; }
    void setDrawCenter(bool on);
    bool drawsCenter() const { return m_drawCenter; }

    void paint(ZuPainter* painter, const void* option) override;

    // The part of the picture that is stretched into the centre of a target
    // of that size: the border rows and columns stay out of it when it is
    // stretched.
    static ZuEdgeRect centerSource(const ZuSize& picture, const ZuMargins& margins, const ZuSize& target);

private:
    ZuPixmap m_picture;
    ZuMargins m_margins;
    bool m_drawCenter = true;
};
