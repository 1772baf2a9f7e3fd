/*
 * Defines the two button skins shared by the installer's pages and the small builders they reuse:
 * the title picture, the close button, the root item each page is built on and the separator line.
 * Each builder makes its item under the given parent, anchors it where the page expects it and
 * returns it. The line alone is left unanchored, so the caller places it.
 */
#include "setup/windows/SetupWidgets.h"

#include "ui/layout/ZuAnchoring.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/widgets/ZuWidgetItem.h"

// Five state pictures, the fifth repeating the hover picture, then the horizontal stretch margins
// and the 90 x 30 size.
const ZuTextButtonSkin kSetupOkSkin{{L"setup:button_normal.png", L"setup:button_hover.png",
                                     L"setup:button_click.png", L"setup:button_disable.png",
                                     L"setup:button_hover.png"},
                                    {15, 0, 15, 0},
                                    {90, 30}};

// Only three pictures, so a button that needs a disabled look has to set one itself, as the finish
// button does.
const ZuTextButtonSkin kSetupWideSkin{
    {L"setup:button_normal_custom.png", L"setup:button_hover_custom.png", L"setup:button_click_custom.png"},
    {20, 0, 20, 0},
    {106, 36}};

ZuGraphicsPixmapItem* makeSetupTitle(ZuGraphicsItem* window) {
    ZuGraphicsPixmapItem* title = zuMakePicture(window, L"setup:title.png");
    // Ten pixels in from the window's left and top edges.
    zuAnchorEdges(title, window, ZuAnchors::Left | ZuAnchors::Top, {10, 10, 0, 0});
    return title;
}

ZuPushButton* makeSetupCloseButton(ZuGraphicsItem* window) {
    ZuPushButton* close =
        zuMakePictureButton(window, L"closeButton",
                            {L"setup:normal_close.png", L"setup:hover_close.png", L"setup:press_close.png"});
    // No margins, so the button sits flush in the top-right corner.
    zuAnchorEdges(close, window, ZuAnchors::Top | ZuAnchors::Right);
    return close;
}

ZuWidgetItem* makeSetupPageRoot(ZuGraphicsItem* container) {
    auto* root = new ZuWidgetItem(container);
    if (!root)
        return nullptr;
    // The root always covers the whole container, so anchoring children to the root is the same as
    // anchoring them to the page.
    ZuAnchors::of(root)->setFill(container);
    // A press on any part of the page that no control takes moves the window.
    root->setWindowDragMode(ZuWidgetItem::DragsWindow);
    return root;
}

ZuGraphicsMarginsPixmapItem* makeSetupLine(ZuGraphicsItem* parent) {
    // Only the left and right 2 pixels are kept unstretched, so the line can be anchored to any
    // width.
    return zuMakeStretchedPicture(parent, L"setup:line.png", {2, 0, 2, 0});
}
