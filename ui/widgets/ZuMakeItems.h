#pragma once

#include "base/ZuString.h"
#include "ui/core/ZuGeometry.h"
#include "ui/paint/ZuFont.h"

class ZuGraphicsItem;
class ZuGraphicsMarginsPixmapItem;
class ZuGraphicsPixmapItem;
class ZuGraphicsSimpleTextItem;
class ZuPushButton;

// Small makers for the items windows are built from, each one call in the
// manner of SerenityOS's `add<GUI::Label>(text)`: a new child of `parent`
// with what it shows set. Placing it is left to the anchors (ZuAnchoring.h).
// Each returns null without memory; a null accessible name sets none.

// A new T with its object name.
template <typename T> T* zuMakeNamed(ZuGraphicsItem* parent, const wchar_t* objectName) {
    auto* item = new T(parent);
    if (item)
        item->setObjectName(objectName);
    return item;
}

// A picture at its own size.
ZuGraphicsPixmapItem* zuMakePicture(ZuGraphicsItem* parent, const wchar_t* picture);
// A picture drawn in nine slices, its corners `borders` large.
ZuGraphicsMarginsPixmapItem* zuMakeStretchedPicture(ZuGraphicsItem* parent, const wchar_t* picture,
                                                    ZuMargins borders);
// One line of text in `font`, as large as the text.
ZuGraphicsSimpleTextItem* zuMakeLabel(ZuGraphicsItem* parent, const wchar_t* accessibleName,
                                      const ZuString& text, const ZuFont& font);

// A button's pictures by state; a null one is not set. The normal picture
// gives the button its size.
struct ZuStatePictures {
    const wchar_t* normal = nullptr;
    const wchar_t* hover = nullptr;
    const wchar_t* pressed = nullptr;
    const wchar_t* disabled = nullptr;
    const wchar_t* focus = nullptr;
};
void zuSetStatePictures(ZuPushButton* button, const ZuStatePictures& pictures);

// How a text button looks: its pictures stretched between `borders` to
// `size`, and the font of its text.
struct ZuTextButtonSkin {
    ZuStatePictures pictures;
    ZuMargins borders;
    ZuSizeF size;
};
// Gives a button that has its text that look.
void zuSkinTextButton(ZuPushButton* button, const ZuTextButtonSkin& skin, const ZuFont& font);

// A button of pictures only, at the normal picture's size.
ZuPushButton* zuMakePictureButton(ZuGraphicsItem* parent, const wchar_t* accessibleName,
                                  const ZuStatePictures& pictures);
// A button showing only `text` centred, in `skin` and `font`.
ZuPushButton* zuMakeTextButton(ZuGraphicsItem* parent, const wchar_t* accessibleName, const ZuString& text,
                               const ZuTextButtonSkin& skin, const ZuFont& font);
