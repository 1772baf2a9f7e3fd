#pragma once

#include "ui/core/ZuObject.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/paint/ZuColor.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuWidgetItem.h"

#include <windows.h>

#include <bitset>
#include <map>
#include <string>
#include <vector>

class ZuGraphicsMarginsPixmapItem;
class ZuGraphicsScene;
class ZuGraphicsView;
class ZuSceneEvent;
class ZuWindow;

// A top-level window: a widget in a scene of its own, shown through a view in
// a borderless layered native window, with a drop shadow, a content area, a
// popup layer, the non-client hit test that moves and sizes the window, and
// title, icon and geometry kept until the native window exists.
class ZuFrameWindow : public ZuWidgetItem, public ZuObject, public ZuSignalReceiver {
    ZU_DECLARE_CLASS(ZuFrameWindow)
public:
    enum Attribute : int { DeleteOnClose = 55, Resizable = 133, AttributeCount = 160 };
    static constexpr int kContentMargin = 8;

    explicit ZuFrameWindow(ZuObject* owner = nullptr);
    ~ZuFrameWindow() override;

    void setWindowTitle(const std::wstring& text);
    const std::wstring& windowTitle() const { return m_title; }
    void setWindowIcon(int resourceId);
    int windowIcon() const { return m_icon; }
    // Inclusive right and bottom.
    void setWindowRect(int left, int top, int right, int bottom);
    void setWindowGeometry(int x, int y, int width, int height) {
        setWindowRect(x, y, x + width - 1, y + height - 1);
    }
    void resizeWindow(int width, int height) {
        setWindowGeometry(m_windowRect.left, m_windowRect.top, width, height);
    }
    void setWindowHeight(int height) { resizeWindow(windowWidth(), height); }
    RECT windowRect() const { return m_windowRect; }
    int windowWidth() const { return m_windowRect.right - m_windowRect.left + 1; }
    int windowHeight() const { return m_windowRect.bottom - m_windowRect.top + 1; }
    void setCenterOnShow(bool on) { m_centerOnShow = on; }
    void setCornerSize(int size) { m_cornerSize = size; }
    int cornerSize() const { return m_cornerSize; }
    // 1 and 2 make a topmost tool pop-up.
    void setWindowType(int type) { m_windowType = type; }
    int windowType() const { return m_windowType; }
    int contentMargin() const { return m_contentMargin; }

    void setAttribute(int bit, bool on);
    bool testAttribute(int bit) const;
    void setBackgroundColor(ZuColor colour);
    ZuColor backgroundColor() const;
    void setShortcut(int virtualKey, uint32_t itemId) { m_shortcuts[virtualKey] = itemId; }

    // Creates (when needed) and shows the native window with the stored rectangle.
    bool showWindow(int showCommand);
    void hide() { showWindow(SW_HIDE); }
    void close();
    HWND nativeHandle() const;
    ZuWindow* nativeWindow() const;

    ZuGraphicsScene* frameScene() const { return m_scene; }
    ZuGraphicsView* view() const { return m_view; }
    ZuGraphicsMarginsPixmapItem* shadowItem() const { return m_border; }
    ZuGraphicsItem* contentContainer() const { return m_container; }
    ZuGraphicsItem* fullContentLayer() const { return m_full; }
    ZuGraphicsItem* popupLayer() const { return m_popupLayer; }

    // Every frame window alive, in creation order.
    static const std::vector<ZuFrameWindow*>& instances();

private:
    void installViewCallbacks();
    void onResize(ZuSceneEvent* event);
    void onMove(ZuSceneEvent* event);
    void onShow(ZuSceneEvent* event);
    void onHitTest(ZuSceneEvent* event);
    void onKeyDown(ZuSceneEvent* event);
    void onKeyUp(ZuSceneEvent* event);
    bool moveFocus(bool forward);
    void clickItem(ZuGraphicsItem* item);
    void onNativeDestroyed();
    void setContentMargin(int margin);

    ZuObject* m_owner;
    ZuGraphicsView* m_view = nullptr;
    ZuGraphicsScene* m_scene = nullptr;
    ZuGraphicsMarginsPixmapItem* m_border = nullptr;
    ZuGraphicsItem* m_popupLayer = nullptr;
    ZuGraphicsItem* m_full = nullptr;
    ZuGraphicsItem* m_container = nullptr;
    std::wstring m_title = L"Tamble Engine";
    int m_icon = 101;
    RECT m_windowRect{0, 0, 639, 479};
    bool m_centerOnShow = true;
    int m_cornerSize = 5;
    int m_windowType = 0;
    int m_contentMargin = kContentMargin;
    std::bitset<AttributeCount> m_attributes;
    std::map<int, uint32_t> m_shortcuts;
};

// The non-client hit-test code of a window point for a window of that
// inclusive rectangle: edges and corners when resizable, else HTCLIENT.
int zuFrameHitTest(const RECT& windowRect, POINT windowPoint, bool resizable);
