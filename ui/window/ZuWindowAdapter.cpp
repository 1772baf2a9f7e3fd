/*
 * Turns raw window messages into scene events for a graphics view, and presents the view's paint
 * output from a back buffer. attach gives it the handle and installs an invalidator on the view;
 * detach removes both, and a null handle makes handleMessage report every message as unhandled.
 * Painting sends a paint event into the back buffer, then pushes it to the screen with
 * UpdateLayeredWindow for a layered window or BitBlt otherwise. The non-client press flags and
 * m_lastInNonClient link the button and move handlers so that releases lost in the system's move
 * and size loops are still sent. Mouse coordinates follow one rule: window pixels equal view
 * coordinates.
 */
#include "ui/window/ZuWindowAdapter.h"

#include "ui/core/ZuWeakRef.h"
#include "ui/paint/ZuPainter.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"
#include "ui/window/ZuAccessible.h"
#include "ui/window/ZuWindow.h"

#include <objbase.h>
#include <shellapi.h>
#include <windowsx.h>

ZU_DEFINE_CLASS(ZuWindowAdapter, ZuRttiObject, ZU_TAG('W', 'A', 'E', 'R'))

namespace {
RECT inclusiveWindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // GetWindowRect's right and bottom are exclusive. A 640×480 window at (100,100) gives
    // {100,100,740,580}, which becomes {100,100,739,579} here.
    return {r.left, r.top, r.right - 1, r.bottom - 1};
}
POINT pointFrom(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}
} // namespace

ZuWindowAdapter::ZuWindowAdapter() {
    // Each adapter initialises COM on its own thread, and the destructor uninitialises only when
    // that call succeeded, so the calls stay paired.
    HRESULT hr = CoInitialize(nullptr);
    m_comInitialized = SUCCEEDED(hr);
}

ZuWindowAdapter::~ZuWindowAdapter() {
    detach();
    if (m_comInitialized)
        CoUninitialize();
}

void ZuWindowAdapter::attach(ZuWindow* window, ZuGraphicsView* view) {
    m_window = window;
    m_hwnd = window ? window->nativeHandle() : nullptr;
    m_view = view;
    readLayered();
    if (m_view)
        m_view->setInvalidator([this](const ZuRect& rect) { invalidate(rect); });
}

void ZuWindowAdapter::detach() {
    if (m_view)
        m_view->setInvalidator(nullptr);
    m_view = nullptr;
    // m_window is kept, and only the handle and view are dropped.
    m_hwnd = nullptr;
}

void ZuWindowAdapter::readLayered() {
    m_layered = m_hwnd && (GetWindowLongW(m_hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

bool ZuWindowAdapter::alive() const {
    return m_hwnd != nullptr;
}

void ZuWindowAdapter::invalidate(const ZuRect& rect) {
    if (!m_hwnd)
        return;
    // A rectangle with zero or negative width or height invalidates the whole window. Otherwise
    // {10,20,30,40}, given as x, y, width, height, becomes the RECT {10,20,40,60}.
    bool whole = rect.width <= 0 || rect.height <= 0;
    // The region is cleared in the back buffer too, so the next paint draws over transparent
    // pixels rather than the old frame.
    if (m_backBuffer.begin()) {
        m_backBuffer.clearRect(rect);
        m_backBuffer.end();
    }
    if (whole) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    }
    RECT r{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    InvalidateRect(m_hwnd, &r, FALSE);
}

void ZuWindowAdapter::resizeBackBuffer() {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int width = client.right - client.left, height = client.bottom - client.top;
    // The buffer is reallocated only when the client size really changes.
    if (width != m_backBuffer.width() || height != m_backBuffer.height())
        m_backBuffer.resize(width, height);
}

void ZuWindowAdapter::paint(HDC dc, const RECT* updateRect) {
    if (!m_hwnd)
        return;
    // A buffer never sized yet, reported as width 0, is sized on first paint.
    if (m_backBuffer.width() == 0)
        resizeBackBuffer();
    if (!m_backBuffer.begin())
        return;
    ZuWeakRef window(m_window);
    // The handle is copied first because a receiver of the paint event may detach the adapter and
    // clear m_hwnd.
    HWND hwnd = m_hwnd;
    if (m_view) {
        ZuPainter painter(&m_backBuffer);
        ZuPaintEvent event;
        event.painter = &painter;
        event.nativeWindow = m_window;
        event.setTarget(m_window);
        if (updateRect)
            event.exposedRect = {double(updateRect->left), double(updateRect->top),
                                 double(updateRect->right - updateRect->left),
                                 double(updateRect->bottom - updateRect->top)};
        m_view->sendEvent(&event);
        if (!window.get() || !m_hwnd)
            return; // the window went away while painting
    }
    // A layered window always draws through a window DC of its own, and so does a call without a
    // DC, as from WM_SIZE.
    bool ownDc = m_layered || !dc;
    HDC target = ownDc ? GetDC(hwnd) : dc;
    if (m_layered) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        POINT topLeft{r.left, r.top};
        SIZE size{m_backBuffer.width(), m_backBuffer.height()};
        POINT source{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // The whole buffer is blended at the window's screen top-left with per-pixel alpha and a
        // constant alpha of 255.
        UpdateLayeredWindow(hwnd, target, &topLeft, &size, m_backBuffer.dc(), &source, 0, &blend, ULW_ALPHA);
    } else {
        BitBlt(target, 0, 0, m_backBuffer.width(), m_backBuffer.height(), m_backBuffer.dc(), 0, 0, SRCCOPY);
    }
    m_backBuffer.end();
    if (ownDc)
        ReleaseDC(hwnd, target);
    // The count goes up only when a frame actually reached the window.
    ++m_paintCount;
}

void ZuWindowAdapter::sendResize(WPARAM sizeType) {
    ZuResizeEvent event;
    event.window = m_hwnd;
    event.sizeType = static_cast<int>(sizeType);
    RECT window = inclusiveWindowRect(m_hwnd);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    event.windowWidth = window.right - window.left + 1;
    event.windowHeight = window.bottom - window.top + 1;
    // A client rectangle always starts at (0,0), so its right and bottom are its width and height.
    event.clientWidth = client.right;
    event.clientHeight = client.bottom;
    event.windowRect = window;
    m_view->sendEvent(&event);
}

void ZuWindowAdapter::sendMouse(ZuMouseEvent& event, LPARAM lParam, int buttons, bool clientPoint,
                                WPARAM nativeData) {
    POINT p = pointFrom(lParam);
    POINT screen = p, client = p;
    // Client messages carry client coordinates and non-client messages carry screen coordinates;
    // each converts to get the other.
    if (clientPoint)
        ClientToScreen(m_hwnd, &screen);
    else
        ScreenToClient(m_hwnd, &client);
    event.screenPoint = {screen.x, screen.y};
    event.windowPoint = {client.x, client.y};
    event.viewPoint = event.windowPoint; // window pixels are view coordinates
    event.buttons = buttons;
    event.nonClient = clientPoint ? 0 : 1;
    event.nativeData = nativeData;
    if (auto* move = zu_cast<ZuMouseMoveEvent>(&event))
        move->delta = {event.viewPoint.x - m_lastViewPoint.x, event.viewPoint.y - m_lastViewPoint.y};
    m_lastViewPoint = event.viewPoint;
    if (m_view)
        m_view->sendEvent(&event);
}

void ZuWindowAdapter::clientButton(UINT message, LPARAM lParam) {
    // Buttons are bit values: left 1, right 2, middle 4.
    int button = 1;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK)
        button = 2;
    else if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP || message == WM_MBUTTONDBLCLK)
        button = 4;
    HWND hwnd = m_hwnd;
    ZuWeakRef window(m_window);
    switch (message) {
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        ZuMouseDbClickEvent click;
        sendMouse(click, lParam, button, true, 0);
        if (!window.get() || !m_hwnd)
            return;
        // A left or middle double click sends the double-click event and then a down event as
        // well. A right double click sends only a down event.
        [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        // Capture is taken before the down event, so moves and the release outside the window
        // still reach the scene.
        SetCapture(hwnd);
        ZuMouseDownEvent down;
        sendMouse(down, lParam, button, true, 0);
        return;
    }
    default: {
        ZuMouseUpEvent up;
        sendMouse(up, lParam, button, true, 0);
        // Every button-up message ends here, and capture is released after the scene has seen the
        // release.
        ReleaseCapture();
        return;
    }
    }
}

void ZuWindowAdapter::nonClientButton(UINT message, WPARAM wParam, LPARAM lParam) {
    bool right = message == WM_NCRBUTTONDOWN || message == WM_NCRBUTTONUP || message == WM_NCRBUTTONDBLCLK;
    int button = right ? 2 : 1;
    ZuWeakRef window(m_window);
    if (message == WM_NCLBUTTONDBLCLK || message == WM_NCRBUTTONDBLCLK) {
        ZuMouseDbClickEvent click;
        sendMouse(click, lParam, button, false, wParam);
        // A right double click stops after its double-click event. A left double click goes on as
        // a left press, so the non-client drag logic sees a press.
        if (right || !window.get() || !m_hwnd)
            return;
        message = WM_NCLBUTTONDOWN;
    }
    if (message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN) {
        (right ? m_ncRightDown : m_ncLeftDown) = true;
        ZuMouseDownEvent down;
        sendMouse(down, lParam, button, false, wParam);
        return;
    }
    ZuMouseUpEvent up;
    sendMouse(up, lParam, button, false, wParam);
}

void ZuWindowAdapter::nonClientMove(WPARAM wParam, LPARAM lParam) {
    // Marks that the pointer was last over non-client area, so clientMove can announce its return.
    m_lastInNonClient = true;
    // The system's move and size loops swallow the real release: the first
    // move after a non-client press stands for it.
    if (m_ncLeftDown) {
        m_ncLeftDown = false;
        nonClientButton(WM_NCLBUTTONUP, wParam, lParam);
        return;
    }
    if (m_ncRightDown) {
        m_ncRightDown = false;
        nonClientButton(WM_NCRBUTTONUP, wParam, lParam);
        return;
    }
    ZuMouseMoveEvent move;
    sendMouse(move, lParam, 0, false, wParam);
}

void ZuWindowAdapter::clientMove(LPARAM lParam) {
    ZuWeakRef window(m_window);
    // A move loop that ends with the pointer over client area leaves no
    // non-client move to stand for the release; without it the scene would
    // keep dragging and swallow every later click.
    if (m_ncLeftDown || m_ncRightDown) {
        bool right = !m_ncLeftDown;
        m_ncLeftDown = m_ncRightDown = false;
        POINT screen = pointFrom(lParam);
        ClientToScreen(m_hwnd, &screen);
        // The synthesised release carries a screen point, because nonClientButton treats its
        // lParam as screen coordinates, and HTNOWHERE as its hit code.
        nonClientButton(right ? WM_NCRBUTTONUP : WM_NCLBUTTONUP, HTNOWHERE, MAKELPARAM(screen.x, screen.y));
        if (!window.get() || !m_hwnd)
            return;
    }
    if (m_lastInNonClient) {
        m_lastInNonClient = false;
        // Sent once each time the pointer comes back from non-client area, before the first
        // ordinary move.
        ZuMouseNcToClientEvent back;
        if (m_view)
            m_view->sendEvent(&back);
        if (!window.get() || !m_hwnd)
            return;
    }
    ZuMouseMoveEvent move;
    sendMouse(move, lParam, 0, true, 0);
}

LRESULT ZuWindowAdapter::ncHitTest(LPARAM lParam) {
    POINT screen = pointFrom(lParam), client = screen;
    if (!m_view || !ScreenToClient(m_hwnd, &client))
        return HTCAPTION;
    ZuNcHitTestEvent event;
    event.window = m_hwnd;
    event.windowRect = inclusiveWindowRect(m_hwnd);
    event.screenPoint = {screen.x, screen.y};
    event.windowPoint = {client.x, client.y};
    event.viewPoint = event.windowPoint;
    event.result = HTCAPTION;
    m_view->sendEvent(&event);
    return event.result;
}

bool ZuWindowAdapter::getObject(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The low 32 bits of lParam are compared with OBJID_CLIENT; other object ids and windows
    // without a view fall to the default procedure.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !m_view)
        return false;
    return zuAccessibleResult(m_view, wParam, result);
}

LRESULT ZuWindowAdapter::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    if (!m_hwnd)
        return 0;
    // Application-defined messages become generic window events. They count as handled when the
    // view returns true or a receiver accepts the event, and the receiver's result is then
    // returned.
    if (message >= WM_USER) {
        if (!m_view)
            return 0;
        ZuWindowEvent event;
        event.window = m_hwnd;
        event.message = message;
        event.wParam = wParam;
        event.lParam = lParam;
        bool accepted = m_view->sendEvent(&event) || event.isAccepted();
        handled = accepted;
        return accepted ? event.result : 0;
    }
    switch (message) {
    case WM_MOVE: {
        if (m_view) {
            ZuMoveEvent event;
            event.window = m_hwnd;
            RECT r = inclusiveWindowRect(m_hwnd);
            POINT p = pointFrom(lParam);
            // The new origin comes from lParam, and the size is kept from the inclusive rectangle.
            // Moving a 640×480 window to (200,150) gives {200,150,839,629}.
            event.windowRect = {p.x, p.y, p.x + (r.right - r.left), p.y + (r.bottom - r.top)};
            m_view->sendEvent(&event);
        }
        handled = true;
        return 0;
    }
    case WM_SIZE: {
        ZuWeakRef window(m_window);
        // The back buffer follows the new client size before the resize event, so the scene lays
        // out into a buffer of the right size; handled stays false, so the default procedure sees
        // WM_SIZE as well.
        resizeBackBuffer();
        if (m_view)
            sendResize(wParam);
        // Repaint at once, so the layered window never shows a stale size.
        if (window.get() && m_hwnd)
            paint(nullptr, nullptr);
        return 0;
    }
    case WM_ERASEBKGND: {
        if (m_view) {
            ZuEraseBkgndEvent event;
            event.nativeWindow = m_window;
            event.setTarget(m_window);
            m_view->sendEvent(&event);
        }
        handled = true;
        // Returning 1 tells the system the background is erased, so it never paints over the back
        // buffer.
        return 1;
    }
    case WM_PAINT: {
        RECT update{};
        // The update rectangle must be read before BeginPaint validates the region; no update area
        // gives a paint without an exposed rectangle.
        bool any = GetUpdateRect(m_hwnd, &update, TRUE);
        PAINTSTRUCT ps{};
        HWND hwnd = m_hwnd;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(dc, any ? &update : nullptr);
        EndPaint(hwnd, &ps);
        handled = true;
        return 0;
    }
    case WM_GETMINMAXINFO: {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // Limits a maximised window to the work area plus 2 pixels on each side; a 1920×1040 work
        // area at (0,0) gives 1924×1044 placed at (−2,−2).
        info->ptMaxSize = {work.right - work.left + 4, work.bottom - work.top + 4};
        info->ptMaxTrackSize = info->ptMaxSize;
        info->ptMaxPosition = {work.left - 2, work.top - 2};
        handled = true;
        return 0;
    }
    // Answering 0 to WM_NCCALCSIZE makes the whole window client area, and swallowing WM_NCPAINT
    // means no system frame is ever drawn.
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_TIMER:
    case WM_CAPTURECHANGED:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
        handled = true;
        return 0;
    case WM_DROPFILES:
        // The drop handle is released without reading the dropped files.
        DragFinish(reinterpret_cast<HDROP>(wParam));
        handled = true;
        return 0;
    case WM_NCHITTEST:
        handled = true;
        return ncHitTest(lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        clientButton(message, lParam);
        handled = true;
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
        // Non-client buttons and moves are left unhandled, so the default procedure still runs the
        // system's move and size loops after the scene has seen the event.
        nonClientButton(message, wParam, lParam);
        return 0;
    case WM_NCMOUSEMOVE:
        nonClientMove(wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        clientMove(lParam);
        handled = true;
        return 0;
    case WM_MOUSEWHEEL: {
        if (m_view) {
            ZuMouseWheelEvent event;
            POINT screen = pointFrom(lParam), client = screen;
            ScreenToClient(m_hwnd, &client);
            event.screenPoint = {screen.x, screen.y};
            event.windowPoint = {client.x, client.y};
            event.viewPoint = event.windowPoint;
            event.modifiers = LOWORD(wParam);
            // The wheel delta is the signed high word of wParam, for example +120 for one notch
            // away from the user; the low word holds the modifier keys.
            event.wheelDelta = static_cast<short>(HIWORD(wParam));
            m_view->sendEvent(&event);
        }
        handled = true;
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        ZuKeyDownEvent event(wParam, lParam);
        bool accepted = m_view && (m_view->sendEvent(&event) || event.isAccepted());
        // A system key the toolkit left alone goes on to the default procedure, which
        // turns Alt+F4 into the Close command (Alt+Space reaches the system menu through
        // WM_SYSCHAR, which stays with the default procedure anyway).
        handled = message == WM_KEYDOWN || accepted;
        return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        // Releases stay here: the default procedure would put the window into the
        // system menu's keyboard mode on a lone Alt or F10, unseen on a window without
        // caption, and the next keys would go to that hidden menu.
        ZuKeyUpEvent event(wParam, lParam);
        if (m_view)
            m_view->sendEvent(&event);
        handled = true;
        return 0;
    }
    case WM_CHAR: {
        ZuCharEvent event(wParam, lParam);
        if (m_view)
            m_view->sendEvent(&event);
        handled = true;
        return 0;
    }
    case WM_COMMAND:
    case WM_SYSCOMMAND: {
        if (!m_view)
            return 0;
        ZuWinCommandEvent command;
        ZuWinSysCommandEvent sysCommand;
        // Both event objects exist, and the reference picks the one matching the message, so one
        // block fills and sends either kind.
        ZuWinCommandEventBase& event = message == WM_COMMAND
                                           ? static_cast<ZuWinCommandEventBase&>(command)
                                           : static_cast<ZuWinCommandEventBase&>(sysCommand);
        event.window = m_hwnd;
        event.wParam = wParam;
        event.lParam = lParam;
        bool accepted = m_view->sendEvent(&event) || event.isAccepted();
        handled = accepted;
        return accepted ? event.result : 0;
    }
    case WM_GETOBJECT: {
        LRESULT result = 0;
        handled = getObject(wParam, lParam, result);
        return result;
    }
    default:
        // Every other message is left unhandled for the default procedure.
        return 0;
    }
}
