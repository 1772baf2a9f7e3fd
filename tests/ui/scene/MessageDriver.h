/*
 * Feeds a ZuGraphicsView left-button mouse and keyboard messages without a window. send turns one
 * message into a Zu event, and the helpers below build move, press, drag, release and click
 * sequences from it. m_last keeps the point of the previous mouse message so each move event
 * carries a delta. Window, view and screen points are all set to the same coordinate.
 */
#pragma once

#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"

#include <windows.h>
#include <windowsx.h>

// Turns window messages into the events a window adapter sends to its view.
// A double-click is what Windows sends for it (down, up, double-click, up),
// and the adapter answers the double-click message with a double-click event
// followed by a second button-down.
class MessageDriver {
public:
    explicit MessageDriver(ZuGraphicsView* view) : m_view(view) {}

    // Returns the view's sendEvent result, or false for messages not listed; modifiers reach only
    // key-down events.
    bool send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, uint8_t modifiers = 0) {
        switch (message) {
        case WM_MOUSEMOVE: {
            ZuMouseMoveEvent event;
            fill(event, lParam, wParam & MK_LBUTTON ? 1 : 0);
            // Delta from the last mouse message: a press at (10, 10) then a drag to (15, 12) gives
            // (5, 2).
            event.delta = {event.windowPoint.x - m_last.x, event.windowPoint.y - m_last.y};
            m_last = event.windowPoint;
            return m_view->sendEvent(&event);
        }
        case WM_LBUTTONDOWN: {
            ZuMouseDownEvent event;
            fill(event, lParam, 1);
            m_last = event.windowPoint;
            return m_view->sendEvent(&event);
        }
        case WM_LBUTTONDBLCLK: {
            ZuMouseDbClickEvent click;
            fill(click, lParam, 1);
            m_last = click.windowPoint;
            // The double-click's own result is dropped; send returns that of the extra down.
            m_view->sendEvent(&click);
            ZuMouseDownEvent down;
            fill(down, lParam, 1);
            return m_view->sendEvent(&down);
        }
        case WM_LBUTTONUP: {
            ZuMouseUpEvent event;
            fill(event, lParam, 1);
            m_last = event.windowPoint;
            return m_view->sendEvent(&event);
        }
        case WM_KEYDOWN: {
            ZuKeyDownEvent event(wParam, lParam);
            event.modifiers = modifiers;
            return m_view->sendEvent(&event);
        }
        case WM_CHAR: {
            ZuCharEvent event(wParam, lParam);
            return m_view->sendEvent(&event);
        }
        }
        return false;
    }
    void move(int x, int y) { send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void press(int x, int y) { send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void drag(int x, int y) { send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void release(int x, int y) { send(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void click(int x, int y) {
        move(x, y);
        press(x, y);
        release(x, y);
    }
    void doubleClick(int x, int y) {
        click(x, y);
        send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        release(x, y);
    }

private:
    static void fill(ZuMouseEvent& event, LPARAM lParam, int buttons) {
        // GET_X_LPARAM keeps the sign, so points left of or above the view stay negative.
        event.windowPoint = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        event.viewPoint = event.windowPoint;
        event.screenPoint = event.windowPoint;
        event.buttons = buttons;
    }
    ZuGraphicsView* m_view;
    ZuPoint m_last;
};
