/*
 * Converts between UTF-8 and UTF-16 with two calls each. The first call only measures the output,
 * and the second fills a string of exactly that length. Empty input, or a measure of 0 on failure,
 * yields an empty string.
 */
#include "base/Utf8.h"

#include <windows.h>

namespace quor {

std::wstring fromUtf8(const std::string& bytes) {
    // The explicit length, rather than -1, keeps any terminator out of the count, so n is exactly
    // the content length.
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(n > 0 ? n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], n);
    return text;
}

std::string toUtf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string bytes(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n, nullptr,
                            nullptr);
    return bytes;
}

} // namespace quor
