#pragma once

#include <windows.h>

#include <string>

class ZuGraphicsItem;
class ZuGraphicsView;
class ZuWidgetItem;

// Where items stand in the accessible tree: the rules the object classes and
// the entry points share. Internal to ui/window.
namespace ZuAccessibleTree {

ZuWidgetItem* nearestWidgetAncestor(ZuGraphicsItem* item);
// The text an item draws, or empty.
std::wstring textOf(const ZuGraphicsItem* item);
// A plain item with an object of its own: a text, or an item given a name.
// Only below a widget without a class role: a widget with one (a button,
// an edit) speaks for everything drawn inside it, while a plain widget (a
// page, a window, a message box) is a container whose texts are read one
// by one.
bool isExposedItem(ZuGraphicsItem* item);
// The native window and view that show an item, if any.
ZuGraphicsView* viewOf(const ZuGraphicsItem* item);
HWND handleOf(const ZuGraphicsItem* item);
bool visibleChain(const ZuGraphicsItem* item);

} // namespace ZuAccessibleTree
