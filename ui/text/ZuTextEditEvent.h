#pragma once

#include "ui/scene/ZuWinEvents.h"

// Sent to an edit widget for every character that entered or left its
// document, so that its window hears of each change on the edit's signals.
class ZuTextEditEvent : public ZuWidgetEvent {
    ZU_DECLARE_CLASS(ZuTextEditEvent)
public:
    enum Kind : int { Inserted = 1, Removed = 2 };

    ZuTextEditEvent() = default;
    ZuTextEditEvent(int kind, wchar_t character) : kind(kind), character(character) {}

    int kind = Inserted;
    wchar_t character = 0;
};
