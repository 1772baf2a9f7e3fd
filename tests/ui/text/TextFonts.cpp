/*
 * Returns the first family from a fixed preference list that the system reports as available, or
 * an empty family when none is; presentFont puts it in a font of the given pixel size.
 */
#include "TextFonts.h"

std::wstring presentFamily() {
    for (const wchar_t* name :
         {L"WenQuanYi Micro Hei", L"Noto Sans CJK SC", L"SimSun", L"Tahoma", L"Arial"}) {
        ZuFont font;
        font.family = name;
        if (ZuDefaultFont::isFontFamilyAvailable(font))
            return name;
    }
    return {};
}

ZuFont presentFont(double pixels) {
    ZuFont font;
    font.family = presentFamily();
    font.size = pixels;
    return font;
}
