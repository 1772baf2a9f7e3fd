/*
 * Collects the static class record of every listed widget, handler and event class, and taking
 * them is what brings their registrations in. ZuWidgetItem.cpp stores the result in a static, so
 * this runs during static initialisation.
 */
#include "ui/widgets/ZuWidgetClasses.h"

#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuCheckBoxEvent.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsRectItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuImageWidget.h"
#include "ui/widgets/ZuLabel.h"
#include "ui/widgets/ZuMessageBox.h"
#include "ui/widgets/ZuMessageBoxEvent.h"
#include "ui/widgets/ZuProgressBar.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/widgets/ZuScrollArea.h"
#include "ui/widgets/ZuScrollBar.h"
#include "ui/widgets/ZuWidgetEventHandler.h"
#include "ui/widgets/ZuWidgetItem.h"

bool zuRegisterWidgetClasses() {
    // Taking each record links its file, whose hook registers it.
    const ZuClassRecord* records[] = {
        ZuWidgetItem::staticRecord(),         ZuWidgetEventHandler::staticRecord(),
        ZuGraphicsFrameItem::staticRecord(),  ZuGraphicsMarginsPixmapItem::staticRecord(),
        ZuGraphicsPixmapItem::staticRecord(), ZuGraphicsSimpleTextItem::staticRecord(),
        ZuGraphicsRectItem::staticRecord(),   ZuPushButton::staticRecord(),
        ZuCheckBox::staticRecord(),           ZuCheckBoxEventHandler::staticRecord(),
        ZuCheckBoxEvent::staticRecord(),      ZuLabel::staticRecord(),
        ZuImageWidget::staticRecord(),        ZuProgressBar::staticRecord(),
        ZuScrollBar::staticRecord(),          ZuScrollBarEventHandler::staticRecord(),
        ZuScrollArea::staticRecord(),         ZuMessageBox::staticRecord(),
        ZuMessageBoxEvent::staticRecord(),
    };
    bool all = true;
    // Once one record is null, the && stops looking at the rest, and the result is false whatever
    // follows.
    for (const ZuClassRecord* record : records)
        all = all && record != nullptr;
    return all;
}
