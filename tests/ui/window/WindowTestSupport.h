#pragma once

#include "ui/core/ZuApplication.h"
#include "ui/window/ZuFrameWindow.h"

#include <windows.h>

// Handles every message already waiting for this thread. A quit request
// (closing a test's last window posts one) is dropped: tests that look for it
// run the application's loop instead.
inline void pumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A frame window at a fixed place on the screen, shown without centring.
inline ZuFrameWindow* showFrame(int x, int y, int width, int height, bool resizable = true) {
    auto* frame = new ZuFrameWindow();
    frame->setCenterOnShow(false);
    frame->setAttribute(ZuFrameWindow::Resizable, resizable);
    frame->setWindowGeometry(x, y, width, height);
    frame->showWindow(SW_SHOWNOACTIVATE);
    pumpMessages();
    return frame;
}
