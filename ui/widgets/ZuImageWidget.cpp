/*
 * Builds an edit-style frame from five state pictures with 6-pixel borders. On the first setImage
 * it adds a pixmap child, centred in the widget, with anchor margins of kImageMargin. adjustSize
 * then sizes the widget to the image plus those margins.
 */
#include "ui/widgets/ZuImageWidget.h"

#include "ui/layout/ZuAnchors.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"

ZU_DEFINE_CLASS(ZuImageWidget, ZuWidgetItem, ZU_TAG('I', 'E', 'W', 'T'))

ZuImageWidget::ZuImageWidget(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuWidgetItem(parent, scene) {
    setObjectName(L"imagewidget");
    ZuGraphicsFrameItem* background = backgroundItem();
    background->setObjectName(L"background");
    background->setStatePicture(ZuGraphicsFrameItem::StateNormal, std::wstring(L"zugui:edit_normal.png"));
    background->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"zugui:edit_hover.png"));
    background->setStatePicture(ZuGraphicsFrameItem::StateFocus, std::wstring(L"zugui:edit_focus.png"));
    background->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(L"zugui:edit_pressdown.png"));
    background->setStatePicture(ZuGraphicsFrameItem::StateDisabled, std::wstring(L"zugui:edit_disable.png"));
    // Set after the layers exist, so setMargins passes the borders on to every layer.
    background->setMargins(6, 6, 6, 6);
}

void ZuImageWidget::setImage(const ZuPixmap& picture) {
    if (!m_image) {
        m_image = new ZuGraphicsPixmapItem(this);
        if (!m_image)
            return;
        m_image->setObjectName(L"image");
        ZuAnchors* anchors = ZuAnchors::of(m_image);
        anchors->setMargins(kImageMargin);
        // Centred rather than filling, so the image keeps its picture's own size.
        anchors->setCenterIn(this);
    }
    m_image->setPicture(picture);
    // A 32x32 picture with margins of 2 gives a 36x36 widget.
    adjustSize();
}

void ZuImageWidget::setImage(const std::wstring& name) {
    setImage(loadPixmap(name));
}

void ZuImageWidget::adjustSize() {
    // Before any image exists there is nothing to size by, and the widget keeps its size.
    if (!m_image)
        return;
    ZuAnchors* anchors = ZuAnchors::of(m_image);
    resize(m_image->width() + anchors->leftMargin() + anchors->rightMargin(),
           m_image->height() + anchors->topMargin() + anchors->bottomMargin());
}

int ZuImageWidget::accessibleRole() const {
    return kRole;
}
