#pragma once

#include "ui/widgets/ZuWidgetEventHandler.h"
#include "ui/widgets/ZuWidgetItem.h"

class ZuPushButton;
class ZuScrollArea;

// A track with a thumb whose place shows the value (always 50 pixels long); wheel
// notches and clicks on the track step by `step`, dragging the thumb moves
// the value by the dragged share of the track. A bar made inside a scroll
// area scrolls it.
class ZuScrollBar : public ZuWidgetItem {
    ZU_DECLARE_CLASS(ZuScrollBar)
public:
    enum Orientation : int { Horizontal = 1, Vertical = 2 };
    static constexpr int kRole = 3; // MSAA scroll bar
    static constexpr double kThumbLength = 50;

    explicit ZuScrollBar(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    // Not clamped: the caller knows the range.
    void setValue(double value);
    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double step() const { return m_step; }
    void setStep(double step) { m_step = step; }
    // Clamped to the range; nothing at the end already reached.
    void stepBack(double amount);
    void stepForward(double amount);
    // Forward for a positive amount, else back by its size.
    void scrollBy(double amount);
    // The share of the track that `delta` pixels are.
    double pixelsToValue(int delta) const;
    double trackLength() const;
    void setOrientation(int orientation);
    int orientation() const { return m_orientation; }
    ZuPushButton* thumb() const { return m_thumb; }
    ZuScrollArea* area() const { return m_area; }
    // The thumb's length along the bar.
    double thumbLength() const;
    // Sizes the thumb and puts it where the value says.
    void placeThumb();
    // Tells the area the value as a fraction of the range.
    void notifyArea();

    void itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) override;
    int accessibleRole() const override;

private:
    void moveBy(double amount);

    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_value = 0.0;
    double m_step = 0.1;
    int m_orientation = Vertical;
    ZuPushButton* m_thumb = nullptr;
    ZuScrollArea* m_area = nullptr;
};

// Wheel notches step back (up) or forward; a click on the track steps
// towards the click.
class ZuScrollBarEventHandler : public ZuWidgetEventHandler {
    ZU_DECLARE_CLASS(ZuScrollBarEventHandler)
public:
    explicit ZuScrollBarEventHandler(ZuScrollBar* bar = nullptr, ZuGraphicsFrameItem* background = nullptr)
        : ZuWidgetEventHandler(bar, background) {}
    void mouseWheel(ZuMouseEvent* event) override;
    void mouseClicked(ZuMouseEvent* event) override;

private:
    ZuScrollBar* bar() const { return zu_cast<ZuScrollBar>(widget()); }
};
