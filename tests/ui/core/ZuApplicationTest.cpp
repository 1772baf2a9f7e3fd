/*
 * Runs the application object against the thread's real message queue. Windows are registered as
 * numbered pointers, one-shot timers post quit requests or unregister windows while exec() loops,
 * and each test checks the code exec() returns. Unregistering the last window posts a quit with
 * code 0, so tests that leave one behind take it off the queue before ending. Further tests cover
 * the current instance and directory, the default font and the rule that picks it for shown text,
 * idle handlers, message filters, destruction of windows still open, and the debug line sink.
 */
#include "ui/core/ZuApplication.h"
#include "ui/core/ZuDebugOutput.h"
#include "ui/core/ZuDefaultFont.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a distinct window pointer from a number (0x1000 + n), so tests can register and
// unregister windows without creating any.
ZuWindow* fakeWindow(int n) {
    return reinterpret_cast<ZuWindow*>(static_cast<uintptr_t>(0x1000 + n));
}

// Code for postQuitWithCode to post; it is set before the timer is started.
int g_quitCode = 0;
// Timer callbacks run when the loop inside exec() dispatches WM_TIMER; each kills its own timer
// first so that it fires only once.
void CALLBACK postQuitWithCode(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostQuitMessage(g_quitCode);
}
// Unregistering the only registered window makes the loop end by itself.
void CALLBACK closeLastWindow(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ZuApplication::instance()->unregisterWindow(fakeWindow(1));
}

} // namespace

// With no windows registered, exec() must return 0 instead of waiting; the tick check bounds that
// wait at one second.
TEST(ZuApplication, ExecWithoutWindowsReturnsZeroAtOnce) {
    ZuApplication app;
    DWORD start = GetTickCount();
    EXPECT_EQ(app.exec(), 0);
    EXPECT_LT(GetTickCount() - start, 1000u);
}

// A quit request already queued is taken by exec() and its code returned; the second call finds
// none and returns 0.
TEST(ZuApplication, ExecWithoutWindowsReturnsAWaitingQuitCode) {
    ZuApplication app;
    PostQuitMessage(-2);
    EXPECT_EQ(app.exec(), -2);
    EXPECT_EQ(app.exec(), 0) << "the quit request was taken from the queue";
}

// The 10 ms timer has no window, so the system picks its id. It fires inside exec() and removes
// the last window, after which the loop ends with 0 and the count is empty.
TEST(ZuApplication, ClosingTheLastWindowEndsTheLoopWithZero) {
    ZuApplication app;
    app.registerWindow(fakeWindow(1));
    SetTimer(nullptr, 0, 10, closeLastWindow);
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(app.windowCount(), 0u);
}

TEST(ZuApplication, QuitRequestWithCodeEndsTheLoopWithThatCode) {
    ZuApplication app;
    app.registerWindow(fakeWindow(1));
    g_quitCode = 3;
    SetTimer(nullptr, 0, 10, postQuitWithCode);
    EXPECT_EQ(app.exec(), 3);
    // Unregistering the last window posts another quit; it is removed here so that it cannot end a
    // later test's loop.
    app.unregisterWindow(fakeWindow(1));
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

// PM_NOREMOVE only looks, so the first check leaves the queue unchanged. The second check removes
// the quit posted by the last unregister and checks that its code is 0.
TEST(ZuApplication, OnlyTheLastWindowPostsQuit) {
    ZuApplication app;
    app.registerWindow(fakeWindow(1));
    app.registerWindow(fakeWindow(2));
    app.unregisterWindow(fakeWindow(2));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    app.unregisterWindow(fakeWindow(1));
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
}

// Outside any scope instance() is null, and it points at the live application only while one
// exists. The expected directory is the module path cut at its last slash or backslash.
TEST(ZuApplication, CurrentApplicationAndDirectory) {
    EXPECT_EQ(ZuApplication::instance(), nullptr);
    {
        ZuApplication app;
        EXPECT_EQ(ZuApplication::instance(), &app);
        EXPECT_TRUE(app.gdiplusStarted());
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring self = path;
        EXPECT_EQ(app.applicationDirectory(), self.substr(0, self.find_last_of(L"\\/")));
    }
    EXPECT_EQ(ZuApplication::instance(), nullptr);
}

// The default font starts with a fixed family at size 14, style 0 and alpha 255. Asking for a
// family that isn't installed must report it as missing and leave the default's family and size
// unchanged.
TEST(ZuDefaultFont, DefaultsAndFamilyCheck) {
    ZuApplication app;
    ZuFont font = ZuDefaultFont::defaultFont();
    EXPECT_EQ(font.family, L"SimSun");
    EXPECT_EQ(font.size, 14.0);
    EXPECT_EQ(font.style, 0);
    EXPECT_EQ(font.alpha, 255);
    ZuFont missing = font;
    missing.family = L"No Such Family 7f3a";
    EXPECT_FALSE(ZuDefaultFont::isFontFamilyAvailable(missing));
    EXPECT_FALSE(zuPreferDefaultFontFamily(L"No Such Family 7f3a", 12));
    EXPECT_EQ(ZuDefaultFont::defaultFont().family, L"SimSun") << "a missing family changes nothing";
    EXPECT_EQ(ZuDefaultFont::defaultFont().size, 14.0);
    ZuFont present = font;
    present.family = L"WenQuanYi Micro Hei"; // installed by scripts/bootstrap
    EXPECT_TRUE(ZuDefaultFont::isFontFamilyAvailable(present));
}

// The rule both programs start with, in the test prefix: fonts as a plain Wine
// has them (no "Microsoft YaHei", no "SimSun", no font replacement), and the
// Chinese family that scripts/bootstrap installs.
const wchar_t* const kChinese = L"确定卸载Quor吗？取消";

// Each test starts from a default whose family isn't installed, at size 14. TearDown puts back the
// family and size saved in SetUp, so other tests see the original default; the app member already
// exists when SetUp runs.
class DefaultFontRule : public testing::Test {
protected:
    void SetUp() override {
        saved = ZuDefaultFont::defaultFont();
        ZuDefaultFont::setDefaultFontFamily(L"No Such Family 7f3a");
        ZuDefaultFont::setDefaultFontSize(14);
    }
    void TearDown() override {
        ZuDefaultFont::setDefaultFontFamily(saved.family);
        ZuDefaultFont::setDefaultFontSize(saved.size);
    }
    ZuApplication app;
    ZuFont saved;
};

// When the preferred family is installed, it is returned and becomes the default at the size
// passed, 12.
TEST_F(DefaultFontRule, ThePreferredFamilyWhenItExists) {
    EXPECT_EQ(zuChooseDefaultFont(L"WenQuanYi Micro Hei", 12, kChinese), L"WenQuanYi Micro Hei");
    EXPECT_EQ(ZuDefaultFont::defaultFont().family, L"WenQuanYi Micro Hei");
    EXPECT_EQ(ZuDefaultFont::defaultFont().size, 12.0);
}

// The preferred family here is absent, so the choice falls to an installed family whose glyphs
// cover every character of kChinese. Which family is not fixed, only that it holds the text and is
// available.
TEST_F(DefaultFontRule, OtherwiseAnInstalledFamilyThatHoldsTheShownCharacters) {
    const std::wstring family = zuChooseDefaultFont(L"Microsoft YaHei", 12, kChinese);
    EXPECT_EQ(ZuDefaultFont::defaultFont().family, family);
    EXPECT_EQ(ZuDefaultFont::defaultFont().size, 12.0);
    EXPECT_TRUE(zuFontFamilyHoldsText(family, kChinese)) << testing::PrintToString(family);
    EXPECT_TRUE(ZuDefaultFont::isFontFamilyAvailable(ZuDefaultFont::defaultFont()))
        << "text in it is measured as drawn";
}

// If the current default already holds the text, it is returned as it is, keeping size 14 instead
// of the 12 passed.
TEST_F(DefaultFontRule, AnExistingDefaultThatHoldsThemStays) {
    ZuDefaultFont::setDefaultFontFamily(L"WenQuanYi Micro Hei");
    EXPECT_EQ(zuChooseDefaultFont(L"No Such Family 7f3a", 12, kChinese), L"WenQuanYi Micro Hei");
    EXPECT_EQ(ZuDefaultFont::defaultFont().size, 14.0) << "the default is kept as it is";
}

// Characters that no family holds (an unassigned code point) leave the generic
// family, when the system has one by name, or the default as it was.
TEST_F(DefaultFontRule, LastTheGenericFamily) {
    // U+0378 is unassigned, so no family can hold it. The default either moves to an available
    // generic family or stays on the missing one, and its size stays at 14.
    const std::wstring family = zuChooseDefaultFont(L"No Such Family 7f3a", 12, L"\x0378");
    EXPECT_EQ(ZuDefaultFont::defaultFont().family, family);
    if (family != L"No Such Family 7f3a")
        EXPECT_TRUE(ZuDefaultFont::isFontFamilyAvailable(ZuDefaultFont::defaultFont()));
    EXPECT_EQ(ZuDefaultFont::defaultFont().size, 14.0);
}

// One row: whether family has a glyph for every character of text.
struct HoldsCase {
    const wchar_t* family;
    const wchar_t* text;
    bool holds;
};

class FontFamilyHoldsText : public testing::TestWithParam<HoldsCase> {};

TEST_P(FontFamilyHoldsText, OnlyItsOwnGlyphsCount) {
    ZuApplication app;
    EXPECT_EQ(zuFontFamilyHoldsText(GetParam().family, GetParam().text), GetParam().holds)
        << testing::PrintToString(std::wstring(GetParam().family));
}

// DejaVu Sans comes with scripts/bootstrap too; it has Latin letters only here.
INSTANTIATE_TEST_SUITE_P(Cases, FontFamilyHoldsText,
                         testing::Values(HoldsCase{L"WenQuanYi Micro Hei", kChinese, true},
                                         HoldsCase{L"WenQuanYi Micro Hei", L"Quor", true},
                                         HoldsCase{L"DejaVu Sans", L"Quor", true},
                                         HoldsCase{L"DejaVu Sans", kChinese, false},
                                         HoldsCase{L"No Such Family 7f3a", L"Quor", false},
                                         HoldsCase{L"WenQuanYi Micro Hei", L"\x0378", false},
                                         HoldsCase{L"", L"Quor", false}));

namespace {

// Records each idleCount passed. Returning true while the count is below 2 asks for another pass,
// so one idle period yields 0, 1, 2.
std::vector<int> g_idleCounts;
bool countIdle(void*, int idleCount) {
    g_idleCounts.push_back(idleCount);
    return idleCount < 2;
}

std::vector<std::string> g_filtered;
// A filter returns true to consume a message. Both filters log only WM_APP and above, as an offset
// from WM_APP, so system messages leave no entry.
bool firstFilter(void*, MSG& msg) {
    if (msg.message >= WM_APP)
        g_filtered.push_back("first " + std::to_string(msg.message - WM_APP));
    return false;
}
bool secondFilter(void*, MSG& msg) {
    if (msg.message >= WM_APP)
        g_filtered.push_back("second " + std::to_string(msg.message - WM_APP));
    return msg.message == WM_APP + 2; // consumed: the first filter never sees it
}

void CALLBACK quitSoon(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostQuitMessage(5);
}

std::vector<ZuWindow*> g_destroyed;
// Logs each window the destructor hands over and unregisters it, so the registered set shrinks on
// every call.
void destroyWindow(ZuWindow* window) {
    g_destroyed.push_back(window);
    ZuApplication::instance()->unregisterWindow(window);
}

} // namespace

// Filters run from the last added to the first: WM_APP + 1 reaches the second filter and then the
// first, while the second consumes WM_APP + 2. The 30 ms timer later ends the loop with code 5.
TEST(ZuApplication, IdleHandlersRunPerIdlePeriodAndFiltersLastFirst) {
    ZuApplication app;
    app.registerWindow(fakeWindow(1));
    app.addIdleHandler(countIdle, nullptr);
    app.addMessageFilter(firstFilter, nullptr);
    app.addMessageFilter(secondFilter, nullptr);
    PostMessageW(nullptr, WM_APP + 1, 0, 0);
    PostMessageW(nullptr, WM_APP + 2, 0, 0);
    SetTimer(nullptr, 0, 30, quitSoon);
    EXPECT_EQ(app.exec(), 5);
    EXPECT_EQ(g_filtered, (std::vector<std::string>{"second 1", "first 1", "second 2"}));
    EXPECT_EQ(g_idleCounts, (std::vector<int>{0, 1, 2})) << "one idle period, ended by the pass that said no";
    // Handlers and filters are removed by the same function and context pair they were added with,
    // and the quit from the last unregister is then cleared.
    app.removeIdleHandler(countIdle, nullptr);
    app.removeMessageFilter(firstFilter, nullptr);
    app.removeMessageFilter(secondFilter, nullptr);
    app.unregisterWindow(fakeWindow(1));
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

// Windows 2 and then 1 are registered, and the destructor passes them to the destroyer lowest
// pointer first, here 1 and then 2. The destroyer is reset afterwards so that later applications
// don't call it.
TEST(ZuApplication, DestructorDestroysTheWindowsStillOpen) {
    ZuApplication::setWindowDestroyer(destroyWindow);
    {
        ZuApplication app;
        app.registerWindow(fakeWindow(2));
        app.registerWindow(fakeWindow(1));
        EXPECT_EQ(app.flag(), 0);
        EXPECT_EQ(app.classRecord(), ZuApplication::staticRecord());
    }
    ZuApplication::setWindowDestroyer(nullptr);
    EXPECT_EQ(g_destroyed, (std::vector<ZuWindow*>{fakeWindow(1), fakeWindow(2)}))
        << "first of the set each time";
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

// The sink is a function with a context pointer; zuSetDebugSink returns the sink it replaces,
// which is put back before checking. Each line gets a "Debug: " prefix and a newline, and a number
// is appended after a space: 3 for the integer, 1.5 for the double.
TEST(ZuDebugOutput, LinesArePrefixedAndNumbersAppended) {
    std::wstring out;
    ZuDebugSink previous = zuSetDebugSink(
        {[](void* text, const wchar_t* line) { *static_cast<std::wstring*>(text) += line; }, &out});
    zuDebugLine(L"ZuGraphicsView paint");
    zuDebugLine(L"ZuResourceLib missing", 3LL);
    zuDebugLine(L"scale", 1.5);
    ZuApplication::debugLine(L"done");
    zuSetDebugSink(previous);
    EXPECT_EQ(
        out, L"Debug: ZuGraphicsView paint\nDebug: ZuResourceLib missing 3\nDebug: scale 1.5\nDebug: done\n");
}
