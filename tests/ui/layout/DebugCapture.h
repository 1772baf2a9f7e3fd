/*
 * Installs itself as the debug sink on construction and puts the previous sink back on
 * destruction. Every line goes into a stream that text and contains read and clear empties.
 */
#pragma once

#include "ui/core/ZuDebugOutput.h"

#include <sstream>
#include <string>

// Collects the toolkit's debug lines while it lives.
class DebugCapture {
public:
    DebugCapture() { m_previous = zuSetDebugSink({&DebugCapture::append, this}); }
    ~DebugCapture() { zuSetDebugSink(m_previous); }
    std::wstring text() const { return m_stream.str(); }
    bool contains(const wchar_t* needle) const { return text().find(needle) != std::wstring::npos; }
    void clear() { m_stream.str(L""); }

private:
    static void append(void* self, const wchar_t* line) {
        static_cast<DebugCapture*>(self)->m_stream << line;
    }

    std::wostringstream m_stream;
    ZuDebugSink m_previous;
};
