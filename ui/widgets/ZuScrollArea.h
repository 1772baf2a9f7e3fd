#pragma once

#include "ui/widgets/ZuWidgetItem.h"

class ZuScrollBar;

// Shows a content item that may be larger than the area: scroll bars appear
// on the sides where it does not fit, and moving them moves the content
// (clipped to the visible part when the content clips).
class ZuScrollArea : public ZuWidgetItem {
    ZU_DECLARE_CLASS(ZuScrollArea)
public:
    explicit ZuScrollArea(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);
    ~ZuScrollArea() override;

    // The area owns the content; a previous one is deleted. Bars follow the
    // next geometry change of the area or of the content.
    void setWidget(ZuGraphicsItem* content);
    ZuGraphicsItem* widget() const { return m_content; }
    ZuScrollBar* horizontalScrollBar() const { return m_horizontal; }
    ZuScrollBar* verticalScrollBar() const { return m_vertical; }

    // Called by the bars: 0 shows the start of the content, 1 its end.
    void setHorizontalFraction(double fraction);
    void setVerticalFraction(double fraction);
    // Shows, hides or creates the bars by whether the content fits.
    void updateScrollBars();
    // The content's size with its anchor margins.
    double contentWidth() const;
    double contentHeight() const;

private:
    class ChangeListener;
    friend class ChangeListener;

    void geometryChanged();
    void contentDestroyed();
    void updateContentClip();
    void onContentWheel(double delta);
    ZuScrollBar* makeBar(const wchar_t* name, int orientation);

    ZuGraphicsItem* m_content = nullptr;
    ZuScrollBar* m_horizontal = nullptr;
    ZuScrollBar* m_vertical = nullptr;
    ChangeListener* m_listener = nullptr;
    bool m_updating = false;
};
