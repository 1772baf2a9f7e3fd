#pragma once

#include "ui/paint/ZuColor.h"
#include "ui/scene/ZuGraphicsItem.h"

// A filled rectangle, opaque white; made by name through its class record.
class ZuGraphicsRectItem : public ZuGraphicsItem {
    ZU_DECLARE_CLASS(ZuGraphicsRectItem)
public:
    explicit ZuGraphicsRectItem(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr)
        : ZuGraphicsItem(parent, scene) {}
    ZuColor color() const { return m_colour; }
    void paint(ZuPainter* painter, const void* option) override;

private:
    ZuColor m_colour = ZuColor::rgba(255, 255, 255, 255);
};
