#pragma once

#include "ui/paint/ZuColor.h"
#include "ui/widgets/ZuMakeItems.h"

class ZuGraphicsItem;
class ZuGraphicsMarginsPixmapItem;
class ZuGraphicsPixmapItem;
class ZuPushButton;
class ZuWidgetItem;

// What the installer's windows and pages share: their colours, button looks
// and the recurring pieces.

inline constexpr ZuColor kSetupBlue{66, 147, 210, 255}; // prompt and notice texts
inline constexpr ZuColor kSetupLinkBlue{32, 124, 187, 255};
inline constexpr ZuColor kSetupWhite{255, 255, 255, 255};

// The blue OK button of the prompts, 90 x 30.
extern const ZuTextButtonSkin kSetupOkSkin;
// The wide button of the pages (the licence's OK, the finish button), 106 x 36,
// without a disabled picture.
extern const ZuTextButtonSkin kSetupWideSkin;

// The product's title picture in the window's top-left corner.
ZuGraphicsPixmapItem* makeSetupTitle(ZuGraphicsItem* window);
// The window's close button, "closeButton", in its top-right corner.
ZuPushButton* makeSetupCloseButton(ZuGraphicsItem* window);
// The item a page is built on: it fills the page and drags the window.
ZuWidgetItem* makeSetupPageRoot(ZuGraphicsItem* container);
// The thin grey line that separates parts of a page; anchored by the caller.
ZuGraphicsMarginsPixmapItem* makeSetupLine(ZuGraphicsItem* parent);
