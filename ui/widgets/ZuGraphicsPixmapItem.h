#pragma once

#include "ui/resource/ZuPixmap.h"
#include "ui/scene/ZuGraphicsItem.h"

#include <string>

// A picture scaled to the item; setting one gives the item its size.
class ZuGraphicsPixmapItem : public ZuGraphicsItem {
    ZU_DECLARE_CLASS(ZuGraphicsPixmapItem)
public:
    explicit ZuGraphicsPixmapItem(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    // Keeps the position; the local rectangle becomes the picture's size.
    void setPicture(const ZuPixmap& picture);
    void setPicture(const std::wstring& name);
    const ZuPixmap& picture() const { return m_picture; }

    void paint(ZuPainter* painter, const void* option) override;

private:
    ZuPixmap m_picture;
};
