// Heap payloads of posted messages: taken back only by the pointer this process
// posted, freed when nothing can receive them any more.
#include "WindowTestSupport.h"

#include "ui/core/ZuPostedPayload.h"
#include "ui/window/ZuWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Message number in the WM_USER range; Catcher records only this message, so the window's other
// traffic never enters the received list.
constexpr UINT kPayloadMessage = WM_USER + 77;

// Counts how many of its kind are alive.
struct Counted {
    // The constructor and destructor move the shared count, so TearDown can check that every
    // payload made during a test was destroyed.
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
    int value;
    static int alive;
};
int Counted::alive = 0;

// The messages that reach a plain window, with their arguments.
struct Catcher {
    // Records the arguments of kPayloadMessage, then hands every message, this one included, to
    // DefWindowProcW so creation and destruction follow the default handling.
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kPayloadMessage)
            received().push_back({wParam, lParam});
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    static std::vector<std::pair<WPARAM, LPARAM>>& received() {
        // A function-local static gives the static window procedure, which has no instance, a list
        // it shares with the tests; SetUp clears it.
        static std::vector<std::pair<WPARAM, LPARAM>> list;
        return list;
    }
};

class PostedPayloads : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &Catcher::proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuorPayloadCatcher";
        // The return value is ignored: from the second test on, RegisterClassW fails because the
        // class already exists, and CreateWindowExW still finds it by name.
        RegisterClassW(&wc);
        // HWND_MESSAGE makes a message-only window, which takes posted messages but is never
        // shown.
        window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                 nullptr);
        ASSERT_NE(window, nullptr);
        Catcher::received().clear();
        Counted::alive = 0;
    }
    void TearDown() override {
        if (window)
            DestroyWindow(window);
        // Runs even when a test has already destroyed the window and set it to null, so payloads
        // still registered for this window are freed before the alive count is checked.
        ZuPostedPayloads::releaseFor(window);
        EXPECT_EQ(Counted::alive, 0) << "every payload was freed";
    }
    HWND window = nullptr;
};

TEST_F(PostedPayloads, TheReceiverTakesWhatWasPostedOnce) {
    // The flag chooses the argument that carries the payload: true puts it in wParam and false in
    // lParam, and the checks below expect the other argument to be zero.
    ASSERT_TRUE(zuPostPayload(window, kPayloadMessage, std::make_unique<Counted>(7), true));
    ASSERT_TRUE(zuPostPayload(window, kPayloadMessage, std::make_unique<Counted>(8), false));
    pumpMessages();
    ASSERT_EQ(Catcher::received().size(), 2u);
    const WPARAM first = Catcher::received()[0].first;
    const LPARAM second = Catcher::received()[1].second;
    EXPECT_EQ(Catcher::received()[0].second, 0);
    EXPECT_EQ(Catcher::received()[1].first, 0u);
    std::unique_ptr<Counted> a = zuTakePostedPayload<Counted>(window, kPayloadMessage, first);
    std::unique_ptr<Counted> b = zuTakePostedPayload<Counted>(window, kPayloadMessage, second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(b->value, 8);
    // The first take removes the entry, so the same value given again finds nothing.
    EXPECT_EQ(zuTakePostedPayload<Counted>(window, kPayloadMessage, first), nullptr) << "taken only once";
}

// What any process may post: a value no payload of this process has. Such a
// value is compared, never followed.
TEST_F(PostedPayloads, OtherValuesMessagesAndWindowsTakeNothing) {
    ASSERT_TRUE(zuPostPayload(window, kPayloadMessage, std::make_unique<Counted>(1), true));
    pumpMessages();
    ASSERT_EQ(Catcher::received().size(), 1u);
    const uintptr_t posted = Catcher::received()[0].first;
    // Zero, one, an arbitrary number, the posted value plus one and all bits set are only compared
    // against the registry; none of them matches.
    for (uintptr_t bogus : {uintptr_t(0), uintptr_t(1), uintptr_t(0x12345678), posted + 1, ~uintptr_t(0)})
        EXPECT_EQ(ZuPostedPayloads::take(window, kPayloadMessage, bogus), nullptr) << bogus;
    EXPECT_EQ(ZuPostedPayloads::take(window, kPayloadMessage + 1, posted), nullptr) << "another message";
    HWND other = CreateWindowExW(0, L"QuorPayloadCatcher", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(ZuPostedPayloads::take(other, kPayloadMessage, posted), nullptr) << "another window";
    DestroyWindow(other);
    // The failed takes above left the entry in place: one payload is still outstanding until the
    // right window, message and value take it.
    EXPECT_EQ(ZuPostedPayloads::outstanding(), 1u);
    EXPECT_NE(zuTakePostedPayload<Counted>(window, kPayloadMessage, posted), nullptr);
    EXPECT_EQ(ZuPostedPayloads::outstanding(), 0u);
}

TEST_F(PostedPayloads, APostThatFailsFreesItsPayload) {
    // Destroying the window first makes the posts below fail; nulling the member keeps TearDown
    // from destroying it a second time.
    DestroyWindow(window);
    HWND gone = window;
    window = nullptr;
    EXPECT_FALSE(zuPostPayload(gone, kPayloadMessage, std::make_unique<Counted>(1), true));
    EXPECT_FALSE(zuPostPayload(nullptr, kPayloadMessage, std::make_unique<Counted>(2), false));
    // A failed post destroys the payload it was given, whether the target is a destroyed handle or
    // null, and registers nothing.
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(ZuPostedPayloads::outstanding(), 0u);
}

// A toolkit window destroyed while its messages are still queued: they are never
// delivered, and their payloads go with the window.
TEST_F(PostedPayloads, AFrameWindowDestroyedBeforeDeliveryFreesWhatWasOnItsWay) {
    ZuApplication app;
    ZuFrameWindow* frame = showFrame(60, 60, 200, 150);
    HWND hwnd = frame->nativeHandle();
    ASSERT_TRUE(zuPostPayload(hwnd, kPayloadMessage, std::make_unique<Counted>(1), false));
    ASSERT_TRUE(zuPostPayload(hwnd, kPayloadMessage, std::make_unique<Counted>(2), true));
    ASSERT_TRUE(zuPostPayload(window, kPayloadMessage, std::make_unique<Counted>(3), true));
    EXPECT_EQ(Counted::alive, 3);
    // Deleting the frame frees its two payloads at once, before any message is pumped, while the
    // plain window's payload stays registered.
    delete frame;
    EXPECT_EQ(Counted::alive, 1) << "the frame's two are freed, the other window's stays";
    // Only the plain window's message is delivered, because the frame's native window no longer
    // exists.
    pumpMessages();
    ASSERT_EQ(Catcher::received().size(), 1u);
    EXPECT_NE(zuTakePostedPayload<Counted>(window, kPayloadMessage, Catcher::received()[0].first), nullptr);
}

} // namespace
