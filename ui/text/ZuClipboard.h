#pragma once

#include "base/ZuString.h"

#include <windows.h>

// The system clipboard as text, through one hidden window of the UI thread
// that also takes part in the clipboard-viewer chain.
class ZuClipboard {
public:
    // Created on first use.
    static ZuClipboard* instance();
    ~ZuClipboard();

    // Unicode text when offered, else ANSI text read as UTF-8; empty when the
    // clipboard holds no text or cannot be opened.
    ZuString getText();
    // Empties the clipboard and, unless `text` is empty, offers it as Unicode text.
    void setText(const ZuString& text);
    HWND window() const { return m_window; }

private:
    ZuClipboard();
    bool open();
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    HWND m_next = nullptr;
};
