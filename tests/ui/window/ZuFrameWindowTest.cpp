#include "WindowTestSupport.h"

#include "base/MemPool.h"
#include "tests/ui/layout/DebugCapture.h"
#include "ui/core/ZuDeferredDeleteQueue.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/scene/ZuDefaultViewEventHandler.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"
#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/window/ZuWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

class FrameWindowTest : public ::testing::Test {
protected:
    ZuApplication app;
};

LRESULT hitTestAt(HWND hwnd, int x, int y) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y));
}

struct HitCase {
    int x, y;
    LRESULT resizable, fixed;
};

TEST_F(FrameWindowTest, NonClientHitTestTable) {
    const int w = 300, h = 200;
    // A widget that keeps its area client (mode 0) and one that defers to the window (mode 2).
    ZuFrameWindow* frames[2] = {showFrame(100, 100, w, h, true), showFrame(100, 100, w, h, false)};
    for (ZuFrameWindow* frame : frames) {
        auto* blocking = new ZuWidgetItem(frame);
        blocking->setGeometry(40, 40, 60, 30);
        auto* deferring = new ZuWidgetItem(frame);
        deferring->setGeometry(140, 40, 60, 30);
        deferring->setWindowDragMode(ZuWidgetItem::DefersToParent);
    }
    const int m = ZuFrameWindow::kContentMargin;
    const HitCase cases[] = {
        // In the shadow (outside the content) no widget asks to drag the window.
        {3, 20, HTLEFT, HTCLIENT},
        {0, 0, HTTOPLEFT, HTCLIENT},
        {w - 1, 0, HTTOPRIGHT, HTCLIENT},
        {w - 2, 100, HTRIGHT, HTCLIENT},
        {150, 1, HTTOP, HTCLIENT},
        {2, h - 1, HTBOTTOMLEFT, HTCLIENT},
        {w - 1, h - 1, HTBOTTOMRIGHT, HTCLIENT},
        {w - 14, h - 14, HTBOTTOMRIGHT, HTCAPTION}, // the grip reaches 14 pixels in
        {w - 15, h - 15, HTCAPTION, HTCAPTION},
        {150, h - 2, HTBOTTOM, HTCLIENT},
        {150, 150, HTCAPTION, HTCAPTION},        // background drags the window
        {m + 50, m + 50, HTCLIENT, HTCLIENT},    // on the blocking widget
        {m + 150, m + 50, HTCAPTION, HTCAPTION}, // the deferring widget asks its parent
        {5, 5, HTCLIENT, HTCLIENT},              // shadow, past the border
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(hitTestAt(frames[0]->nativeHandle(), c.x, c.y), c.resizable);
        EXPECT_EQ(hitTestAt(frames[1]->nativeHandle(), c.x, c.y), c.fixed);
    }
    // A fixed-size window also loses the thick frame when shown.
    EXPECT_TRUE(GetWindowLongW(frames[0]->nativeHandle(), GWL_STYLE) & WS_THICKFRAME);
    EXPECT_FALSE(GetWindowLongW(frames[1]->nativeHandle(), GWL_STYLE) & WS_THICKFRAME);
    delete frames[0];
    delete frames[1];
}

TEST_F(FrameWindowTest, MaximizeHidesShadowAndMarginRestoreBringsThemBack) {
    ZuFrameWindow* frame = showFrame(50, 50, 320, 240);
    HWND hwnd = frame->nativeHandle();
    ASSERT_TRUE(hwnd);
    EXPECT_TRUE(frame->shadowItem()->isVisible());
    EXPECT_EQ(frame->contentMargin(), 8);
    ShowWindow(hwnd, SW_MAXIMIZE);
    pumpMessages();
    ASSERT_TRUE(IsZoomed(hwnd));
    EXPECT_FALSE(frame->shadowItem()->isVisible());
    EXPECT_EQ(frame->contentMargin(), 0);
    EXPECT_DOUBLE_EQ(frame->contentContainer()->pos().x, 0);
    EXPECT_EQ(hitTestAt(hwnd, 3, 20), HTCLIENT);
    ShowWindow(hwnd, SW_RESTORE);
    pumpMessages();
    EXPECT_TRUE(frame->shadowItem()->isVisible());
    EXPECT_EQ(frame->contentMargin(), 8);
    EXPECT_DOUBLE_EQ(frame->contentContainer()->pos().x, 8);
    delete frame;
}

class WindowEventRecorder : public ZuSignalReceiver {
public:
    void onWindowEvent(ZuGraphicsItem*, ZuWindowEvent* event) {
        messages.push_back({event->message, event->wParam, event->lParam});
        event->result = 77;
        event->accept();
    }
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Seen> messages;
};

TEST_F(FrameWindowTest, PostedUserMessageReachesWindowEventHandler) {
    ZuFrameWindow* frame = showFrame(60, 60, 200, 150);
    WindowEventRecorder recorder;
    frame->signals()->connect(&recorder, &WindowEventRecorder::onWindowEvent);
    ASSERT_TRUE(PostMessageW(frame->nativeHandle(), WM_USER + 5, 0x1234, -42));
    pumpMessages();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].message, UINT(WM_USER + 5));
    EXPECT_EQ(recorder.messages[0].wParam, WPARAM(0x1234));
    EXPECT_EQ(recorder.messages[0].lParam, LPARAM(-42));
    // An accepted event makes the message handled with its result.
    EXPECT_EQ(SendMessageW(frame->nativeHandle(), WM_USER + 5, 1, 2), 77);
    delete frame;
}

TEST_F(FrameWindowTest, DestroyingTheOnlyFrameWindowEndsTheLoopWithZero) {
    ZuFrameWindow* frame = showFrame(60, 60, 200, 150);
    frame->setAttribute(ZuFrameWindow::DeleteOnClose, true);
    ZuGuardedPtr<ZuObject> alive(frame);
    PostMessageW(frame->nativeHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(app.windowCount(), 0u);
    EXPECT_EQ(frame->nativeHandle(), nullptr);
    // deleteOnClose: gone after the deferred deletion runs.
    ZuDeferredDeleteQueue::instance()->flush();
    EXPECT_FALSE(alive);
}

class QuitWithThree : public ZuSignalReceiver {
public:
    void onWindowEvent(ZuGraphicsItem*, ZuWindowEvent*) { PostQuitMessage(3); }
};

TEST_F(FrameWindowTest, QuitRequestCodeEndsTheLoopWithThatCode) {
    ZuFrameWindow* frame = showFrame(60, 60, 200, 150);
    QuitWithThree quitter;
    frame->signals()->connect(&quitter, &QuitWithThree::onWindowEvent);
    PostMessageW(frame->nativeHandle(), WM_USER + 1, 0, 0);
    EXPECT_EQ(app.exec(), 3);
    EXPECT_NE(frame->nativeHandle(), nullptr);
    delete frame;
}

TEST_F(FrameWindowTest, NonClientPressThenMoveDeliversReleaseBeforeAnyMove) {
    ZuFrameWindow* frame = showFrame(60, 60, 200, 150);
    std::vector<std::string> log;
    auto record = [&log](const char* name) {
        return [&log, name](ZuGraphicsView*, ZuSceneEvent* event) {
            auto* mouse = zu_cast<ZuMouseEvent>(event);
            log.push_back(std::string(name) + (mouse && mouse->nonClient ? " nc" : " client"));
        };
    };
    auto* handler = frame->view()->eventHandler();
    handler->setEventCallback<ZuMouseDownEvent>(record("down"));
    handler->setEventCallback<ZuMouseUpEvent>(record("up"));
    handler->setEventCallback<ZuMouseMoveEvent>(record("move"));
    handler->setEventCallback<ZuMouseNcToClientEvent>(record("toClient"));
    HWND hwnd = frame->nativeHandle();
    RECT r{};
    GetWindowRect(hwnd, &r);
    LPARAM at = MAKELPARAM(r.left + 50, r.top + 50);
    // HTNOWHERE keeps the system's move loop out of the test.
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTNOWHERE, at);
    SendMessageW(hwnd, WM_NCMOUSEMOVE, HTNOWHERE, at);
    SendMessageW(hwnd, WM_NCMOUSEMOVE, HTNOWHERE, at);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
    EXPECT_EQ(log,
              (std::vector<std::string>{"down nc", "up nc", "move nc", "toClient client", "move client"}));
    // A move loop that ends over client area: the release comes before the client move.
    log.clear();
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTNOWHERE, at);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(61, 60));
    EXPECT_EQ(log, (std::vector<std::string>{"down nc", "up nc", "move client", "move client"}));
    delete frame;
}

uint8_t alphaOf(uint32_t bgra) {
    return uint8_t(bgra >> 24);
}

TEST_F(FrameWindowTest, BackBufferCarriesShadowAlphaAndOpaqueContent) {
    auto* frame = new ZuFrameWindow();
    frame->setCenterOnShow(false);
    frame->setBackgroundColor(ZuColor{40, 80, 120, 255});
    frame->setWindowGeometry(80, 80, 240, 180);
    frame->showWindow(SW_SHOWNOACTIVATE);
    pumpMessages();
    ZuWindow* window = frame->nativeWindow();
    ASSERT_TRUE(window && window->nativeHandle());
    const ZuWindowAdapter& adapter = window->adapter();
    ASSERT_TRUE(adapter.isLayered());
    const ZuBackBuffer& buffer = adapter.backBuffer();
    ASSERT_EQ(buffer.width(), 240);
    ASSERT_EQ(buffer.height(), 180);
    unsigned paints = adapter.paintCount();
    EXPECT_GE(paints, 1u);
    // Content: exactly the background colour, opaque.
    EXPECT_EQ(buffer.pixel(120, 90), 0xFF285078u);
    // The content's corners are rounded: each corner pixel lets the shadow through, a few pixels in
    // the content is opaque.
    for (auto [x, y] : {std::pair{8, 8}, {231, 8}, {8, 171}, {231, 171}})
        EXPECT_LT(alphaOf(buffer.pixel(x, y)), 255) << "corner " << x << ", " << y;
    EXPECT_EQ(buffer.pixel(12, 12), 0xFF285078u);
    EXPECT_EQ(buffer.pixel(227, 167), 0xFF285078u);
    // Shadow: partly transparent, growing towards the content.
    uint8_t outer = alphaOf(buffer.pixel(1, 90)), inner = alphaOf(buffer.pixel(6, 90));
    EXPECT_LT(outer, inner);
    EXPECT_GT(inner, 0);
    EXPECT_LT(inner, 255);
    // One repaint of a changed part: one more push to the layered window.
    frame->setBackgroundColor(ZuColor{200, 10, 10, 255});
    frame->frameScene()->updateTick();
    pumpMessages();
    pumpMessages();
    EXPECT_EQ(adapter.paintCount(), paints + 1);
    EXPECT_EQ(buffer.pixel(120, 90), 0xFFC80A0Au);
    EXPECT_EQ(alphaOf(buffer.pixel(1, 90)), outer);
    delete frame;
}

TEST_F(FrameWindowTest, ResizingRepaintsAtOnceAtTheNewSize) {
    auto* frame = new ZuFrameWindow();
    frame->setCenterOnShow(false);
    frame->setBackgroundColor(ZuColor{40, 80, 120, 255});
    frame->setWindowGeometry(80, 80, 240, 180);
    frame->showWindow(SW_SHOWNOACTIVATE);
    pumpMessages();
    const ZuWindowAdapter& adapter = frame->nativeWindow()->adapter();
    unsigned paints = adapter.paintCount();
    // No message is pumped: WM_SIZE itself repaints.
    frame->resizeWindow(400, 300);
    EXPECT_EQ(adapter.paintCount(), paints + 1);
    EXPECT_EQ(adapter.backBuffer().width(), 400);
    EXPECT_EQ(adapter.backBuffer().height(), 300);
    EXPECT_EQ(frame->windowWidth(), 400);
    EXPECT_DOUBLE_EQ(frame->fullContentLayer()->width(), 400);
    EXPECT_DOUBLE_EQ(frame->width(), 400 - 16);
    EXPECT_EQ(adapter.backBuffer().pixel(350, 250), 0xFF285078u);
    delete frame;
}

int hostWindowsOfThisThread() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (std::wstring(name) == ZuWindow::kClassName)
                ++*reinterpret_cast<int*>(param);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(FrameWindowTest, FailedCreationLeavesNoWindowAndLogsOnce) {
    HWND gone =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(gone);
    DestroyWindow(gone);
    DebugCapture debug;
    auto* window = new ZuWindow();
    window->setOwnerHandle(gone); // an owner that no longer exists
    EXPECT_FALSE(window->show(SW_SHOW, RECT{0, 0, 99, 99}));
    EXPECT_EQ(window->nativeHandle(), nullptr);
    EXPECT_EQ(hostWindowsOfThisThread(), 0);
    EXPECT_EQ(app.windowCount(), 0u);
    std::wstring text = debug.text();
    size_t first = text.find(L"ZuWindow::create, CreateWindowExW failed");
    ASSERT_NE(first, std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_EQ(text.find(L"ZuWindow::create", first + 1), std::wstring::npos);
    delete window;
}

TEST_F(FrameWindowTest, MessageForDestroyedWindowIsIgnored) {
    ZuFrameWindow* frame = showFrame(60, 60, 200, 150);
    WindowEventRecorder recorder;
    frame->signals()->connect(&recorder, &WindowEventRecorder::onWindowEvent);
    HWND hwnd = frame->nativeHandle();
    PostMessageW(hwnd, WM_USER + 9, 0, 0); // still queued when the window goes
    delete frame;
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(ZuWindow::fromHandle(hwnd), nullptr);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 9, 0, 0), 0);
    pumpMessages();
    EXPECT_TRUE(recorder.messages.empty());
}

// The system commands that reach the frame window, and the keys that reach its focus item.
class SystemKeyRecorder : public ZuSignalReceiver {
public:
    void onSysCommand(ZuGraphicsItem*, ZuWinSysCommandEvent* event) {
        commands.push_back(UINT(event->wParam & 0xFFF0));
        if (keepOnClose) {
            event->result = 0;
            event->accept();
        }
    }
    void onKeyDown(ZuGraphicsItem*, ZuKeyDownEvent* event) {
        keys.push_back(UINT(event->key));
        if (takeKeys)
            event->accept();
    }
    bool keepOnClose = false;
    bool takeKeys = false;
    std::vector<UINT> commands;
    std::vector<UINT> keys;
};

// Alt+F4 reaches the toolkit as a key first; what it leaves alone becomes the
// system's Close command, which closes the window unless a handler keeps it.
TEST_F(FrameWindowTest, AltF4BecomesTheCloseCommandAfterTheToolkitSawTheKey) {
    const LPARAM altDown = LPARAM(1) << 29; // the context bit of a key pressed with Alt
    struct Case {
        UINT message;
        LPARAM keyData;
        bool takeKeys, keepOnClose;
        bool closeCommand, stillOpen;
    } cases[] = {
        {WM_SYSKEYDOWN, altDown, false, false, true, false},
        {WM_SYSKEYDOWN, altDown, false, true, true, true},
        {WM_SYSKEYDOWN, altDown, true, false, false, true}, // the toolkit took the key
        {WM_KEYDOWN, 0, false, false, false, true},         // F4 alone closes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " takeKeys " << c.takeKeys
                                        << " keepOnClose " << c.keepOnClose);
        ZuFrameWindow* frame = showFrame(60, 60, 200, 150);
        auto* button = new ZuPushButton(frame);
        button->setText(L"Focus");
        frame->frameScene()->setFocusItem(button, ZuGraphicsItem::OtherFocusReason);
        SystemKeyRecorder recorder;
        recorder.takeKeys = c.takeKeys;
        recorder.keepOnClose = c.keepOnClose;
        frame->signals()->connect(&recorder, &SystemKeyRecorder::onSysCommand);
        button->signals()->connect(&recorder, &SystemKeyRecorder::onKeyDown);
        SendMessageW(frame->nativeHandle(), c.message, VK_F4, c.keyData | 1);
        pumpMessages();
        EXPECT_EQ(recorder.keys, std::vector<UINT>{VK_F4});
        EXPECT_EQ(recorder.commands, c.closeCommand ? std::vector<UINT>{SC_CLOSE} : std::vector<UINT>{});
        EXPECT_EQ(frame->nativeHandle() != nullptr, c.stillOpen);
        delete frame;
        pumpMessages();
    }
}

// Items anchored to their parent (every layer of the frame window, every
// widget's background) must leave their parent's listeners as they go.
TEST_F(FrameWindowTest, ShownFrameWindowOnTheStackGoesCleanly) {
    HWND hwnd = nullptr;
    {
        ZuFrameWindow frame;
        frame.setCenterOnShow(false);
        auto* button = new ZuPushButton(&frame);
        button->setText(L"Press me");
        auto* box = new ZuCheckBox(&frame);
        box->setText(L"Check me");
        ASSERT_TRUE(frame.showWindow(SW_SHOWNOACTIVATE));
        pumpMessages();
        hwnd = frame.nativeHandle();
        ASSERT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(app.windowCount(), 1u);
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(app.windowCount(), 0u);
}

std::vector<std::wstring> g_poolReports;

// Takes the blocks just given back (the pool hands out its last freed block
// first) and fills them, so that whatever still reads a deleted object reads
// garbage instead of its old contents. Freed by the destructor.
class FreedBlockPoison {
public:
    void poison() {
        for (size_t size = 8; size <= quor::MemPool::kMaxBlock; size += 8)
            for (int i = 0; i < 16; ++i)
                take(quor::processMemPool().alloc(size), size);
    }
    ~FreedBlockPoison() {
        for (void* block : m_blocks)
            quor::processMemPool().free(block);
    }

private:
    void take(void* block, size_t size) {
        if (!block)
            return;
        std::memset(block, 0xDD, size);
        m_blocks.push_back(block);
    }
    std::vector<void*> m_blocks;
};

void recordPoolReport(const wchar_t* message) {
    g_poolReports.emplace_back(message);
}

struct WindowPoint {
    int x, y;
};

// The centre of an item, in window pixels (the view shows the scene at 1:1).
WindowPoint childPoint(ZuGraphicsItem* item) {
    const ZuRectF r = item->sceneBoundingRect();
    return {int(r.x + r.width / 2), int(r.y + r.height / 2)};
}

// Deletes the frame window whose click reaches it, as a close action does.
class ClosingReceiver : public ZuSignalReceiver {
public:
    void onClicked(ZuGraphicsItem* item, ZuMouseClickedEvent*) {
        ++clicks;
        delete item;
        poison.poison();
    }
    int clicks = 0;
    FreedBlockPoison poison;
};

// The rest of the route (the scene's release steps, the view's hover update,
// the adapter) runs after the window, its scene and its view are gone.
TEST_F(FrameWindowTest, AFrameWindowDeletedByItsOwnClickConnectionOrHoverLeaveEndsTheRouteCleanly) {
    g_poolReports.clear();
    quor::MemPool::Reporter previous = quor::MemPool::setReporter(recordPoolReport);
    struct Case {
        const char* what;
        std::vector<UINT> messages;
    } cases[] = {
        {"a click", {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"a double-click, as Windows sends it",
         {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZuFrameWindow* frame = showFrame(60, 60, 200, 150);
        // A frame window that takes clicks itself instead of dragging the window.
        frame->setItemFlag(ZuGraphicsItem::Movable, false);
        frame->setWindowDragMode(0);
        ClosingReceiver closer;
        frame->signals()->connect<ZuMouseClickedEvent>(&closer, &ClosingReceiver::onClicked);
        HWND hwnd = frame->nativeHandle();
        ZuWeakRef frameRef(frame);
        ASSERT_EQ(hitTestAt(hwnd, 100, 75), HTCLIENT);
        for (UINT message : c.messages)
            SendMessageW(hwnd, message, message == WM_LBUTTONUP || message == WM_MOUSEMOVE ? 0 : MK_LBUTTON,
                         MAKELPARAM(100, 75));
        pumpMessages();
        ZuDeferredDeleteQueue::instance()->flush();
        EXPECT_EQ(closer.clicks, 1);
        EXPECT_TRUE(frameRef.isNull());
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(app.windowCount(), 0u);
        // The pool is fine afterwards: blocks of all sizes come and go without a report.
        std::vector<void*> blocks;
        for (size_t size = 8; size <= 256; size += 8)
            blocks.push_back(quor::processMemPool().alloc(size));
        for (void* block : blocks)
            quor::processMemPool().free(block);
    }
    // A hover leave that deletes the window: the hover update stops with it.
    {
        ZuFrameWindow* frame = showFrame(60, 60, 200, 150);
        frame->setItemFlag(ZuGraphicsItem::Movable, false);
        frame->setWindowDragMode(0);
        auto* child = new ZuWidgetItem(frame);
        child->setGeometry(20, 20, 40, 30);
        bool left = false;
        child->eventHandler()->addEventListener<ZuHoverLeaveEvent>(
            [frame, &left](ZuGraphicsItem*, ZuSceneEvent*) {
                left = true;
                delete frame;
            });
        HWND hwnd = frame->nativeHandle();
        ZuWeakRef frameRef(frame);
        const WindowPoint inside = childPoint(child);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
        ASSERT_FALSE(left);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(150, 120));
        pumpMessages();
        EXPECT_TRUE(left);
        EXPECT_TRUE(frameRef.isNull());
        EXPECT_FALSE(IsWindow(hwnd));
    }
    quor::MemPool::setReporter(previous);
    EXPECT_TRUE(g_poolReports.empty())
        << (g_poolReports.empty() ? "" : std::string(g_poolReports[0].begin(), g_poolReports[0].end()));
}

} // namespace
