#include "uninstall/UninstallWidgets.h"

#include "ui/paint/ZuColor.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuPushButton.h"

ZuGraphicsPixmapItem* makeUninstallPicture(ZuGraphicsItem* parent, const wchar_t* picture) {
    auto* item = new ZuGraphicsPixmapItem(parent);
    if (item && picture)
        item->setPicture(std::wstring(picture));
    return item;
}

ZuPushButton* makeUninstallTextButton(ZuGraphicsItem* parent, const wchar_t* text,
                                      const wchar_t* accessibleName, const wchar_t* normal,
                                      const wchar_t* hover, const wchar_t* pressed) {
    auto* button = new ZuPushButton(parent);
    if (!button)
        return nullptr;
    button->setAccessibleName(accessibleName);
    button->setText(text);
    button->setTextOnly();
    button->setBackgroundPicture(std::wstring(normal));
    button->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(hover));
    button->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(pressed));
    button->backgroundItem()->setMargins(15, 0, 15, 0);
    button->resize(90, 30);
    if (ZuGraphicsSimpleTextItem* label = button->textItem())
        label->setColor(ZuColor{255, 255, 255, 255});
    return button;
}

ZuPushButton* makeUninstallCloseButton(ZuGraphicsItem* parent) {
    auto* button = new ZuPushButton(parent);
    if (!button)
        return nullptr;
    button->setAccessibleName(L"closeButton");
    button->setBackgroundPicture(std::wstring(L"uninstall:normal_close.png"));
    button->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"uninstall:hover_close.png"));
    button->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(L"uninstall:press_close.png"));
    return button;
}

void setUninstallButtonEnabled(ZuPushButton* button, bool on) {
    if (!button)
        return;
    button->setEnabled(on);
    button->backgroundItem()->setDisabled(!on);
}
