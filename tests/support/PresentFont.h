#pragma once

#include "ui/core/ZuDefaultFont.h"
#include "ui/paint/ZuFont.h"

#include <string>

// A family that exists on this system, with Chinese glyphs when one has them, or
// empty. Measuring takes no fallback (a missing family measures as nothing), so
// tests and benchmarks that measure or draw text use it.
inline std::wstring presentFamily() {
    for (const wchar_t* name :
         {L"WenQuanYi Micro Hei", L"Noto Sans CJK SC", L"SimSun", L"Tahoma", L"Arial"}) {
        ZuFont font;
        font.family = name;
        if (ZuDefaultFont::isFontFamilyAvailable(font))
            return name;
    }
    return {};
}

inline ZuFont presentFont(double pixels = 14) {
    ZuFont font;
    font.family = presentFamily();
    font.size = pixels;
    return font;
}
