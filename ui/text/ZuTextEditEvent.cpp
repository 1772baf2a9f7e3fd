/*
 * Registers the edit event class; all its data lives in the header.
 */
#include "ui/text/ZuTextEditEvent.h"

ZU_DEFINE_CLASS(ZuTextEditEvent, ZuWidgetEvent, 0)
