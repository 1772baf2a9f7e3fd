#pragma once

#include "base/ZuString.h"
#include "ui/core/ZuGeometry.h"
#include "ui/resource/ZuPixmap.h"
#include "ui/widgets/ZuWidgetItem.h"

#include <string>

class ZuGraphicsPixmapItem;
class ZuGraphicsSimpleTextItem;

// A button of state pictures with an optional icon and text, laid out side
// by side or one above the other in a content item that shifts by the
// pressed offset while the button is held.
class ZuPushButton : public ZuWidgetItem {
    ZU_DECLARE_CLASS(ZuPushButton)
public:
    static constexpr int kRole = 43; // MSAA push button

    explicit ZuPushButton(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    // Creates the text item on first use.
    void setText(const ZuString& text);
    ZuString text() const;
    // Creates the icon item on first use; it takes the picture's size.
    void setIcon(const ZuPixmap& picture);
    void setIcon(const std::wstring& name);
    // True: icon left of the text; false: icon above it.
    void setHorizontalLayout(bool horizontal);
    bool isHorizontalLayout() const { return m_horizontal; }
    // Only with both icon and text.
    void setSpacing(double iconMargin, double textMargin, double textTrailingMargin);
    // Only with both icon and text: fits the length along the layout.
    void adjustSize();
    // Drops the icon and centres the text (hidden until setText).
    void setTextOnly();
    // Drops the text and centres the icon (hidden until setIcon).
    void setIconOnly();
    // The button takes the picture's size and shows it as its normal state.
    void setBackgroundPicture(const ZuPixmap& picture);
    void setBackgroundPicture(const std::wstring& name);
    void setStatePicture(int state, const ZuPixmap& picture);
    void setStatePicture(int state, const std::wstring& name);

    ZuGraphicsSimpleTextItem* textItem() const { return m_text; }
    ZuGraphicsPixmapItem* iconItem() const { return m_icon; }
    ZuGraphicsItem* contentItem() const { return m_content; }
    ZuPointF pressedOffset() const { return m_pressedOffset; }
    void setPressedOffset(ZuPointF offset) { m_pressedOffset = offset; }

    int accessibleRole() const override;
    ZuString accessibleClassName() const override;
    ZuString accessibleClassValue() const override;

private:
    ZuGraphicsSimpleTextItem* ensureText();
    ZuGraphicsPixmapItem* ensureIcon();
    void layoutItems();
    void shiftContent(bool pressed);

    ZuGraphicsItem* m_content = nullptr;
    ZuGraphicsPixmapItem* m_icon = nullptr;
    ZuGraphicsSimpleTextItem* m_text = nullptr;
    bool m_horizontal = true;
    ZuPointF m_pressedOffset{1.0, 1.0};
};
