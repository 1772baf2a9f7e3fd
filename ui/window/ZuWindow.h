#pragma once

#include "ui/core/ZuConnectionList.h"
#include "ui/core/ZuObject.h"
#include "ui/core/ZuRttiObject.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/window/ZuWindowAdapter.h"

#include <windows.h>

#include <string>

class ZuGraphicsView;

// Owns one native window of class "ZUI_HOST_WINDOW" and reports its creation
// and destruction; every other message goes to the adapter.
class ZuWindow : public ZuObject, public ZuRttiObject, public ZuSignalReceiver {
    ZU_DECLARE_CLASS(ZuWindow)
public:
    static constexpr DWORD kDefaultStyle =
        WS_POPUP | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    static constexpr DWORD kDefaultExStyle = WS_EX_LAYERED | WS_EX_APPWINDOW;
    static constexpr const wchar_t* kClassName = L"ZUI_HOST_WINDOW";

    explicit ZuWindow(ZuGraphicsView* view = nullptr, ZuObject* owner = nullptr);
    // Destroys the native window first.
    ~ZuWindow() override;

    // False (logged once) when the class cannot be registered or the window
    // not created; then no native window exists.
    bool create();
    // Creates the window when there is none, applies the inclusive rectangle,
    // sends the show event and calls ShowWindow.
    bool show(int showCommand, const RECT& rect);
    void destroy();

    void setWindowTitle(const std::wstring& text);
    const std::wstring& windowTitle() const { return m_text; }
    void setWindowIcon(int resourceId);
    // Left, top, right, bottom with inclusive right and bottom.
    void setWindowRect(const RECT& rect);
    void centerWindow();
    SIZE clientSize() const;
    HWND nativeHandle() const { return m_hwnd; }
    // The owner window of a pop-up; set before creation.
    void setOwnerHandle(HWND owner) { m_owner = owner; }
    void setStyles(DWORD style, DWORD exStyle) {
        m_style = style;
        m_exStyle = exStyle;
    }

    ZuGraphicsView* view() const { return m_view; }
    ZuWindowAdapter& adapter() { return m_adapter; }

    template <typename R> void connectCreated(R* receiver, void (R::*method)()) {
        if (receiver)
            m_created.append(ZuConnectionList::make(receiver, method));
    }
    template <typename R> void connectDestroyed(R* receiver, void (R::*method)()) {
        if (receiver)
            m_destroyed.append(ZuConnectionList::make(receiver, method));
    }
    template <typename R> void connectFinalDestroyed(R* receiver, void (R::*method)()) {
        if (receiver)
            m_finalDestroyed.append(ZuConnectionList::make(receiver, method));
    }
    template <typename R> void disconnectFinalDestroyed(R* receiver, void (R::*method)()) {
        if (receiver)
            m_finalDestroyed.remove(ZuConnectionList::make(receiver, method));
    }

    // The window object of a live handle, or null.
    static ZuWindow* fromHandle(HWND hwnd);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static bool registerClass();
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void bind(HWND hwnd);
    void unbind();

    HWND m_hwnd = nullptr;
    HWND m_owner = nullptr;
    DWORD m_style = kDefaultStyle;
    DWORD m_exStyle = kDefaultExStyle;
    std::wstring m_text;
    ZuGraphicsView* m_view;
    ZuWindowAdapter m_adapter;
    ZuConnectionList m_created;
    ZuConnectionList m_destroyed;
    ZuConnectionList m_finalDestroyed;
};
