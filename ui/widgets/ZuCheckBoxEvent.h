#pragma once

#include "ui/scene/ZuWinEvents.h"

#include <cstdint>

// Sent by a check box to itself when its state changes, so that windows
// connected to its signals learn the new state.
class ZuCheckBoxEvent : public ZuWidgetEvent {
    ZU_DECLARE_CLASS(ZuCheckBoxEvent)
public:
    explicit ZuCheckBoxEvent(bool checkedNow = false) : checked(checkedNow), value(checkedNow) {}
    uint8_t checked; // 1 when the new state is checked
    uint8_t value;   // the new state, the same value
};
