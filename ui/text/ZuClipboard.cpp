/*
 * Keeps one hidden message-only window that serves as the clipboard owner and as a member of the
 * clipboard-viewer chain. Chain messages are passed on to the next viewer. Text is read as
 * Unicode, or else as bytes decoded from UTF-8. Text is written as a Unicode block that the system
 * takes over on success.
 */
#include "ui/text/ZuClipboard.h"

#include "ui/core/ZuDebugOutput.h"

#include <cstring>

ZuClipboard* ZuClipboard::instance() {
    static ZuClipboard* clipboard = new ZuClipboard;
    return clipboard;
}

ZuClipboard::ZuClipboard() {
    // HWND_MESSAGE makes the window message-only, so it is never shown.
    m_window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!m_window) {
        zuDebugLine(L"ZuClipboard: no clipboard window, error", static_cast<long long>(GetLastError()));
        return;
    }
    // The user data is set before the window procedure is swapped in, so windowProc can find the
    // object from its first message on.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ZuClipboard::windowProc));
    // SetClipboardViewer returns the next window in the chain, which must receive forwarded chain
    // messages.
    m_next = SetClipboardViewer(m_window);
}

ZuClipboard::~ZuClipboard() {
    if (!m_window)
        return;
    // The window leaves the viewer chain before it is destroyed, so the chain stays linked.
    ChangeClipboardChain(m_window, m_next);
    DestroyWindow(m_window);
}

LRESULT CALLBACK ZuClipboard::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ZuClipboard*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        // If the leaving window is this one's successor, the successor is replaced by the window
        // after it. Otherwise the message is passed down the chain.
        if (message == WM_CHANGECBCHAIN) {
            if (reinterpret_cast<HWND>(wParam) == self->m_next)
                self->m_next = reinterpret_cast<HWND>(lParam); // our successor left the chain
            else if (self->m_next)
                SendMessageW(self->m_next, message, wParam, lParam);
        } else if (message == WM_DRAWCLIPBOARD && self->m_next) {
            SendMessageW(self->m_next, message, wParam, lParam);
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool ZuClipboard::open() {
    if (!m_window || !OpenClipboard(m_window)) {
        zuDebugLine(L"ZuClipboard: the clipboard cannot be opened, error",
                    static_cast<long long>(GetLastError()));
        return false;
    }
    return true;
}

ZuString ZuClipboard::getText() {
    // Availability is checked first, so the clipboard is not opened when it holds no text.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) && !IsClipboardFormatAvailable(CF_TEXT))
        return ZuString(L"");
    if (!open())
        return ZuString(L"");
    ZuString text(L"");
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Bounded by the block: a clipboard owner may forget the terminator.
            const size_t capacity = GlobalSize(data) / sizeof(wchar_t);
            size_t n = 0;
            while (n < capacity && units[n])
                ++n;
            text = ZuString(units, static_cast<int>(n));
            GlobalUnlock(data);
        }
    } else if (HANDLE bytes = GetClipboardData(CF_TEXT)) {
        if (const auto* chars = static_cast<const char*>(GlobalLock(bytes))) {
            const size_t capacity = GlobalSize(bytes);
            size_t n = 0;
            while (n < capacity && chars[n])
                ++n;
            text = ZuString::fromUtf8(chars, static_cast<int>(n));
            GlobalUnlock(bytes);
        }
    }
    CloseClipboard();
    return text;
}

void ZuClipboard::setText(const ZuString& text) {
    if (!open())
        return;
    EmptyClipboard();
    if (!text.isEmpty()) {
        // The size counts one extra unit for the terminator. Five characters need 6 × 2 = 12
        // bytes.
        const size_t bytes = (static_cast<size_t>(text.length()) + 1) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* target = block ? GlobalLock(block) : nullptr;
        if (target) {
            std::memcpy(target, text.constData(), bytes); // the terminator included
            GlobalUnlock(block);
            // On success the system owns the block. Only a refused block is freed here.
            if (!SetClipboardData(CF_UNICODETEXT, block)) {
                zuDebugLine(L"ZuClipboard::setText: refused, error", static_cast<long long>(GetLastError()));
                GlobalFree(block);
            }
        } else if (block) {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}
