/*
 * Builds the common widget base: focusable, hover-aware, taking the left button, with a background
 * frame anchored to fill it and a ZuWidgetEventHandler tied to that background. Its accessibility
 * answers are empty defaults that subclasses override.
 */
#include "ui/widgets/ZuWidgetItem.h"

#include "ui/layout/ZuAnchors.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuWidgetClasses.h"
#include "ui/widgets/ZuWidgetEventHandler.h"

ZU_DEFINE_CLASS(ZuWidgetItem, ZuGraphicsItem, ZU_TAG('W', 'T', 'I', 'M'))

namespace {
// The value is never read; only its initializer matters, because it runs zuRegisterWidgetClasses
// before main.
const bool g_widgetClassesRegistered = zuRegisterWidgetClasses();
}

ZuWidgetItem::ZuWidgetItem(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuGraphicsItem(parent, scene) {
    setItemFlag(Focusable | AcceptsHover, true);
    setFocusPolicy(ClickFocus);
    setItemFlag(StopsClickFocus | BlocksMouse | ChildrenInside | HasNoContents, true);
    setAcceptedMouseButtons(LeftButton, true);
    m_background = new ZuGraphicsFrameItem(this);
    if (m_background) {
        m_background->setObjectName(L"background");
        ZuAnchors::of(m_background)->setFill(this);
    }
    setEventHandler(new ZuWidgetEventHandler(this, m_background));
    setItemFlag(WidgetFlag, true);
}

ZuEventSignalDispatch* ZuWidgetItem::signals() {
    // Returns null when the item's handler has been replaced by one that is not a
    // ZuWidgetEventHandler.
    auto* handler = zu_cast<ZuWidgetEventHandler>(eventHandler());
    return handler ? handler->signals() : nullptr;
}

int ZuWidgetItem::accessibleRole() const {
    return 0;
}

ZuString ZuWidgetItem::accessibleClassName() const {
    return ZuString();
}

ZuString ZuWidgetItem::accessibleClassValue() const {
    return ZuString();
}

bool ZuWidgetItem::setAccessibleClassValue(const ZuString&) {
    return false;
}

void ZuWidgetItem::registerClassProperties() const {
    ZuGraphicsItem::registerClassProperties();
}
