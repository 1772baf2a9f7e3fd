#pragma once

#include "base/ZuString.h"
#include "ui/core/ZuGeometry.h"
#include "ui/core/ZuRttiObject.h"
#include "ui/paint/ZuFont.h"

class ZuPainter;

// The font of one format run: measures and draws its strings.
class ZuCharFormat : public ZuRttiObject {
    ZU_DECLARE_CLASS(ZuCharFormat)
public:
    // A copy of the process default font.
    ZuCharFormat();

    const ZuFont& font() const { return m_font; }
    void setFont(const ZuFont& font) { m_font = font; }
    void setFamily(const std::wstring& family) { m_font.family = family; }
    void setPixelSize(double pixels) { m_font.size = pixels; }
    void setColor(ZuColor colour) { zuSetFontColor(m_font, colour); }

    // Trailing spaces included; zero when the family does not exist.
    ZuSizeF measure(const ZuString& text) const;
    ZuSizeF measure(const wchar_t* units, int count) const;
    void drawText(ZuPainter* painter, const ZuRectF& rect, const ZuString& text) const;

private:
    ZuFont m_font;
};

// Paragraph settings of a document; none are used yet.
class ZuTextFormat : public ZuRttiObject {
    ZU_DECLARE_CLASS(ZuTextFormat)
};
