#pragma once

#include <cstdint>
#include <string>

// A font description: every text item that is not given a font takes a copy
// of the process-wide default.
struct ZuFont {
    std::wstring family = L"SimSun";
    int style = 0;      // GDI+ FontStyle bits; 0 is regular
    double size = 14.0; // pixels
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

class ZuDefaultFont {
public:
    static ZuFont defaultFont();
    static void setDefaultFontFamily(const std::wstring& family);
    static void setDefaultFontSize(double pixels);
    // True when GDI+ can make a family of that name and a font of that size
    // and style in pixel units. Needs a started GDI+.
    static bool isFontFamilyAvailable(const ZuFont& font);

private:
    static ZuFont& record();
};

// Start-up choice of both programs: when `family` exists, it becomes the
// default family at `pixels`; otherwise the defaults stay. True when chosen.
bool zuPreferDefaultFontFamily(const wchar_t* family, double pixels);

// When the default family is missing, text would be drawn in the generic
// sans-serif family but measured as nothing (items get no size, centring
// fails): the generic family's own name then becomes the default. True when
// the family was replaced.
bool zuFallBackToGenericDefaultFamily();

// The default-font rule of both programs, whose windows show the characters of
// `sample` (Chinese): `preferred` at `pixels` when that family exists;
// otherwise the default family when it exists and holds every character of
// `sample`; otherwise an installed family that holds them all, at `pixels`;
// otherwise the generic sans-serif family by its own name. Text in a family
// that lacks the characters, or that GDI+ cannot make, draws as nothing or as
// boxes. Returns the family now the default.
std::wstring zuChooseDefaultFont(const wchar_t* preferred, double pixels, const wchar_t* sample);

// Whether the installed family `family` holds a glyph of its own for every
// character of `sample` (another family's glyphs that GDI would link in do
// not count).
bool zuFontFamilyHoldsText(const std::wstring& family, const wchar_t* sample);
