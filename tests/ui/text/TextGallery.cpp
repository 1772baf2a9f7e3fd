// A frame window with a path edit (120 width units), a scroll area holding
// the wrapped licence text, a progress bar set by three buttons and a button
// that takes the focus, for the GUI tests. It prints one line per thing a
// driver waits on, flushed at once; the state lines come once the input that
// changed them is fully handled:
//   ready
//   edit KEYS CURSOR ANCHOR SCROLL_X TEXT   (after any change of these; KEYS
//                                           counts the edit's key presses but
//                                           shift, ctrl and alt)
//   blink on|off                            (the caret timer after a focus change)
//   scroll VALUE CONTENT_Y CONTENT_W CONTENT_H AREA_H THUMB_Y THUMB_H
//   progress VALUE BAR_WIDTH
//   idle PHASE wall_ms N cpu_ms N paints N  (--idle-bench SECONDS)

#include "artwork/ArtworkTables.h"
#include "ui/core/ZuApplication.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/paint/ZuFont.h"
#include "ui/paint/ZuPainter.h"
#include "ui/resource/ZuAssignLib.h"
#include "ui/resource/ZuResourceLib.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/text/ZuCharFormat.h"
#include "ui/text/ZuEditValidaters.h"
#include "ui/text/ZuGraphicsEditText.h"
#include "ui/text/ZuInputFocusPainter.h"
#include "ui/text/ZuSimpleEdit.h"
#include "ui/text/ZuTextCursor.h"
#include "ui/text/ZuTextDocument.h"
#include "ui/text/ZuTextEditEvent.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuProgressBar.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/widgets/ZuScrollArea.h"
#include "ui/widgets/ZuScrollBar.h"
#include "ui/widgets/ZuWidgetEventHandler.h"
#include "ui/window/ZuFrameWindow.h"
#include "ui/window/ZuWindow.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// One WriteFile per line on the raw standard output handle, so each line reaches a reading driver
// at once, without stdio buffering.
void say(const std::string& line) {
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

// Two passes: the first measures the UTF-8 length and the second fills the string; a failed or
// zero measurement gives an empty string.
std::string utf8(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// The same two-pass conversion in the other direction; an empty or undecodable span gives an empty
// string.
std::wstring fromUtf8(const uint8_t* bytes, size_t size) {
    int n = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes), int(size), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes), int(size), out.data(), n);
    return out;
}

// A fixed six decimals, so equal values always print the same and the line compares in report only
// see real changes.
std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// A font that draws both scripts here; the default font where none is found.
ZuFont galleryFont(double pixels) {
    // Starts from the default font so its other attributes are kept; only the family is replaced,
    // by the first available candidate, and the size is set in every case.
    ZuFont font = ZuDefaultFont::defaultFont();
    for (const wchar_t* name : {L"WenQuanYi Micro Hei", L"Noto Sans CJK SC", L"SimSun", L"Tahoma"}) {
        ZuFont candidate = font;
        candidate.family = name;
        if (ZuDefaultFont::isFontFamilyAvailable(candidate)) {
            font = candidate;
            break;
        }
    }
    font.size = pixels;
    return font;
}

// The licence, as the installer carries it.
std::wstring licenceText() {
    // Entries lie back to back in block, so an entry's offset is the sum of the sizes before it;
    // that sum is recomputed for each index.
    for (int i = 0; i < quorSetupExtraTable.count; ++i) {
        size_t offset = 0;
        for (int j = 0; j < i; ++j)
            offset += quorSetupExtraTable.sizes[j];
        // Returns the first entry with this name, decoded from UTF-8; without one, the placeholder
        // text is returned.
        if (std::string(quorSetupExtraTable.names[i]) == "res/licence_zh-CN.txt")
            return fromUtf8(quorSetupExtraTable.block + offset, quorSetupExtraTable.sizes[i]);
    }
    return L"(no licence text)";
}

// Text wrapped at the item's width; its height follows the width.
class WrappedText : public ZuGraphicsItem {
public:
    // Text and font are fixed at construction, and the height is derived from them on each
    // geometry change.
    WrappedText(const std::wstring& text, const ZuFont& font) : m_text(text), m_font(font) {
        // A handler, so that the scroll area hears the wheel over the text.
        setEventHandler(new ZuWidgetEventHandler(this, nullptr));
    }
    // The base handling runs first. On a geometry change with a positive width, the height then
    // becomes the height of the text wrapped at that width.
    void itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) override {
        ZuGraphicsItem::itemChanged(change, newValue, oldValue);
        // m_wrapping prevents re-entry: setHeight itself causes a GeometryChange, which would
        // otherwise measure again recursively.
        if (change != GeometryChange || m_wrapping || width() <= 0)
            return;
        m_wrapping = true;
        setHeight(ZuPainter::measureTextWrapped(m_text, m_font, width()).height);
        m_wrapping = false;
    }
    // Draws into the bounding rect; with a null painter it draws nothing.
    void paint(ZuPainter* painter, const void*) override {
        if (painter)
            painter->drawText(boundingRect(), m_text, m_font);
    }

private:
    ZuString m_text;
    ZuFont m_font;
    bool m_wrapping = false;
};

// Declared ahead so that g_gallery and reportNow can name the class.
class Gallery;
// Set in wWinMain while the Gallery exists; the timer callbacks check it for null.
Gallery* g_gallery = nullptr;
void CALLBACK reportNow(HWND, UINT, UINT_PTR id, DWORD);

// Builds the window and its items and connects to the edit's signals. Each change becomes a
// deferred report that prints only the lines that differ from those printed last.
class Gallery : public ZuSignalReceiver {
public:
    Gallery() {
        frame.setWindowTitle(L"Text Gallery");
        // The window keeps the given geometry instead of being centred.
        frame.setCenterOnShow(false);
        frame.setAttribute(ZuFrameWindow::Resizable, true);
        frame.setWindowGeometry(100, 80, 560, 420);
        frame.setBackgroundColor(ZuColor{236, 238, 242, 255});

        edit = new ZuLineEdit(&frame);
        edit->setAccessibleName(L"pathEdit");
        edit->setGeometry(30, 30, 300, 30);
        // Styling goes through the document's first character format; if there is none, the edit
        // keeps its default font.
        if (ZuCharFormat* format = edit->document()->charFormat(0)) {
            ZuFont font = galleryFont(14);
            zuSetFontColor(font, ZuColor{40, 60, 120, 255}); // not the caret's black
            format->setFont(font);
        }
        // Limits the text to 120 width units.
        edit->addValidater(new ZuNumWidthDocValidater(120));
        edit->editText()->setScrollOffsetY(4);
        auto* signals = edit->signals();
        // Every edit signal ends in schedule, so a burst of input produces one report once it is
        // handled.
        signals->connect(this, &Gallery::onTextEdit);
        signals->connect(this, &Gallery::onKey);
        signals->connect(this, &Gallery::onChar);
        signals->connect(this, &Gallery::onMouse);
        signals->connect(this, &Gallery::onFocusIn);
        signals->connect(this, &Gallery::onFocusOut);

        // other takes focus with StrongFocus; the idle benchmark's second phase focuses it.
        other = makeButton(L"Other", 350, 29);
        other->setFocusPolicy(ZuGraphicsItem::StrongFocus);

        progress = new ZuProgressBar(&frame);
        progress->setAccessibleName(L"progress");
        progress->setGeometry(30, 80, 240, 22);
        progress->setBarPicture(L"setup:progressbar.png");
        // The bar fills the frame's inside; its width follows the value.
        if (ZuGraphicsMarginsPixmapItem* bar = progress->barItem()) {
            bar->setPos(2, 2);
            bar->setHeight(18);
        }
        const wchar_t* names[] = {L"0%", L"50%", L"100%"};
        // The buttons sit at x 290, 360 and 430, each 60 wide; their index later gives a value of
        // 0, 0.5 or 1.
        for (int i = 0; i < 3; ++i) {
            ZuPushButton* button = makeButton(names[i], 290 + 70 * i, 76);
            button->setWidth(60);
            button->signals()->connect(this, &Gallery::onProgressButton);
            progressButtons[i] = button;
        }

        area = new ZuScrollArea(&frame);
        area->setAccessibleName(L"licenceArea");
        area->setGeometry(30, 130, 300, 200);
        // Keeps the area 30 from the frame's left, 130 from its top and 40 from its right and
        // bottom edges while the resizable frame changes size.
        if (ZuAnchors* anchors = ZuAnchors::of(area)) {
            anchors->setLeft(&frame, ZuAnchors::Left);
            anchors->setLeftMargin(30);
            anchors->setTop(&frame, ZuAnchors::Top);
            anchors->setTopMargin(130);
            anchors->setRight(&frame, ZuAnchors::Right);
            anchors->setRightMargin(40);
            anchors->setBottom(&frame, ZuAnchors::Bottom);
            anchors->setBottomMargin(40);
        }
        ZuFont textFont = galleryFont(13);
        zuSetFontColor(textFont, ZuColor{51, 51, 51, 255});
        content = new WrappedText(licenceText(), textFont);
        content->setItemFlag(ZuGraphicsItem::ClipsChildren, true);
        area->setWidget(content);
        // Anchored 12 in from the area's left and 16 in from its right, so the content width
        // follows the area and WrappedText derives the height from it.
        if (ZuAnchors* anchors = ZuAnchors::of(content)) {
            anchors->setLeft(area, ZuAnchors::Left);
            anchors->setLeftMargin(12);
            anchors->setRight(area, ZuAnchors::Right);
            anchors->setRightMargin(16);
        }
        // Content moves and resizes, from scrolling and from wrapping, are turned into reports.
        content->addChangeListener(&listener);
    }

    // An 80 by 32 text-only button on the frame; callers may change its width afterwards.
    ZuPushButton* makeButton(const wchar_t* text, double x, double y) {
        auto* button = new ZuPushButton(&frame);
        button->setGeometry(x, y, 80, 32);
        button->setTextOnly();
        button->setText(text);
        // The default family may be missing here; a present one measures, so centres.
        if (ZuGraphicsSimpleTextItem* item = button->textItem())
            item->setFont(galleryFont(13));
        return button;
    }

    // Watches the scroll bar once the area has made it.
    void watchBar() {
        // The bar or its thumb may be absent, so each report checks again and attaches the
        // listener once for each new bar.
        ZuScrollBar* bar = area->verticalScrollBar();
        if (bar && bar != watchedBar && bar->thumb()) {
            watchedBar = bar;
            bar->setAccessibleName(L"licenceScroll");
            bar->thumb()->setAccessibleName(L"licenceThumb");
            bar->thumb()->addChangeListener(&listener);
        }
    }

    void onTextEdit(ZuGraphicsItem*, ZuTextEditEvent*) { schedule(); }
    void onKey(ZuGraphicsItem*, ZuKeyDownEvent* event) {
        // Shift, Control and Alt presses are not counted, but they still schedule a report.
        if (event->key != VK_SHIFT && event->key != VK_CONTROL && event->key != VK_MENU)
            ++keys;
        schedule();
    }
    void onChar(ZuGraphicsItem*, ZuCharEvent*) { schedule(); }
    void onMouse(ZuGraphicsItem*, ZuMouseClickedEvent*) { schedule(); }
    void onFocusIn(ZuGraphicsItem*, ZuFocusInEvent*) {
        focusChanged = true;
        schedule();
    }
    void onFocusOut(ZuGraphicsItem*, ZuFocusOutEvent*) {
        focusChanged = true;
        schedule();
    }
    // The value is the button's index times 0.5. The line is printed at once, with the bar item's
    // width truncated to an int, or -1 without a bar item.
    void onProgressButton(ZuGraphicsItem* item, ZuMouseClickedEvent*) {
        for (int i = 0; i < 3; ++i)
            if (item == progressButtons[i])
                progress->setValue(i * 0.5);
        say("progress " + number(progress->value()) + " " +
            std::to_string(int(progress->barItem() ? progress->barItem()->width() : -1)));
    }

    // Reports once the input that is being handled is done: a thread timer
    // fires only when no other message waits.
    void schedule() {
        // pending holds the id of the one live timer, so further calls add nothing until the
        // report runs.
        if (!pending)
            pending = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &reportNow);
    }

    void report() {
        // Cleared first, so that anything the report triggers can schedule a new one.
        pending = 0;
        ZuTextDocument* doc = edit->document();
        std::string line = "edit " + std::to_string(keys) + " " + std::to_string(doc->cursor()->position()) +
                           " " + std::to_string(doc->anchor()->position()) + " " +
                           std::to_string(int(edit->editText()->scrollOffset().x)) + " " +
                           utf8(edit->text().toStdString());
        // Printed only when some field differs from the previous edit line.
        if (line != lastEdit)
            say(lastEdit = line);
        // The blink line is printed once after a focus change, not in every report.
        if (focusChanged) {
            focusChanged = false;
            say(ZuInputFocusPainter::instance()->isTimerActive() ? "blink on" : "blink off");
        }
        // The bar may have just been created; watching it here makes thumb moves schedule reports
        // as well.
        watchBar();
        ZuScrollBar* bar = area->verticalScrollBar();
        ZuPushButton* thumb = bar ? bar->thumb() : nullptr;
        // -1 stands for a missing thumb; with six decimals, unchanged geometry gives an identical
        // line, which is then skipped.
        std::string scroll = "scroll " + number(bar ? bar->value() : 0) + " " + number(content->pos().y) +
                             " " + number(content->width()) + " " + number(content->height()) + " " +
                             number(area->height()) + " " + number(thumb ? thumb->pos().y : -1) + " " +
                             number(thumb ? thumb->height() : -1);
        if (scroll != lastScroll)
            say(lastScroll = scroll);
    }

    // Hears only geometry and position changes of the items it is added to, the content and the
    // thumb, and turns each one into a deferred report.
    class Listener : public ZuItemChangeListener {
    public:
        explicit Listener(Gallery* gallery)
            : ZuItemChangeListener(ZuGraphicsItem::GeometryChanged | ZuGraphicsItem::PositionChanged),
              m_gallery(gallery) {}
        void itemNotify(uint32_t, ZuGraphicsItem*, const ZuVariant&, const ZuVariant&) override {
            m_gallery->schedule();
        }

    private:
        Gallery* m_gallery;
    };

    ZuFrameWindow frame;
    ZuLineEdit* edit = nullptr;
    ZuPushButton* other = nullptr;
    ZuProgressBar* progress = nullptr;
    ZuPushButton* progressButtons[3] = {};
    ZuScrollArea* area = nullptr;
    WrappedText* content = nullptr;
    ZuScrollBar* watchedBar = nullptr;
    // Only stores the pointer while the Gallery is being constructed.
    Listener listener{this};
    UINT_PTR pending = 0;
    int keys = 0;
    bool focusChanged = false;
    std::string lastEdit, lastScroll;
};

// Killing the timer first makes each timer fire once; the report may start a new one.
void CALLBACK reportNow(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (g_gallery)
        g_gallery->report();
}

// --idle-bench: CPU time and repaints over quiet spans, the edit focused and not.
struct IdleBench {
    // The length of each phase in seconds; 0 leaves the benchmark off.
    int seconds = 0;
    int phase = 0;
    unsigned long long cpuStart = 0;
    unsigned paintsStart = 0;
    ULONGLONG wallStart = 0;
} g_bench;

// Kernel plus user time of the process in 100 ns units; each FILETIME is joined from its high and
// low 32-bit halves.
unsigned long long cpuTime100ns() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto value = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return value(kernel) + value(user);
}

// Repaints counted by the native window's adapter; 0 while no native window exists.
unsigned paintCount() {
    ZuWindow* window = g_gallery->frame.nativeWindow();
    return window ? window->adapter().paintCount() : 0;
}

// Phase 0 focuses the edit, phase 1 the other button, and phase 2 clears the focus. The CPU, paint
// and wall baselines are then taken, so the next step measures only this phase.
void startPhase() {
    ZuGraphicsScene* scene = g_gallery->frame.frameScene();
    if (g_bench.phase == 0)
        g_gallery->edit->setFocus();
    else if (g_bench.phase == 1)
        g_gallery->other->setFocus();
    else if (scene)
        scene->clearFocus();
    g_bench.cpuStart = cpuTime100ns();
    g_bench.paintsStart = paintCount();
    g_bench.wallStart = GetTickCount64();
}

// Fires once per phase length and prints that phase's deltas; dividing 100 ns units by 10000 gives
// milliseconds, so 25,000,000 units print as 2500. After the third phase it quits the message
// loop.
void CALLBACK benchStep(HWND, UINT, UINT_PTR, DWORD) {
    static const char* names[] = {"edit-focused", "button-focused", "nothing-focused"};
    unsigned long long cpu = cpuTime100ns() - g_bench.cpuStart;
    say(std::string("idle ") + names[g_bench.phase] + " wall_ms " +
        std::to_string(GetTickCount64() - g_bench.wallStart) + " cpu_ms " + std::to_string(cpu / 10000) +
        " paints " + std::to_string(paintCount() - g_bench.paintsStart) + " blink_timer " +
        (ZuInputFocusPainter::instance()->isTimerActive() ? "on" : "off"));
    if (++g_bench.phase == 3) {
        PostQuitMessage(0);
        return;
    }
    startPhase();
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // --idle-bench takes the next argument as seconds; without a following argument the benchmark
    // stays off.
    for (int i = 1; i < __argc; ++i)
        if (std::wstring(__wargv[i]) == L"--idle-bench" && i + 1 < __argc)
            g_bench.seconds = _wtoi(__wargv[++i]);
    ZuApplication app;
    // Registered, together with the alias, before the Gallery is built, because its progress bar
    // names its picture through the "setup" alias.
    registerResourceTable(quorSetupSkinTable.count, quorSetupSkinTable.names, quorSetupSkinTable.block,
                          quorSetupSkinTable.sizes);
    ZuAssignLib::instance()->addAlias(L"setup", L"dll:///res");
    int code = 0;
    {
        // Scoped so the gallery is destroyed before app; g_gallery is cleared once exec returns.
        Gallery gallery;
        g_gallery = &gallery;
        // A window that cannot be shown ends the program with code 1.
        if (!gallery.frame.showWindow(SW_SHOW))
            return 1;
        // The first report is scheduled now, so the initial state lines follow "ready" once the
        // loop runs.
        gallery.schedule();
        say("ready");
        if (g_bench.seconds > 0) {
            startPhase();
            // A repeating thread timer; each tick ends one phase.
            SetTimer(nullptr, 0, UINT(g_bench.seconds) * 1000u, &benchStep);
        }
        code = app.exec();
        g_gallery = nullptr;
    }
    return code;
}
