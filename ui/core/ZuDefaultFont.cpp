/*
 * Picks and keeps the process-wide default font. A family is checked in stages: a fast GDI
 * enumeration refuses names GDI does not list, GDI+ must then build both the family and a font,
 * and for the start-up choice GDI must map every character of a sample to a glyph of that very
 * face. zuChooseDefaultFont runs these checks on the preferred family, then the current default,
 * then the installed families, and last falls back to GDI+'s generic sans-serif family. The
 * default itself is one static record that callers get by copy.
 */
#include "ui/core/ZuDefaultFont.h"

#include "ui/core/ZuDebugOutput.h"
#include "ui/core/ZuGdiplus.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

int CALLBACK noteFamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM flag) {
    *reinterpret_cast<bool*>(flag) = true;
    // Returning 0 stops the enumeration at the first match, since one match is enough.
    return 0;
}

// Whether GDI lists the family. It answers at once, where GDI+ first builds
// its whole installed-font collection (a fifth of a second under Wine), so a
// family that is not installed is refused before GDI+ is asked. A name too
// long for GDI is left to GDI+.
bool gdiMayHaveFamily(const std::wstring& family) {
    // An empty name is left to GDI+ to judge. LF_FACESIZE counts the terminator, so a name of 32
    // characters or more cannot be placed in lfFaceName.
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

int CALLBACK collectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
    auto* names = reinterpret_cast<std::vector<std::wstring>*>(list);
    // "@" names are the same families turned for vertical text.
    if (font->lfFaceName[0] && font->lfFaceName[0] != L'@')
        names->push_back(font->lfFaceName);
    return 1;
}

// The installed families GDI lists for `charset`, sorted, each once.
std::vector<std::wstring> installedFamilies(BYTE charset) {
    std::vector<std::wstring> names;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return names;
    LOGFONTW wanted = {};
    wanted.lfCharSet = charset;
    EnumFontFamiliesExW(screen, &wanted, &collectFamily, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, screen);
    std::sort(names.begin(), names.end());
    // GDI may list a family more than once, so duplicates are removed after sorting.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace

ZuFont& ZuDefaultFont::record() {
    // Built on first use with ZuFont's member defaults. defaultFont returns copies, so only the
    // setters change the record.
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
    // The font is deleted whenever one was made, but only the status decides the answer.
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

bool zuFallBackToGenericDefaultFamily() {
    using namespace Gdiplus;
    const ZuGdiplusApi* gdip = zuGdip();
    // There is nothing to replace when the current default is usable, or when GDI+ is not there.
    if (!gdip || ZuDefaultFont::isFontFamilyAvailable(ZuDefaultFont::defaultFont()))
        return false;
    GpFontFamily* family = nullptr;
    if (gdip->GdipGetGenericFontFamilySansSerif(&family) != Ok || !family)
        return false;
    WCHAR name[LF_FACESIZE] = {};
    Status status = gdip->GdipGetFamilyName(family, name, LANG_NEUTRAL);
    gdip->GdipDeleteFontFamily(family);
    ZuFont generic = ZuDefaultFont::defaultFont();
    generic.family = name;
    // The generic family's name is checked like any other family, at the current default size and
    // style.
    if (status != Ok || !name[0] || !ZuDefaultFont::isFontFamilyAvailable(generic))
        return false;
    ZuDefaultFont::setDefaultFontFamily(name);
    return true;
}

bool zuFontFamilyHoldsText(const std::wstring& family, const wchar_t* sample) {
    if (family.empty() || family.size() >= LF_FACESIZE || !sample)
        return false;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return false;
    LOGFONTW wanted = {};
    wanted.lfHeight = -16;
    wanted.lfCharSet = DEFAULT_CHARSET;
    family.copy(wanted.lfFaceName, family.size());
    bool holds = false;
    if (HFONT font = CreateFontIndirectW(&wanted)) {
        HGDIOBJ old = SelectObject(screen, font);
        // GDI puts another family in place of a missing one: the face must be the one asked for.
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(screen, LF_FACESIZE, face);
        const int length = static_cast<int>(wcslen(sample));
        // The one extra slot keeps the buffer from being empty when the sample is empty.
        std::vector<WORD> glyphs(length + 1);
        // The text holds only with the exact face (case ignored), every character mapped, and no
        // glyph marked missing as 0xFFFF by GGI_MARK_NONEXISTING_GLYPHS.
        holds = CompareStringOrdinal(face, -1, family.c_str(), -1, TRUE) == CSTR_EQUAL &&
                GetGlyphIndicesW(screen, sample, length, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
                    static_cast<DWORD>(length) &&
                std::none_of(glyphs.begin(), glyphs.begin() + length, [](WORD g) { return g == 0xFFFF; });
        SelectObject(screen, old);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, screen);
    return holds;
}

std::wstring zuChooseDefaultFont(const wchar_t* preferred, double pixels, const wchar_t* sample) {
    if (preferred && zuPreferDefaultFontFamily(preferred, pixels))
        return preferred;
    const ZuFont current = ZuDefaultFont::defaultFont();
    // Here the current default keeps its size; pixels applies only when a new family is chosen.
    if (ZuDefaultFont::isFontFamilyAvailable(current) && zuFontFamilyHoldsText(current.family, sample))
        return current.family;
    // Families made for Chinese first, then all the others.
    for (BYTE charset : {BYTE(GB2312_CHARSET), BYTE(DEFAULT_CHARSET)}) {
        for (const std::wstring& family : installedFamilies(charset)) {
            if (zuFontFamilyHoldsText(family, sample) && zuPreferDefaultFontFamily(family.c_str(), pixels)) {
                zuDebugLine((L"Default font family: " + family).c_str());
                return family;
            }
        }
    }
    // Reached when no installed family holds the sample. The returned name is the default,
    // whatever the fallback decided.
    zuFallBackToGenericDefaultFamily();
    return ZuDefaultFont::defaultFont().family;
}
