#pragma once

#include "ui/core/ZuGeometry.h"
#include "ui/core/ZuRttiObject.h"
#include "ui/paint/ZuPaintSurface.h"

#include <windows.h>

class ZuGraphicsView;
class ZuMouseEvent;
class ZuWindow;

// Turns native messages into toolkit events for the view, and the scene's
// pictures into pixels: a 32-bit back buffer pushed to the layered window
// once per paint.
class ZuWindowAdapter : public ZuRttiObject {
    ZU_DECLARE_CLASS(ZuWindowAdapter)
public:
    ZuWindowAdapter();
    ~ZuWindowAdapter() override;

    void attach(ZuWindow* window, ZuGraphicsView* view);
    void detach();
    // Clears that part of the back buffer to transparent and invalidates it;
    // an empty rectangle means everything.
    void invalidate(const ZuRect& rect);
    // Paints into the back buffer and pushes it to the window; `dc` may be null.
    void paint(HDC dc, const RECT* updateRect);
    // Sets `handled` when the default window procedure must not run.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    bool isLayered() const { return m_layered; }
    void readLayered();
    // What the last paint handed to UpdateLayeredWindow (or BitBlt).
    const ZuBackBuffer& backBuffer() const { return m_backBuffer; }
    // How often the window was painted (pushed to the screen).
    unsigned paintCount() const { return m_paintCount; }

private:
    bool alive() const;
    void resizeBackBuffer();
    void sendMouse(ZuMouseEvent& event, LPARAM lParam, int buttons, bool clientPoint, WPARAM nativeData);
    void clientButton(UINT message, LPARAM lParam);
    void nonClientButton(UINT message, WPARAM wParam, LPARAM lParam);
    void nonClientMove(WPARAM wParam, LPARAM lParam);
    void clientMove(LPARAM lParam);
    LRESULT ncHitTest(LPARAM lParam);
    bool getObject(WPARAM wParam, LPARAM lParam, LRESULT& result);
    void sendResize(WPARAM sizeType);

    HWND m_hwnd = nullptr;
    ZuWindow* m_window = nullptr;
    ZuGraphicsView* m_view = nullptr;
    ZuBackBuffer m_backBuffer;
    ZuPoint m_lastViewPoint;
    bool m_layered = false;
    bool m_ncLeftDown = false;
    bool m_ncRightDown = false;
    bool m_lastInNonClient = false;
    bool m_comInitialized = false;
    unsigned m_paintCount = 0;
};
