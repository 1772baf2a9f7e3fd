/*
 * Gives a format run its font, which starts from the process default. The class measures and draws
 * strings with that font through the painter's text routines.
 */
#include "ui/text/ZuCharFormat.h"

#include "ui/paint/ZuPainter.h"

ZU_DEFINE_CLASS(ZuCharFormat, ZuRttiObject, ZU_TAG('C', 'F', 'M', 'T'))
ZU_DEFINE_CLASS(ZuTextFormat, ZuRttiObject, ZU_TAG('T', 'F', 'A', 'T'))

ZuCharFormat::ZuCharFormat() : m_font(ZuDefaultFont::defaultFont()) {}

// Empty text gives a zero size without asking the painter.
ZuSizeF ZuCharFormat::measure(const ZuString& text) const {
    if (text.isEmpty())
        return {};
    ZuRectF r = ZuPainter::measureText(text, m_font);
    return {r.width, r.height};
}

// A null pointer or a count of zero or less gives a zero size.
ZuSizeF ZuCharFormat::measure(const wchar_t* units, int count) const {
    return count > 0 && units ? measure(ZuString(units, count)) : ZuSizeF{};
}

void ZuCharFormat::drawText(ZuPainter* painter, const ZuRectF& rect, const ZuString& text) const {
    if (painter && rect.width > 0 && rect.height > 0)
        painter->drawText(rect, text, m_font);
}
