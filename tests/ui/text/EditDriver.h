#pragma once

#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"

#include <windows.h>

// Turns window messages into the events a window adapter sends to its view.
// A double-click is what Windows sends for it (down, up, double-click, up);
// the adapter answers the double-click with a double-click event and a second
// button-down.
class EditDriver {
public:
    explicit EditDriver(ZuGraphicsView* view) : m_view(view) {}

    template <typename E> bool mouse(int x, int y, int buttons) {
        E event;
        event.windowPoint = {x, y};
        event.viewPoint = event.windowPoint;
        event.screenPoint = event.windowPoint;
        event.buttons = buttons;
        return m_view->sendEvent(&event);
    }
    void move(int x, int y) { mouse<ZuMouseMoveEvent>(x, y, 0); }
    void press(int x, int y) { mouse<ZuMouseDownEvent>(x, y, 1); }
    void drag(int x, int y) { mouse<ZuMouseMoveEvent>(x, y, 1); }
    void release(int x, int y) { mouse<ZuMouseUpEvent>(x, y, 1); }
    void click(int x, int y) {
        move(x, y);
        press(x, y);
        release(x, y);
    }
    void doubleClick(int x, int y) {
        click(x, y);
        mouse<ZuMouseDbClickEvent>(x, y, 1);
        press(x, y);
        release(x, y);
    }
    bool key(WPARAM vk, uint8_t modifiers = 0) {
        ZuKeyDownEvent event(vk, 0);
        event.modifiers = modifiers;
        return m_view->sendEvent(&event);
    }
    // One WM_CHAR per UTF-16 unit, as the system sends them.
    void type(const wchar_t* text) {
        for (; *text; ++text) {
            ZuCharEvent event(static_cast<WPARAM>(static_cast<unsigned short>(*text)), 0);
            m_view->sendEvent(&event);
        }
    }

private:
    ZuGraphicsView* m_view;
};
