/*
 * Makes a label that ignores focus, hover and mouse buttons and holds one text item centred in it.
 * setText passes the text on, and adjustSize then grows the label to the text plus kPadding on
 * each side.
 */
#include "ui/widgets/ZuLabel.h"

#include "ui/layout/ZuAnchors.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"

ZU_DEFINE_CLASS(ZuLabel, ZuWidgetItem, ZU_TAG('L', 'A', 'E', 'L'))

ZuLabel::ZuLabel(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuWidgetItem(parent, scene) {
    setItemFlag(Focusable | AcceptsHover | StopsClickFocus | BlocksMouse, false);
    setFocusPolicy(NoFocus);
    setAcceptedMouseButtons(LeftButton | RightButton | MiddleButton, false);
    setObjectName(L"label");
    m_text = new ZuGraphicsSimpleTextItem(this);
    // Without a text item, text() returns an empty string and adjustSize does nothing.
    if (m_text) {
        m_text->setObjectName(L"text");
        ZuAnchors::of(m_text)->setCenterIn(this);
    }
}

void ZuLabel::setText(const ZuString& text) {
    if (m_text)
        m_text->setText(text);
    adjustSize();
}

ZuString ZuLabel::text() const {
    return m_text ? m_text->text() : ZuString();
}

void ZuLabel::adjustSize() {
    if (!m_text)
        return;
    ZuRectF r = m_text->boundingRect();
    // Text measured at 50x16 gives a 54x20 label.
    resize(r.width + 2 * kPadding, r.height + 2 * kPadding);
}

int ZuLabel::accessibleRole() const {
    return kRole;
}

// A screen reader reads a label by its text.
ZuString ZuLabel::accessibleClassName() const {
    return text();
}

ZuString ZuLabel::accessibleClassValue() const {
    return text();
}
