#pragma once

#include "base/ZuString.h"
#include "ui/core/ZuGeometry.h"
#include "ui/widgets/ZuWidgetItem.h"

#include <string>

class ZuGraphicsMarginsPixmapItem;

// A bar picture whose width shows the value between minimum and maximum,
// inside an edit-style frame less its inner margins.
class ZuProgressBar : public ZuWidgetItem {
    ZU_DECLARE_CLASS(ZuProgressBar)
public:
    static constexpr int kRole = 48; // MSAA progress bar

    explicit ZuProgressBar(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    // Clamped to [minimum, maximum].
    void setValue(double value);
    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // The bar takes the picture and its height, with margins 1, 0, 10, 0;
    // its width follows the value at once.
    void setBarPicture(const std::wstring& name);
    void setInnerMargins(int left, int top, int right, int bottom);
    ZuMargins innerMargins() const { return m_inner; }
    ZuGraphicsMarginsPixmapItem* barItem() const { return m_bar; }

    void itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) override;

    int accessibleRole() const override;
    // The value with two decimals and no point: 0.5 gives "50".
    ZuString accessibleClassValue() const override;
    static ZuString valueText(double value);

private:
    void updateBar();

    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_value = 0.0;
    ZuGraphicsMarginsPixmapItem* m_bar = nullptr;
    ZuMargins m_inner{2, 2, 2, 2};
};
