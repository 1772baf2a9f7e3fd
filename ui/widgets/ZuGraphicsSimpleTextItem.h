#pragma once

#include "base/ZuString.h"
#include "ui/paint/ZuColor.h"
#include "ui/paint/ZuFont.h"
#include "ui/scene/ZuGraphicsItem.h"

// One line of text in one font; the item is as large as the measured text
// (trailing spaces included) and follows every change of text or font.
class ZuGraphicsSimpleTextItem : public ZuGraphicsItem {
    ZU_DECLARE_CLASS(ZuGraphicsSimpleTextItem)
public:
    explicit ZuGraphicsSimpleTextItem(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    void setText(const ZuString& text);
    const ZuString& text() const { return m_text; }
    void setFont(const ZuFont& font);
    const ZuFont& font() const { return m_font; }
    void setFontSize(int pixels);
    // Repaints only: the size does not depend on the colour.
    void setColor(ZuColor colour);
    ZuColor color() const { return zuFontColor(m_font); }

    void paint(ZuPainter* painter, const void* option) override;

private:
    void fitToText();

    ZuString m_text;
    ZuFont m_font;
};
