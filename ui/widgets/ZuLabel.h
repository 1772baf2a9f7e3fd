#pragma once

#include "base/ZuString.h"
#include "ui/widgets/ZuWidgetItem.h"

class ZuGraphicsSimpleTextItem;

// A line of centred text with fixed padding. It takes neither the mouse nor
// the focus: clicks go through to what lies below.
class ZuLabel : public ZuWidgetItem {
    ZU_DECLARE_CLASS(ZuLabel)
public:
    static constexpr int kRole = 41; // MSAA static text
    static constexpr int kPadding = 2;

    explicit ZuLabel(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    // Followed by adjustSize.
    void setText(const ZuString& text);
    ZuString text() const;
    // The text's size plus the padding on every side.
    void adjustSize();
    ZuGraphicsSimpleTextItem* textItem() const { return m_text; }

    int accessibleRole() const override;
    ZuString accessibleClassName() const override;
    ZuString accessibleClassValue() const override;

private:
    ZuGraphicsSimpleTextItem* m_text = nullptr;
};
