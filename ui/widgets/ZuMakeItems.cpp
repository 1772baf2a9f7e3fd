/*
 * Implements the makers. Each creates its item under parent, returns null if creation gave null,
 * and sets only what was passed, skipping null pictures and names. The button helpers share
 * zuSetStatePictures, which sets the normal picture through the background setter and the other
 * four as state layers. zuSkinTextButton then adds borders, size and font, and zuMakeTextButton
 * sets the text and text-only mode before skinning.
 */
#include "ui/widgets/ZuMakeItems.h"

#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuPushButton.h"

#include <string>

namespace {

// A new T with its accessible name, when one is given.
template <typename T> T* makeAccessible(ZuGraphicsItem* parent, const wchar_t* accessibleName) {
    auto* item = new T(parent);
    if (item && accessibleName)
        item->setAccessibleName(accessibleName);
    return item;
}

} // namespace

ZuGraphicsPixmapItem* zuMakePicture(ZuGraphicsItem* parent, const wchar_t* picture) {
    auto* item = new ZuGraphicsPixmapItem(parent);
    // Without a picture the item stays empty, at whatever size its constructor gave it.
    if (item && picture)
        item->setPicture(std::wstring(picture));
    return item;
}

ZuGraphicsMarginsPixmapItem* zuMakeStretchedPicture(ZuGraphicsItem* parent, const wchar_t* picture,
                                                    ZuMargins borders) {
    auto* item = new ZuGraphicsMarginsPixmapItem(parent);
    if (!item)
        return nullptr;
    if (picture)
        item->setPicture(std::wstring(picture));
    // Margins are set whether or not a picture was given.
    item->setMargins(borders);
    return item;
}

ZuGraphicsSimpleTextItem* zuMakeLabel(ZuGraphicsItem* parent, const wchar_t* accessibleName,
                                      const ZuString& text, const ZuFont& font) {
    auto* label = makeAccessible<ZuGraphicsSimpleTextItem>(parent, accessibleName);
    if (!label)
        return nullptr;
    // The font comes first so that the measurement done by setText uses it.
    label->setFont(font);
    label->setText(text);
    return label;
}

void zuSetStatePictures(ZuPushButton* button, const ZuStatePictures& pictures) {
    if (!button)
        return;
    // The normal picture goes through the button's background setter; the other states only add
    // layers.
    if (pictures.normal)
        button->setBackgroundPicture(std::wstring(pictures.normal));
    const struct {
        int state;
        const wchar_t* picture;
    } layers[] = {{ZuGraphicsFrameItem::StateFocus, pictures.focus},
                  {ZuGraphicsFrameItem::StateHover, pictures.hover},
                  {ZuGraphicsFrameItem::StatePressed, pictures.pressed},
                  {ZuGraphicsFrameItem::StateDisabled, pictures.disabled}};
    // Null entries are passed over, so a skin can leave out, for example, the focus picture.
    for (const auto& layer : layers)
        if (layer.picture)
            button->setStatePicture(layer.state, std::wstring(layer.picture));
}

void zuSkinTextButton(ZuPushButton* button, const ZuTextButtonSkin& skin, const ZuFont& font) {
    if (!button)
        return;
    zuSetStatePictures(button, skin.pictures);
    // The borders go to the frame item, which passes them to each of its layers.
    if (ZuGraphicsFrameItem* background = button->backgroundItem())
        background->setMargins(skin.borders.left, skin.borders.top, skin.borders.right, skin.borders.bottom);
    // Resized after the pictures are set, so skin.size is the size the button ends with.
    button->resize(skin.size.width, skin.size.height);
    if (ZuGraphicsSimpleTextItem* text = button->textItem())
        text->setFont(font);
}

ZuPushButton* zuMakePictureButton(ZuGraphicsItem* parent, const wchar_t* accessibleName,
                                  const ZuStatePictures& pictures) {
    auto* button = makeAccessible<ZuPushButton>(parent, accessibleName);
    // A null button is passed on, and zuSetStatePictures returns at once for it.
    zuSetStatePictures(button, pictures);
    return button;
}

ZuPushButton* zuMakeTextButton(ZuGraphicsItem* parent, const wchar_t* accessibleName, const ZuString& text,
                               const ZuTextButtonSkin& skin, const ZuFont& font) {
    auto* button = makeAccessible<ZuPushButton>(parent, accessibleName);
    if (!button)
        return nullptr;
    button->setText(text);
    button->setTextOnly();
    zuSkinTextButton(button, skin, font);
    return button;
}
