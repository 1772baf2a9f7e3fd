/*
 * Wraps one native window of the toolkit's own class and routes its window procedure back to the
 * C++ object through a handle map. create registers the class once and creates the window. The
 * object is bound to its handle on the first message, and the adapter is attached after
 * CreateWindowExW returns. handleMessage deals with creation and the two destruction messages
 * itself and passes everything else to the adapter, falling back to the default procedure. A weak
 * reference guards each point where a signal or view event may delete the object.
 */
#include "ui/window/ZuWindow.h"

#include "ui/core/ZuApplication.h"
#include "ui/core/ZuCursor.h"
#include "ui/core/ZuDebugOutput.h"
#include "ui/core/ZuPostedPayload.h"
#include "ui/core/ZuWeakRef.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuWinEvents.h"

#include <shellapi.h>

#include <map>
#include <string>

ZU_DEFINE_CLASS(ZuWindow, ZuRttiObject, ZU_TAG('W', 'I', 'N', 'W'))

namespace {
// Handle to object, for the window procedure. UI thread only.
std::map<HWND, ZuWindow*>& handleMap() {
    // The map gains an entry in bind and loses it in unbind; fromHandle returning null means no
    // object answers for that handle.
    static std::map<HWND, ZuWindow*> map;
    return map;
}

// The window being created: messages before WM_NCCREATE carry no pointer.
thread_local ZuWindow* t_creating = nullptr;

void installModuleHooks() {
    // A one-time flag, so the application and view callbacks are installed only once, by the first
    // window constructed.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The application destroys native windows and the view deletes window objects through these
    // callbacks.
    ZuApplication::setWindowDestroyer([](ZuWindow* window) { window->destroy(); });
    ZuGraphicsView::setWindowDeleter([](ZuWindow* window) { delete window; });
}
} // namespace

ZuWindow::ZuWindow(ZuGraphicsView* view, ZuObject* owner) : ZuObject(owner), m_view(view) {
    installModuleHooks();
}

ZuWindow::~ZuWindow() {
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY, and the WM_NCDESTROY case clears m_hwnd; a
    // handle still set afterwards means the call failed.
    destroy();
    if (m_hwnd)
        unbind(); // DestroyWindow failed: no message may reach this object any more
    // Also when a receiver of `destroyed` deleted this window before it could unregister.
    if (ZuApplication* app = ZuApplication::instance())
        app->unregisterWindow(this);
}

ZuWindow* ZuWindow::fromHandle(HWND hwnd) {
    auto& map = handleMap();
    auto it = map.find(hwnd);
    return it == map.end() ? nullptr : it->second;
}

bool ZuWindow::registerClass() {
    // The atom is cached in a static, so the class is registered once per module, and later calls
    // return true at once.
    static ATOM atom = 0;
    if (atom)
        return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = &ZuWindow::windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    atom = RegisterClassExW(&wc);
    if (!atom && GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
        atom = 1; // another module instance of the toolkit registered it
    if (!atom)
        zuDebugLine(L"ZuWindow::create, RegisterClassExW failed, error",
                    static_cast<long long>(GetLastError()));
    return atom != 0;
}

bool ZuWindow::create() {
    if (m_hwnd)
        return true;
    if (!registerClass())
        return false;
    // windowProc binds this object to the new handle on the first message that arrives during
    // CreateWindowExW. Until attach runs below, the adapter has no handle, so every message other
    // than create and destroy goes to the default procedure.
    t_creating = this;
    HWND hwnd =
        CreateWindowExW(m_exStyle, kClassName, nullptr, m_style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, m_owner, nullptr, GetModuleHandleW(nullptr), this);
    // The error is read straight after the call, before any other API call can overwrite it.
    DWORD error = GetLastError();
    t_creating = nullptr;
    if (!hwnd) {
        // The procedure may already have bound a handle even though creation failed; unbinding
        // removes the stale map entry.
        if (m_hwnd)
            unbind();
        zuDebugLine(L"ZuWindow::create, CreateWindowExW failed, error", static_cast<long long>(error));
        return false;
    }
    // The toolkit alone chooses the cursor.
    SetClassLongPtrW(hwnd, GCLP_HCURSOR, 0);
    DragAcceptFiles(hwnd, TRUE);
    // Attaching after creation gives the adapter the real handle and rereads the layered style,
    // which was read without a handle during WM_CREATE.
    m_adapter.attach(this, m_view);
    if (!m_text.empty())
        SetWindowTextW(hwnd, m_text.c_str());
    return true;
}

bool ZuWindow::show(int showCommand, const RECT& rect) {
    if (!m_hwnd) {
        if (!create())
            return false;
        // The stored rectangle is applied only when this call creates the window; when the window
        // already exists, show leaves its current geometry alone.
        ZuCursor::setCursorShape(0);
        setWindowRect(rect);
    }
    ZuWeakRef self(this);
    if (m_view) {
        ZuWinOnShowEvent event;
        event.window = m_hwnd;
        event.nativeWindow = this;
        event.showCommand = showCommand;
        m_view->sendEvent(&event);
        // Receivers of the show event may destroy the native window or delete this object; either
        // case ends the call with false.
        if (!self.get() || !m_hwnd)
            return false;
    }
    // The layered flag is read again just before showing, so paint uses the extended style as it
    // stands then.
    m_adapter.readLayered();
    ShowWindow(m_hwnd, showCommand);
    return self.get() && m_hwnd;
}

void ZuWindow::destroy() {
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

void ZuWindow::setWindowTitle(const std::wstring& text) {
    m_text = text;
    if (m_hwnd)
        SetWindowTextW(m_hwnd, text.c_str());
}

void ZuWindow::setWindowIcon(int resourceId) {
    if (!m_hwnd)
        return;
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    if (icon)
        SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void ZuWindow::setWindowRect(const RECT& rect) {
    if (!m_hwnd)
        return;
    RECT current{};
    GetWindowRect(m_hwnd, &current);
    // The incoming rectangle is inclusive and GetWindowRect returns an exclusive one. For example,
    // {0,0,639,479} gives 640×480, and the call is skipped when the window already sits at (0,0)
    // with that size.
    int width = rect.right - rect.left + 1, height = rect.bottom - rect.top + 1;
    if (current.left == rect.left && current.top == rect.top && current.right - current.left == width &&
        current.bottom - current.top == height)
        return;
    SetWindowPos(m_hwnd, nullptr, rect.left, rect.top, width, height, 0);
}

void ZuWindow::centerWindow() {
    if (!m_hwnd)
        return;
    RECT window{};
    GetWindowRect(m_hwnd, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT area = monitor.rcWork;
    // The window is centred on the work area unless it is a child with a parent, which centres it
    // on the parent's client area in screen coordinates, or has a visible, non-minimised owner,
    // which centres it on the owner.
    RECT around = area;
    LONG style = GetWindowLongW(m_hwnd, GWL_STYLE);
    HWND parent = GetParent(m_hwnd);
    if ((style & WS_CHILD) && parent) {
        GetClientRect(parent, &around);
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&around), 2);
    } else if (HWND owner = GetWindow(m_hwnd, GW_OWNER);
               owner && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &around);
    }
    int width = window.right - window.left, height = window.bottom - window.top;
    // With a 640-pixel-wide window and a work area from 0 to 1920, x = 960 − 320 = 640.
    int x = (around.left + around.right) / 2 - width / 2;
    int y = (around.top + around.bottom) / 2 - height / 2;
    // The window is pulled back inside the work area. The left and top checks come last, so a
    // window larger than the area is aligned to the area's left and top edges.
    if (x + width > area.right)
        x = area.right - width;
    if (x < area.left)
        x = area.left;
    if (y + height > area.bottom)
        y = area.bottom - height;
    if (y < area.top)
        y = area.top;
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
}

SIZE ZuWindow::clientSize() const {
    RECT client{};
    if (m_hwnd)
        GetClientRect(m_hwnd, &client);
    // Without a native window the size is 0×0.
    return {client.right - client.left, client.bottom - client.top};
}

void ZuWindow::bind(HWND hwnd) {
    m_hwnd = hwnd;
    handleMap()[hwnd] = this;
}

void ZuWindow::unbind() {
    handleMap().erase(m_hwnd);
    m_adapter.detach();
    m_hwnd = nullptr;
}

LRESULT CALLBACK ZuWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ZuWindow* window = fromHandle(hwnd);
    // The fallback applies only while this thread is inside create and that window is still
    // unbound, so a message for some other handle never takes the object being created.
    if (!window && t_creating && !t_creating->m_hwnd) {
        window = t_creating;
        window->bind(hwnd);
    }
    // A message for a window whose object is gone goes to the default procedure.
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return window->handleMessage(message, wParam, lParam);
}

LRESULT ZuWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = m_hwnd;
    ZuWeakRef self(this);
    switch (message) {
    case WM_CREATE:
        // Registration happens here, inside CreateWindowExW, so the application knows the window
        // before create returns.
        if (ZuApplication* app = ZuApplication::instance())
            app->registerWindow(this);
        m_adapter.readLayered();
        m_created.invoke(nullptr, nullptr);
        return 0;
    case WM_DESTROY:
        m_destroyed.invoke(nullptr, nullptr);
        // A receiver of `destroyed` may have deleted this object; the weak reference keeps the
        // next line from touching it.
        if (self.get())
            if (ZuApplication* app = ZuApplication::instance())
                app->unregisterWindow(this);
        return 1;
    case WM_NCDESTROY:
        // Messages still queued for this window are never delivered: their payloads go now.
        ZuPostedPayloads::releaseFor(hwnd);
        m_finalDestroyed.invoke(nullptr, nullptr);
        // A receiver may have deleted the object or bound it again elsewhere, so unbind runs only
        // for the same live object and the same handle.
        if (self.get() && m_hwnd == hwnd)
            unbind();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
        break;
    }
    bool handled = false;
    LRESULT result = m_adapter.handleMessage(message, wParam, lParam, handled);
    // A message the adapter left unhandled falls through to the default procedure.
    if (handled)
        return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
