/*
 * Builds one JSON object as text and writes it to standard output as a single line. Each field
 * method opens the object or adds a comma through key, then appends a value. write closes the
 * object, sends it in one WriteFile call and clears the text, so the same JsonLine can start a new
 * object. toUtf8 and fromUtf8 convert between wide strings and UTF-8 for the values written out
 * and for the command lines read in.
 */
#include "tests/support/gui/probe/JsonLine.h"

#include <cstdio>

namespace quorgui {

// Empty text returns early, so the conversion is never called with a zero length.
std::string toUtf8(const std::wstring& text) {
    if (text.empty())
        return {};
    // The first call only measures the UTF-8 size; the second fills a buffer of exactly that size.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::wstring fromUtf8(const std::string& text) {
    if (text.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

static std::string quoted(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void JsonLine::key(const char* name) {
    // The first key opens the object and later ones add a comma, so
    // field("kind","end").flag("ok",true) gives {"kind":"end","ok":true} once closed.
    m_text += m_text.empty() ? "{" : ",";
    m_text += quoted(name) + ":";
}

JsonLine& JsonLine::field(const char* name, const std::wstring& text) {
    key(name);
    m_text += quoted(toUtf8(text));
    return *this;
}

JsonLine& JsonLine::field(const char* name, const char* text) {
    key(name);
    m_text += quoted(text);
    return *this;
}

JsonLine& JsonLine::field(const char* name, long long number) {
    key(name);
    m_text += std::to_string(number);
    return *this;
}

JsonLine& JsonLine::flag(const char* name, bool value) {
    key(name);
    m_text += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::null(const char* name) {
    key(name);
    m_text += "null";
    return *this;
}

JsonLine& JsonLine::numbers(const char* name, const std::vector<long long>& values) {
    key(name);
    m_text += "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            m_text += ',';
        m_text += std::to_string(values[i]);
    }
    m_text += "]";
    return *this;
}

JsonLine& JsonLine::texts(const char* name, const std::vector<const char*>& values) {
    key(name);
    m_text += "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            m_text += ',';
        m_text += quoted(values[i]);
    }
    m_text += "]";
    return *this;
}

void JsonLine::write() {
    // An object with no fields is written as {}.
    std::string line = (m_text.empty() ? std::string("{") : m_text) + "}\n";
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    m_text.clear();
}

} // namespace quorgui
