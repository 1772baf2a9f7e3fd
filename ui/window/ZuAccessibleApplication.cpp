/*
 * Provides the accessible object at the top of the program: its children, hit testing and default
 * action all work on the frame windows of type 0, and its name comes from the executable's file
 * name. Each call builds a fresh list of frames, so windows opened or closed between calls are
 * seen.
 */
#include "ui/window/ZuAccessibleApplication.h"

#include "ui/window/ZuAccessible.h"
#include "ui/window/ZuFrameWindow.h"

namespace {
// Frame windows of type 0; pop-ups of type 1 and 2 are left out.
std::vector<ZuFrameWindow*> mainFrames() {
    std::vector<ZuFrameWindow*> frames;
    for (ZuFrameWindow* frame : ZuFrameWindow::instances())
        if (frame->windowType() == 0)
            frames.push_back(frame);
    return frames;
}
} // namespace

std::vector<ZuAccessibleBase*> ZuAccessibleApplication::childObjects() {
    std::vector<ZuAccessibleBase*> out;
    for (ZuFrameWindow* frame : mainFrames())
        if (ZuAccessibleBase* object = zuAccessibleFor(frame))
            out.push_back(object);
    return out;
}

std::wstring ZuAccessibleApplication::name() {
    // The program's file name without its folder and extension.
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring full(path, n);
    size_t slash = full.find_last_of(L"\\/");
    std::wstring file = slash == std::wstring::npos ? full : full.substr(slash + 1);
    size_t dot = file.find_last_of(L'.');
    // Example: a module path ending in \bin\viewer.exe gives viewer, and a file name without a dot
    // is kept whole.
    return dot == std::wstring::npos ? file : file.substr(0, dot);
}

bool ZuAccessibleApplication::doDefaultAction() {
    std::vector<ZuFrameWindow*> frames = mainFrames();
    if (frames.empty())
        return false;
    HWND active = GetActiveWindow();
    HWND target = frames.front()->nativeHandle();
    // The active window wins when it is one of the main frames; otherwise the first frame is
    // activated.
    for (ZuFrameWindow* frame : frames)
        if (frame->nativeHandle() && frame->nativeHandle() == active)
            target = active;
    if (!target)
        return false;
    SetActiveWindow(target);
    return true;
}

ZuAccessibleBase* ZuAccessibleApplication::hitTest(long x, long y, bool& self) {
    self = false;
    POINT p{x, y};
    for (ZuFrameWindow* frame : mainFrames()) {
        RECT r{};
        // The first frame whose window rectangle contains the point wins; a miss leaves self
        // false, so accHitTest reports S_FALSE.
        if (frame->nativeHandle() && GetWindowRect(frame->nativeHandle(), &r) && PtInRect(&r, p))
            return zuAccessibleFor(frame);
    }
    return nullptr;
}
