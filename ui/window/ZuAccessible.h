#pragma once

#include <windows.h>

class ZuAccessibleBase;
class ZuGraphicsItem;
class ZuGraphicsView;

// The accessible object of a widget, or of a text or named item inside a
// plain widget, and a new reference to it; null for a null item or when out
// of memory.
ZuAccessibleBase* zuAccessibleFor(ZuGraphicsItem* item);
// Answers WM_GETOBJECT (OBJID_CLIENT) for the frame window shown in `view`:
// true with the result of LresultFromObject when it is positive.
bool zuAccessibleResult(ZuGraphicsView* view, WPARAM wParam, LRESULT& result);
