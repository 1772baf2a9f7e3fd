#pragma once

#include "ui/scene/ZuWinEvents.h"

class ZuGraphicsItem;

// Sent by a message box to itself when one of its buttons closes it, so that
// the window connected to its signals learns which one.
class ZuMessageBoxEvent : public ZuWidgetEvent {
    ZU_DECLARE_CLASS(ZuMessageBoxEvent)
public:
    explicit ZuMessageBoxEvent(ZuGraphicsItem* clicked = nullptr) : button(clicked) {}
    ZuGraphicsItem* button; // OK, Cancel or close
};
