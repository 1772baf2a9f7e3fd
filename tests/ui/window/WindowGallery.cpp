// A frame window with a few widgets for the GUI tests and the idle benchmark.
// It prints one line per thing a driver counts (flushed at once):
//   ready, picture STATE R G B A, clicked N, checked 0|1, disabled clicked, idle ...
// Options: --fixed (not resizable), --idle-report SECONDS.

#include "ui/core/ZuApplication.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuGdiplus.h"
#include "ui/resource/ZuPixmap.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuCheckBoxEvent.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuImageWidget.h"
#include "ui/widgets/ZuLabel.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/window/ZuFrameWindow.h"
#include "ui/window/ZuWindow.h"

#include <windows.h>

#include <string>

namespace {

// Writes straight to the process's standard output handle with WriteFile, one call per line with
// its newline, so each line reaches a driver reading the pipe at once instead of waiting in a
// runtime buffer; the written count is not checked.
void say(const std::string& line) {
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

// The colour at the centre of a picture, as the screen shows it when opaque.
void sayCentre(const char* state, const wchar_t* name) {
    // A picture that fails to load leaves argb at 0, so its line reads "0 0 0 0"; the sampled
    // pixel is the integer centre, e.g. (60, 16) for a 120x32 picture.
    ZuPixmap picture = loadPixmap(name);
    Gdiplus::ARGB argb = 0;
    if (!picture.isNull())
        zuGdip()->GdipBitmapGetPixel(picture.image()->bitmap(), picture.width() / 2, picture.height() / 2,
                                     &argb);
    // ARGB keeps alpha in the top byte, then red, green and blue, and the line prints R G B before
    // A: 0xFF285078 prints "40 80 120 255".
    say(std::string("picture ") + state + " " + std::to_string((argb >> 16) & 0xFF) + " " +
        std::to_string((argb >> 8) & 0xFF) + " " + std::to_string(argb & 0xFF) + " " +
        std::to_string(argb >> 24));
}

// Every button gets the same 120x32 size at (x, y) in its parent, takes focus by both tab and
// click, and uses as its disabled picture the same file that sayCentre samples for "disabled".
ZuPushButton* makeButton(ZuGraphicsItem* parent, const wchar_t* text, double x, double y) {
    auto* button = new ZuPushButton(parent);
    button->setText(text);
    button->setGeometry(x, y, 120, 32);
    button->setFocusPolicy(ZuGraphicsItem::StrongFocus);
    button->setStatePicture(ZuGraphicsFrameItem::StateDisabled, std::wstring(L"zugui:button_disable.png"));
    return button;
}

// Owns the frame window by value; the widgets are created with new and parented to the frame, and
// their signals are connected to this receiver, so the Gallery must outlive any click it reports.
class Gallery : public ZuSignalReceiver {
public:
    explicit Gallery(bool resizable) {
        frame.setWindowTitle(L"Window Gallery");
        // Without centring, the window opens exactly at 200,150 with size 360x260, which lets a
        // driver aim at the widgets by fixed coordinates.
        frame.setCenterOnShow(false);
        frame.setAttribute(ZuFrameWindow::Resizable, resizable);
        frame.setWindowGeometry(200, 150, 360, 260);
        frame.setBackgroundColor(ZuColor{143, 201, 151, 255});
        press = makeButton(&frame, L"Press me", 30, 30);
        press->signals()->connect(this, &Gallery::onPress);
        disabled = makeButton(&frame, L"Disabled", 30, 80);
        // Both the widget and its background item are disabled, so the background shows the
        // disabled picture; the click handler is still connected so that any click that gets
        // through appears as "disabled clicked".
        disabled->setEnabled(false);
        disabled->backgroundItem()->setDisabled(true);
        disabled->signals()->connect(this, &Gallery::onDisabled);
        check = new ZuCheckBox(&frame);
        check->setText(L"Check me");
        check->setPos(30, 130);
        check->setFocusPolicy(ZuGraphicsItem::StrongFocus);
        check->signals()->connect(this, &Gallery::onCheck);
        auto* label = new ZuLabel(&frame);
        label->setText(L"Gallery label");
        label->setPos(180, 36);
        auto* image = new ZuImageWidget(&frame);
        image->setImage(std::wstring(L"zugui:head.png"));
        image->setAccessibleName(L"Logo");
        image->setPos(200, 120);
    }

    // The counter is pre-incremented, so the first click prints "clicked 1".
    void onPress(ZuGraphicsItem*, ZuMouseClickedEvent*) { say("clicked " + std::to_string(++clicks)); }
    void onDisabled(ZuGraphicsItem*, ZuMouseClickedEvent*) { say("disabled clicked"); }
    void onCheck(ZuGraphicsItem*, ZuCheckBoxEvent* event) {
        // Prints the checkbox state as a number, 0 or 1.
        say("checked " + std::to_string(event->checked));
    }

    ZuFrameWindow frame;
    ZuPushButton* press = nullptr;
    ZuPushButton* disabled = nullptr;
    ZuCheckBox* check = nullptr;
    int clicks = 0;
};

// The idle measurement: CPU time of the process and repaints over a quiet span.
struct IdleReport {
    // Set by wWinMain only when a report is requested; the start fields are filled by idleStart
    // and read back by idleDone.
    Gallery* gallery = nullptr;
    unsigned long long cpuStart = 0;
    unsigned paintsStart = 0;
    ULONGLONG wallStart = 0;
} g_idle;

// Adds kernel and user time, each rebuilt from the two 32-bit halves of a FILETIME, in 100 ns
// units.
unsigned long long cpuTime100ns() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto value = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return value(kernel) + value(user);
}

unsigned paintCount(Gallery* gallery) {
    ZuWindow* window = gallery->frame.nativeWindow();
    // Reports 0 while the frame has no native window.
    return window ? window->adapter().paintCount() : 0;
}

int g_idleSeconds = 0;

void CALLBACK idleDone(HWND, UINT, UINT_PTR id, DWORD) {
    // The timer would repeat, so it is killed first to make the report one-shot.
    KillTimer(nullptr, id);
    // cpu / 10000 turns 100 ns units into milliseconds: 25,000,000 units print as "cpu_ms 2500".
    unsigned long long cpu = cpuTime100ns() - g_idle.cpuStart;
    ULONGLONG wall = GetTickCount64() - g_idle.wallStart;
    say("idle wall_ms " + std::to_string(wall) + " cpu_ms " + std::to_string(cpu / 10000) + " paints " +
        std::to_string(paintCount(g_idle.gallery) - g_idle.paintsStart));
    // Ending the loop with 0 makes app.exec return 0, which wWinMain returns as the exit code.
    PostQuitMessage(0);
}

// The span starts once the window has settled after showing.
void CALLBACK idleStart(HWND, UINT, UINT_PTR id, DWORD) {
    // The timer was set with no window and id 0, so the system chose the id, which arrives here.
    KillTimer(nullptr, id);
    g_idle.cpuStart = cpuTime100ns();
    g_idle.paintsStart = paintCount(g_idle.gallery);
    g_idle.wallStart = GetTickCount64();
    say("idle start");
    // The quiet span lasts the requested seconds, e.g. 5 gives a 5000 ms timer.
    SetTimer(nullptr, 0, UINT(g_idleSeconds) * 1000u, &idleDone);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    bool resizable = true;
    // "--idle-report" as the last argument is ignored; a value that isn't a number gives 0 from
    // _wtoi, which turns the report off.
    for (int i = 1; i < __argc; ++i) {
        std::wstring arg = __wargv[i];
        if (arg == L"--fixed")
            resizable = false;
        else if (arg == L"--idle-report" && i + 1 < __argc)
            g_idleSeconds = _wtoi(__wargv[++i]);
    }
    // The application is created before the gallery, and the inner block destroys the gallery
    // before the application goes away.
    ZuApplication app;
    int code = 0;
    {
        Gallery gallery(resizable);
        // The picture lines are printed before the window is shown, so they always come before
        // "ready".
        sayCentre("normal", L"zugui:btn_4word_normal.png");
        sayCentre("hover", L"zugui:btn_4word_hover.png");
        sayCentre("pressed", L"zugui:btn_4word_pushed.png");
        sayCentre("disabled", L"zugui:button_disable.png");
        if (!gallery.frame.showWindow(SW_SHOW))
            return 1;
        say("ready");
        // The first timer waits one second after showing before measuring starts.
        if (g_idleSeconds > 0) {
            g_idle.gallery = &gallery;
            SetTimer(nullptr, 0, 1000, &idleStart);
        }
        // Runs until a quit request, from idleDone or from the window closing.
        code = app.exec();
    }
    return code;
}
