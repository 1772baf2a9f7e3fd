#include "ui/core/ZuDefaultFont.h"

#include "ui/core/ZuGdiplus.h"

#include <windows.h>

namespace {

int CALLBACK noteFamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM flag) {
    *reinterpret_cast<bool*>(flag) = true;
    return 0;
}

// Whether GDI lists the family. It answers at once, where GDI+ first builds
// its whole installed-font collection (a fifth of a second under Wine), so a
// family that is not installed is refused before GDI+ is asked. A name too
// long for GDI is left to GDI+.
bool gdiMayHaveFamily(const std::wstring& family) {
    if (family.empty() || family.size() >= LF_FACESIZE)
        return true;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return true;
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    family.copy(wanted.lfFaceName, family.size());
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, &noteFamilyFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

} // namespace

ZuFont& ZuDefaultFont::record() {
    static ZuFont font;
    return font;
}

ZuFont ZuDefaultFont::defaultFont() {
    return record();
}

void ZuDefaultFont::setDefaultFontFamily(const std::wstring& family) {
    record().family = family;
}

void ZuDefaultFont::setDefaultFontSize(double pixels) {
    record().size = pixels;
}

bool ZuDefaultFont::isFontFamilyAvailable(const ZuFont& font) {
    using namespace Gdiplus;
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !gdiMayHaveFamily(font.family))
        return false;
    GpFontFamily* family = nullptr;
    if (gdip->GdipCreateFontFamilyFromName(font.family.c_str(), nullptr, &family) != Ok || !family)
        return false;
    GpFont* gpFont = nullptr;
    Status status =
        gdip->GdipCreateFont(family, static_cast<REAL>(font.size), font.style, UnitPixel, &gpFont);
    if (gpFont)
        gdip->GdipDeleteFont(gpFont);
    gdip->GdipDeleteFontFamily(family);
    return status == Ok;
}

bool zuPreferDefaultFontFamily(const wchar_t* family, double pixels) {
    ZuFont wanted = ZuDefaultFont::defaultFont();
    wanted.family = family;
    if (!ZuDefaultFont::isFontFamilyAvailable(wanted))
        return false;
    ZuDefaultFont::setDefaultFontFamily(family);
    ZuDefaultFont::setDefaultFontSize(pixels);
    return true;
}
