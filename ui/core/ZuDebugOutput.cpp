/*
 * Formats diagnostic lines and sends each one twice: unprefixed to the debugger, and prefixed and
 * ended with a line feed to the sink set by zuSetDebugSink or else to standard error.
 */
#include "ui/core/ZuDebugOutput.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {
ZuDebugSink g_sink;

void emitLine(const std::wstring& line) {
    OutputDebugStringW(line.c_str());
    const std::wstring prefixed = L"Debug: " + line + L"\n";
    if (g_sink.write)
        g_sink.write(g_sink.context, prefixed.c_str());
    else
        fputws(prefixed.c_str(), stderr);
}
} // namespace

void zuDebugLine(const wchar_t* text) {
    emitLine(text ? text : L"");
}

void zuDebugLine(const wchar_t* text, long long number) {
    emitLine(std::wstring(text ? text : L"") + L" " + std::to_wstring(number));
}

void zuDebugLine(const wchar_t* text, double number) {
    wchar_t digits[64];
    // At most 63 characters are written and the terminator is set by hand, so a cut text stays
    // terminated. %g prints 1234567.0 as 1.23457e+06.
    _snwprintf(digits, 63, L"%g", number);
    digits[63] = 0;
    emitLine(std::wstring(text ? text : L"") + L" " + digits);
}

ZuDebugSink zuSetDebugSink(ZuDebugSink sink) {
    ZuDebugSink old = g_sink;
    g_sink = sink;
    return old;
}
