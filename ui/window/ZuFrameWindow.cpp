/*
 * Builds a top-level window as a graphics item inside its own scene and view. The layers stack
 * under one root: a full-size layer, a shadow border, and an inset content container. The
 * container holds the background, this item and a popup layer above it. The view's event handler
 * feeds native resize, move, hit-test, show and key events to the frame. The frame uses them to
 * keep the layers sized, clip rounded corners, decide which points drag or resize the window, and
 * run Tab focus and Space and shortcut clicks. Title, icon and rect set before a native window
 * exists are stored and applied on show. Each frame sits in a static list from construction to
 * destruction.
 */
#include "ui/window/ZuFrameWindow.h"

#include "ui/core/ZuCursor.h"
#include "ui/core/ZuDeferredDeleteQueue.h"
#include "ui/core/ZuWeakRef.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/paint/ZuPainter.h"
#include "ui/paint/ZuRegion.h"
#include "ui/resource/ZuPixmap.h"
#include "ui/scene/ZuDefaultViewEventHandler.h"
#include "ui/scene/ZuDragEvents.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/window/ZuWindow.h"

#include <algorithm>
#include <cmath>

ZU_DEFINE_CLASS(ZuFrameWindow, ZuWidgetItem, ZU_TAG('F', 'W', 'O', 'W'))

namespace {
std::vector<ZuFrameWindow*>& liveFrames() {
    // A function-local static, so the list exists before the first frame registers, whatever the
    // order of static initialisation.
    static std::vector<ZuFrameWindow*> frames;
    return frames;
}

void fill(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin = 0) {
    // Acts only when ZuAnchors::of returns an anchors object; the margin applies to all four
    // sides.
    if (ZuAnchors* anchors = ZuAnchors::of(item)) {
        anchors->setFill(target);
        anchors->setMargins(margin);
    }
}
} // namespace

ZuFrameWindow::ZuFrameWindow(ZuObject* owner)
    : ZuWidgetItem(nullptr, nullptr), ZuObject(owner), m_owner(owner) {
    setObjectName(L"frameWindow");
    m_attributes.set(Resizable);
    m_scene = new ZuGraphicsScene(this);
    m_view = new ZuGraphicsView(m_scene, this);
    m_scene->setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);

    // Every other layer, this frame included, is built below m_full.
    m_full = new ZuGraphicsItem();
    m_full->setObjectName(L"_fullcontentlayer");
    m_scene->addItem(m_full);
    // This is the initial size; onResize later sets it to the client size.
    m_full->setGeometry(0, 0, windowWidth(), windowHeight());

    m_border = new ZuGraphicsMarginsPixmapItem(m_full);
    m_border->setObjectName(L"border");
    m_border->setPicture(std::wstring(L"zugui:shadow.png"));
    m_border->setMargins(12, 12, 12, 12);
    m_border->setDrawCenter(false);
    m_border->setZValue(1);
    fill(m_border, m_full);

    m_container = new ZuGraphicsItem(m_full);
    m_container->setObjectName(L"contentcontainerlayer");
    // The inset leaves room around the container where the border's shadow is drawn.
    fill(m_container, m_full, m_contentMargin);

    if (ZuGraphicsFrameItem* frame = backgroundItem()) {
        // Parenting the background into the container puts it under the container's rounded-corner
        // clip.
        frame->setParentItem(m_container);
        frame->setZValue(1);
        frame->setMargins(12, 12, 12, 12);
        frame->setColor(ZuColor{143, 201, 151, 245});
        frame->setStateFlag(ZuGraphicsFrameItem::RepaintOnStateChange, false);
    }
    // This item sits above the background (z 2 over 1) and fills the container.
    setParentItem(m_container);
    setObjectName(L"window");
    setZValue(2);
    fill(this, m_container);

    // At z 3 popups draw over the content. The popup layer is not below this item, so Tab order
    // and accessibility add it explicitly.
    m_popupLayer = new ZuGraphicsItem(m_container);
    m_popupLayer->setObjectName(L"popupLayer");
    m_popupLayer->setZValue(3);
    fill(m_popupLayer, this);

    setItemFlag(Movable, true);
    setItemFlag(AcceptsHover, false);
    setWindowDragMode(DragsWindow);
    m_scene->setSpecialItem(ZuGraphicsScene::FrameWindowSlot, this);
    installViewCallbacks();
    // With no native window the drag-move is left unaccepted.
    if (ZuItemEventHandler* handler = eventHandler())
        handler->addEventListener<ZuDragMoveEvent>([this](ZuGraphicsItem*, ZuSceneEvent* event) {
            if (nativeHandle())
                event->accept(); // the system moves the window, not the item
        });
    liveFrames().push_back(this);
}

ZuFrameWindow::~ZuFrameWindow() {
    // Unregistering first means instances() never lists a frame that is being torn down.
    std::erase(liveFrames(), this);
    // The native window goes first (with the view that owns it), then the
    // item tree around this item; this item's own children go with it.
    delete m_view;
    m_view = nullptr;
    if (m_scene) {
        // This item is taken out of the anchors, the layer tree and the scene before the scene is
        // deleted. The scene's teardown of what it holds then no longer includes an object already
        // in its destructor.
        m_scene->setSpecialItem(ZuGraphicsScene::FrameWindowSlot, nullptr);
        clearAnchors();
        setParentItem(nullptr);
        m_scene->removeItem(this);
        delete m_scene;
        m_scene = nullptr;
    }
}

const std::vector<ZuFrameWindow*>& ZuFrameWindow::instances() {
    return liveFrames();
}

void ZuFrameWindow::installViewCallbacks() {
    auto* handler = m_view ? m_view->eventHandler() : nullptr;
    // Without a view handler no native events reach the frame.
    if (!handler)
        return;
    // Each ends by making this item the explicit target without accepting, so
    // the event travels on to this item and the signals connected to it.
    auto forward = [this](void (ZuFrameWindow::*step)(ZuSceneEvent*)) {
        // The frame's step runs first, so its state is updated before this item and its listeners
        // see the event.
        return [this, step](ZuGraphicsView*, ZuSceneEvent* event) {
            (this->*step)(event);
            event->setExplicitTarget(this);
        };
    };
    handler->setEventCallback<ZuResizeEvent>(forward(&ZuFrameWindow::onResize));
    handler->setEventCallback<ZuMoveEvent>(forward(&ZuFrameWindow::onMove));
    handler->setEventCallback<ZuNcHitTestEvent>(forward(&ZuFrameWindow::onHitTest));
    handler->setEventCallback<ZuWinOnShowEvent>(forward(&ZuFrameWindow::onShow));
    // Other window events skip any frame step and go straight to this item.
    handler->setEventCallback<ZuWindowEvent>(
        [this](ZuGraphicsView*, ZuSceneEvent* event) { event->setExplicitTarget(this); });
    handler->setEventCallback<ZuMouseNcToClientEvent>(
        [](ZuGraphicsView*, ZuSceneEvent*) { ZuCursor::setCursorShape(0); });
    // Key events are handled by the frame only and are not retargeted to this item.
    handler->setEventCallback<ZuKeyDownEvent>(
        [this](ZuGraphicsView*, ZuSceneEvent* event) { onKeyDown(event); });
    handler->setEventCallback<ZuKeyUpEvent>([this](ZuGraphicsView*, ZuSceneEvent* event) { onKeyUp(event); });
}

void ZuFrameWindow::onResize(ZuSceneEvent* event) {
    auto* resize = zu_cast<ZuResizeEvent>(event);
    if (!resize)
        return;
    // Only m_full is sized directly; the other layers follow it through their anchors.
    m_full->setGeometry(0, 0, resize->clientWidth, resize->clientHeight);
    m_windowRect = resize->windowRect;
    // A maximized window drops the inset, the clipping and the shadow, so its content reaches the
    // window edges.
    bool maximized = resize->sizeType == SIZE_MAXIMIZED || resize->sizeType == SIZE_MAXSHOW;
    if (maximized) {
        setContentMargin(0);
        m_container->setItemFlag(ClipsChildren, false);
        m_container->setClipPath(nullptr);
        m_border->setVisible(false);
        return;
    }
    setContentMargin(kContentMargin);
    // The content area has rounded corners: its children are clipped to them, so the
    // shadow shows through where a square background would cover it.
    if (m_cornerSize > 0) {
        // The clip is in container coordinates. For example, an 800x600 client with a margin of 10
        // gives a 780x580 rounded rect at the container's origin.
        ZuRect content{0, 0, resize->clientWidth - 2 * kContentMargin,
                       resize->clientHeight - 2 * kContentMargin};
        ZuRegion corners = ZuRegion::roundRect(content, m_cornerSize, m_cornerSize);
        m_container->setClipPath(&corners);
    } else {
        m_container->setClipPath(nullptr);
    }
    // Clipping is on only when a corner clip path has been set.
    m_container->setItemFlag(ClipsChildren, m_cornerSize > 0);
    m_border->setVisible(true);
}

void ZuFrameWindow::onMove(ZuSceneEvent* event) {
    if (auto* move = zu_cast<ZuMoveEvent>(event))
        m_windowRect = move->windowRect;
}

void ZuFrameWindow::onShow(ZuSceneEvent* event) {
    auto* show = zu_cast<ZuWinOnShowEvent>(event);
    ZuWindow* window = nativeWindow();
    HWND hwnd = nativeHandle();
    // A hide command, or a show arriving before the native window exists, changes nothing.
    if (!show || show->showCommand == SW_HIDE || !window || !hwnd)
        return;
    // Applies the title, icon and rect that were stored while no native window existed.
    window->setWindowTitle(m_title);
    window->setWindowIcon(m_icon);
    window->setWindowRect(m_windowRect);
    // Centring runs after the stored rect is applied, so it overrides that position.
    if (m_centerOnShow)
        window->centerWindow();
    if (m_windowType == 1 || m_windowType == 2) {
        LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
        SetWindowLongW(hwnd, GWL_EXSTYLE, LONG((DWORD(ex) & 0xF7FBFF77u) | 0x08000088u));
        LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        SetWindowLongW(hwnd, GWL_STYLE, LONG(DWORD(style) | 0x80000003u));
    }
    // A window that is not resizable loses the sizing border and the maximize box.
    if (!testAttribute(Resizable)) {
        LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        SetWindowLongW(hwnd, GWL_STYLE, LONG(DWORD(style) & ~DWORD(WS_THICKFRAME | WS_MAXIMIZEBOX)));
    }
}

void ZuFrameWindow::onHitTest(ZuSceneEvent* event) {
    auto* hit = zu_cast<ZuNcHitTestEvent>(event);
    if (!hit)
        return;
    HWND hwnd = nativeHandle();
    // A maximized window has no resize edges and no drag area: every point is client.
    if (hwnd && IsZoomed(hwnd)) {
        hit->result = HTCLIENT;
        return;
    }
    POINT p{hit->windowPoint.x, hit->windowPoint.y};
    // The point is relative to the window's top-left corner, matching the bands in zuFrameHitTest.
    int result = zuFrameHitTest(hit->windowRect, p, testAttribute(Resizable));
    // Only client points of a movable frame can become caption, which lets the system drag the
    // window.
    if (result == HTCLIENT && hasItemFlag(Movable) && m_scene) {
        ZuPointF scenePoint =
            m_view->mapToScene(ZuPointF{double(hit->viewPoint.x), double(hit->viewPoint.y)});
        // From the first widget under the point up through its ancestors.
        ZuGraphicsItem* start = nullptr;
        // The scan stops at the first widget, or at an item marked BlocksMouse; in that case start
        // stays null and the point stays client.
        for (ZuGraphicsItem* item : m_scene->itemsAt(scenePoint)) {
            if (zu_cast<ZuWidgetItem>(item)) {
                start = item;
                break;
            }
            if (item->hasItemFlag(BlocksMouse))
                break;
        }
        // Walk up from that widget. DefersToParent hands the choice to the next widget up, and the
        // first other mode decides: only DragsWindow turns the point into a caption. A deferring
        // label inside this frame (DragsWindow) therefore drags the window.
        for (ZuGraphicsItem* item = start; item; item = item->parentItem()) {
            auto* widget = zu_cast<ZuWidgetItem>(item);
            if (!widget || widget->windowDragMode() == DefersToParent)
                continue;
            if (widget->windowDragMode() == DragsWindow)
                result = HTCAPTION;
            break;
        }
    }
    hit->result = result;
}

// Tab and Shift+Tab walk the widgets that take Tab focus, in tree order and
// round; the scene's own focus chain has no start, so the window keeps the order.
void ZuFrameWindow::onKeyDown(ZuSceneEvent* event) {
    auto* key = zu_cast<ZuKeyDownEvent>(event);
    // Control+Tab and Alt+Tab are left alone, and Shift reverses the direction.
    if (!key || key->key != VK_TAB || (key->modifiers & (ZuKeyEvent::Control | ZuKeyEvent::Alt)))
        return;
    // The event is accepted only when focus really moved, so an unmoved Tab travels on.
    if (moveFocus(!(key->modifiers & ZuKeyEvent::Shift)))
        event->accept();
}

namespace {
void collectTabStops(ZuGraphicsItem* item, std::vector<ZuGraphicsItem*>& out) {
    for (ZuGraphicsItem* child : item->childItems()) {
        // A hidden or disabled item is skipped with its whole subtree. A non-widget is never a
        // stop, but its children may be.
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (zu_cast<ZuWidgetItem>(child) && child->hasItemFlag(ZuGraphicsItem::Focusable) &&
            (child->focusPolicy() & ZuGraphicsItem::TabFocus))
            out.push_back(child);
        collectTabStops(child, out);
    }
}
} // namespace

bool ZuFrameWindow::moveFocus(bool forward) {
    if (!m_scene)
        return false;
    std::vector<ZuGraphicsItem*> stops;
    collectTabStops(this, stops);
    // The popup layer's stops come after the window's own, as the layer is not below this item.
    collectTabStops(m_popupLayer, stops);
    if (stops.empty())
        return false;
    auto at = std::find(stops.begin(), stops.end(), m_scene->focusItem());
    size_t index = 0;
    // If focus is on none of the stops, Tab starts at the first and Shift+Tab at the last.
    if (at == stops.end())
        index = forward ? 0 : stops.size() - 1;
    else if (forward)
        index = (size_t(at - stops.begin()) + 1) % stops.size();
    else
        index = (size_t(at - stops.begin()) + stops.size() - 1) % stops.size();
    m_scene->setFocusItem(stops[index], forward ? TabFocusReason : BacktabFocusReason);
    // Reports whether focus actually landed on the chosen stop.
    return m_scene->focusItem() == stops[index];
}

// What a click delivers, through the same route.
void ZuFrameWindow::clickItem(ZuGraphicsItem* item) {
    // Disabled items get no click, and neither does anything when the frame has no scene.
    if (!item || !item->isEnabled() || !m_scene)
        return;
    ZuMouseClickedEvent clicked;
    clicked.setClickedItem(item);
    clicked.buttons = LeftButton;
    m_scene->sendEvent(&clicked);
}

void ZuFrameWindow::onKeyUp(ZuSceneEvent* event) {
    auto* key = zu_cast<ZuKeyUpEvent>(event);
    // Keys act on release, and any Shift or Control turns off both Space and shortcuts.
    if (!key || (key->modifiers & (ZuKeyEvent::Shift | ZuKeyEvent::Control)))
        return;
    ZuGraphicsItem* focus = m_scene ? m_scene->focusItem() : nullptr;
    // Space presses the focused button.
    if (key->key == VK_SPACE && !(key->modifiers & ZuKeyEvent::Alt) && zu_cast<ZuPushButton>(focus)) {
        clickItem(focus);
        return;
    }
    // Shortcuts map a virtual-key code to an item id that is looked up at press time; clickItem
    // ignores a null lookup.
    auto it = m_shortcuts.find(int(key->key));
    if (it == m_shortcuts.end())
        return;
    // Without Alt, a shortcut key typed into an edit stays text; with Alt it fires anywhere.
    if (!(key->modifiers & ZuKeyEvent::Alt) && focus && focus->inherits("ZuSimpleEdit"))
        return;
    clickItem(ZuGraphicsItem::itemById(it->second));
}

void ZuFrameWindow::setContentMargin(int margin) {
    // An unchanged margin returns early, so repeated resize events leave the anchors alone.
    if (margin == m_contentMargin)
        return;
    m_contentMargin = margin;
    // Only updates the anchors the container already has, which the constructor's fill set up.
    if (ZuAnchors* anchors = ZuAnchors::existing(m_container)) {
        anchors->setLeftMargin(margin);
        anchors->setTopMargin(margin);
        anchors->setRightMargin(margin);
        anchors->setBottomMargin(margin);
    }
}

void ZuFrameWindow::setWindowTitle(const std::wstring& text) {
    // Stored for onShow, and applied at once only if the native window exists.
    m_title = text;
    if (ZuWindow* window = nativeWindow(); window && window->nativeHandle())
        window->setWindowTitle(text);
}

void ZuFrameWindow::setWindowIcon(int resourceId) {
    // Same rule as the title: stored, then applied now only if the native window exists.
    m_icon = resourceId;
    if (ZuWindow* window = nativeWindow(); window && window->nativeHandle())
        window->setWindowIcon(resourceId);
}

void ZuFrameWindow::setWindowRect(int left, int top, int right, int bottom) {
    m_windowRect = {left, top, right, bottom};
    if (ZuWindow* window = nativeWindow(); window && window->nativeHandle()) {
        window->setWindowRect(m_windowRect);
        return; // the layers follow from the resize event
    }
    // No native window means no resize event, so the layers are sized here.
    m_full->setGeometry(0, 0, windowWidth(), windowHeight());
}

void ZuFrameWindow::setAttribute(int bit, bool on) {
    // Out-of-range bits are ignored, and testAttribute reports them as false.
    if (bit >= 0 && bit < AttributeCount)
        m_attributes.set(size_t(bit), on);
}

bool ZuFrameWindow::testAttribute(int bit) const {
    return bit >= 0 && bit < AttributeCount && m_attributes.test(size_t(bit));
}

void ZuFrameWindow::setBackgroundColor(ZuColor colour) {
    if (ZuGraphicsFrameItem* frame = backgroundItem())
        frame->setColor(colour);
}

ZuColor ZuFrameWindow::backgroundColor() const {
    ZuGraphicsFrameItem* frame = backgroundItem();
    return frame ? frame->color() : ZuColor{};
}

ZuWindow* ZuFrameWindow::nativeWindow() const {
    return m_view ? m_view->window() : nullptr;
}

HWND ZuFrameWindow::nativeHandle() const {
    ZuWindow* window = nativeWindow();
    return window ? window->nativeHandle() : nullptr;
}

bool ZuFrameWindow::showWindow(int showCommand) {
    if (!m_view)
        return false;
    ZuWindow* window = m_view->window();
    // The native window is created on the first show.
    if (!window) {
        window = new ZuWindow(m_view);
        if (!window)
            return false;
        m_view->setWindow(window, true);
    }
    // Until a native handle exists, the destroyed hook is disconnected before it is connected, so
    // it is never connected twice.
    if (!window->nativeHandle()) {
        window->disconnectFinalDestroyed(this, &ZuFrameWindow::onNativeDestroyed);
        window->connectFinalDestroyed(this, &ZuFrameWindow::onNativeDestroyed);
    }
    if (showCommand != SW_HIDE)
        setVisible(true);
    ZuWeakRef self(this);
    // The weak reference is checked after show, so no member is touched if this frame was deleted
    // during it.
    if (!window->show(showCommand, m_windowRect) || !self.get())
        return false;
    SIZE client = window->clientSize();
    ZuRectF whole{0, 0, double(client.cx), double(client.cy)};
    // Scene rect and viewport are set to the client size only while empty, so sizes set earlier
    // are kept.
    if (m_view->sceneRect().width <= 0 || m_view->sceneRect().height <= 0)
        m_view->setSceneRect(whole);
    if (m_view->viewport().width <= 0 || m_view->viewport().height <= 0)
        m_view->setViewport(whole);
    return true;
}

void ZuFrameWindow::close() {
    setVisible(false);
    ZuWindow* window = nativeWindow();
    // With no native window there is nothing to destroy, so the destroyed handling runs at once.
    if (!window || !window->nativeHandle()) {
        onNativeDestroyed();
        return;
    }
    window->disconnectFinalDestroyed(this, &ZuFrameWindow::onNativeDestroyed);
    window->connectFinalDestroyed(this, &ZuFrameWindow::onNativeDestroyed);
    // Any DeleteOnClose deletion then happens in onNativeDestroyed, deferred through
    // zuDeleteLater.
    window->destroy();
}

void ZuFrameWindow::onNativeDestroyed() {
    if (testAttribute(DeleteOnClose))
        zuDeleteLater(this);
}

// Maps a window-relative point to a resize area using a 4-pixel band. A window that is not
// resizable is client everywhere.
int zuFrameHitTest(const RECT& windowRect, POINT p, bool resizable) {
    if (!resizable)
        return HTCLIENT;
    const int b = 4;
    // w and h are one more than right minus left. For example, a rect from 0 to 400 gives w 401,
    // so the right band is x 397..400.
    const int w = windowRect.right - windowRect.left + 1, h = windowRect.bottom - windowRect.top + 1;
    auto in = [&p](int left, int top, int right, int bottom) {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    };
    // Tests run in order and the first match wins.
    if (in(0, 0, b - 1, b - 1))
        return HTTOPLEFT;
    if (in(0, b, b - 1, h - b - 1))
        return HTLEFT;
    if (in(w - b, 0, w - 1, b - 1))
        return HTTOPRIGHT;
    if (in(w - b, b, w - 1, h - b - 1))
        return HTRIGHT;
    if (in(b, 0, w - b - 1, b - 1))
        return HTTOP;
    if (in(0, h - b, b - 1, h - 1))
        return HTBOTTOMLEFT;
    // The bottom-right grip is larger than the edges.
    if (in(w - b - 10, h - b - 10, w - 1, h - 1))
        return HTBOTTOMRIGHT;
    // Only the part of the bottom band left of the grip is reached here, that is x from 4 to w-15.
    if (in(b, h - b, w - b - 1, h - 1))
        return HTBOTTOM;
    return HTCLIENT;
}
