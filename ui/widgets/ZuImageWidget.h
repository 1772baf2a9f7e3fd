#pragma once

#include "ui/resource/ZuPixmap.h"
#include "ui/widgets/ZuWidgetItem.h"

#include <string>

class ZuGraphicsPixmapItem;

// A picture centred in an edit-style frame, two pixels from its edges.
class ZuImageWidget : public ZuWidgetItem {
    ZU_DECLARE_CLASS(ZuImageWidget)
public:
    static constexpr int kRole = 53; // MSAA graphic
    static constexpr double kImageMargin = 2;

    explicit ZuImageWidget(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    // Creates the image item on first use, then adjustSize.
    void setImage(const ZuPixmap& picture);
    void setImage(const std::wstring& name);
    // The image's size plus its margins on every side.
    void adjustSize();
    ZuGraphicsPixmapItem* imageItem() const { return m_image; }

    int accessibleRole() const override;

private:
    ZuGraphicsPixmapItem* m_image = nullptr;
};
