/*
 * Shows a value as the width of a bar picture inside an edit-style frame. setValue clamps the
 * value. setValue, setBarPicture, setInnerMargins and each geometry change all lead to updateBar,
 * which works out the inner width from the item's bounds and gives the bar the value's share of
 * it. valueText formats the value for accessibility.
 */
#include "ui/widgets/ZuProgressBar.h"

#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ZU_DEFINE_CLASS(ZuProgressBar, ZuWidgetItem, ZU_TAG('P', 'S', 'B', 'R'))

ZuProgressBar::ZuProgressBar(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuWidgetItem(parent, scene) {
    setObjectName(L"progressBar");
    // Runs before the bar exists, so updateBar returns at once; the explicit call after the bar is
    // created sets its first width.
    setValue(0);
    setInnerMargins(2, 2, 2, 2);
    resize(120, 22);
    ZuGraphicsFrameItem* background = backgroundItem();
    background->setMargins(3, 3, 3, 3);
    background->setStatePicture(ZuGraphicsFrameItem::StateNormal, std::wstring(L"zugui:edit_normal.png"));
    background->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"zugui:edit_hover.png"));
    background->setStatePicture(ZuGraphicsFrameItem::StateFocus, std::wstring(L"zugui:edit_focus.png"));
    background->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(L"zugui:edit_pressdown.png"));
    background->setStatePicture(ZuGraphicsFrameItem::StateDisabled, std::wstring(L"zugui:edit_disable.png"));
    m_bar = new ZuGraphicsMarginsPixmapItem(this);
    if (m_bar)
        m_bar->setObjectName(L"rect");
    updateBar();
}

void ZuProgressBar::setValue(double value) {
    // With the default bounds of 0 and 1, 1.5 becomes 1 and -0.2 becomes 0.
    m_value = std::clamp(value, m_minimum, m_maximum);
    updateBar();
}

void ZuProgressBar::setBarPicture(const std::wstring& name) {
    if (!m_bar)
        return;
    m_bar->setPicture(name);
    m_bar->setMargins(1, 0, 10, 0);
    // The picture brought its own width: the fill shows the value at once,
    // not a picture-wide bar until the next change.
    updateBar();
}

void ZuProgressBar::setInnerMargins(int left, int top, int right, int bottom) {
    m_inner = ZuMargins{left, top, right, bottom};
    updateBar();
}

void ZuProgressBar::itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) {
    ZuWidgetItem::itemChanged(change, newValue, oldValue);
    // Geometry changes during destruction are skipped, so no bar width is set on an item being
    // torn down.
    if (change == GeometryChange && !(state() & BeingDestroyed))
        updateBar();
}

void ZuProgressBar::updateBar() {
    // A maximum at or below 1e-6 would make the division below blow up, so the bar keeps its
    // width.
    if (!m_bar || m_maximum <= 1e-6)
        return;
    // Edges as whole pixels, right and bottom inclusive.
    ZuRectF r = boundingRect();
    int left = int(r.x), top = int(r.y);
    int right = left + int(r.width) - 1, bottom = top + int(r.height) - 1;
    // A 120 by 22 item at the origin with margins of 2 has edges 0 and 119, so the inner width is
    // 117 - 2 + 1 = 116. A value of 0.5 with maximum 1 then sets width 58.
    int innerWidth = (right - m_inner.right) - (left + m_inner.left) + 1;
    int innerHeight = bottom - m_inner.bottom - top - m_inner.top + 1;
    // An inner area with no width or height leaves the bar as it was.
    if (innerWidth > 0 && innerHeight > 0)
        m_bar->setWidth(std::trunc(innerWidth * m_value / m_maximum));
}

int ZuProgressBar::accessibleRole() const {
    return kRole;
}

ZuString ZuProgressBar::valueText(double value) {
    wchar_t text[64];
    // Formats with two decimals, then keeps every digit except leading zeros and drops the point.
    // 0.5 is "0.50" and gives "50", 1 gives "100" and -0.25 gives "-25". 0 leaves no digits and
    // gives "0".
    std::swprintf(text, 64, L"%.2f", value);
    std::wstring digits;
    bool negative = false;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'-')
            negative = true;
        else if (*p >= L'0' && *p <= L'9' && !(digits.empty() && *p == L'0'))
            digits += *p;
    }
    if (digits.empty())
        digits = L"0";
    else if (negative)
        digits.insert(digits.begin(), L'-');
    return ZuString(digits);
}

ZuString ZuProgressBar::accessibleClassValue() const {
    return valueText(m_value);
}
