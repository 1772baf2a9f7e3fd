/*
 * Builds the text a single-line edit may take in one left-to-right pass; zuIsControlCharacter
 * covers C0 (below 0x20), DEL and C1 (0x7F to 0x9F).
 */
#include "ui/text/ZuSingleLineText.h"

#include "ui/text/ZuTextDocument.h"

namespace {

bool isLineBreak(wchar_t c) {
    return c == L'\r' || c == L'\n' || c == 0x2028 || c == 0x2029;
}

} // namespace

bool zuIsControlCharacter(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

ZuString zuSingleLineText(const ZuString& text) {
    ZuString line(L"");
    const int n = text.length();
    int i = 0;
    while (i < n && isLineBreak(text.at(i)))
        ++i;
    for (; i < n && !isLineBreak(text.at(i)); ++i) {
        const wchar_t c = text.at(i);
        if (c == L'\t') {
            line.append(L' ');
        } else if (zuIsHighSurrogate(c)) {
            // A pair is copied whole and i steps past its low half; a lone high half is dropped.
            if (i + 1 < n && zuIsLowSurrogate(text.at(i + 1))) {
                line.append(c);
                line.append(text.at(++i));
            }
        } else if (!zuIsLowSurrogate(c) && !zuIsControlCharacter(c)) {
            line.append(c);
        }
    }
    return line;
}
