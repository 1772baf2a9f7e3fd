#pragma once

#include "ui/widgets/ZuPushButton.h"
#include "ui/widgets/ZuWidgetEventHandler.h"

// A push button whose icon shows a check mark picture by state; a click
// toggles it, and every change is sent as a ZuCheckBoxEvent on its signals.
// Its background stays hidden: only its state bits choose the icon.
class ZuCheckBox : public ZuPushButton {
    ZU_DECLARE_CLASS(ZuCheckBox)
public:
    explicit ZuCheckBox(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);
    ~ZuCheckBox() override;

    // Nothing when unchanged; otherwise the icon follows and the event is
    // sent, which needs the check box to be in a scene.
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // Followed by adjustSize.
    void setText(const ZuString& text);
    // The icon of the current state, and the size to fit it.
    void updateIcon();
    // 0 normal, 1 hover, 2 pressed, 3 focus, 4 disabled, from the background's bits.
    int visualState() const;
    static const wchar_t* iconFor(bool checked, int visualState);

    ZuString accessibleClassValue() const override;

private:
    bool m_checked = false;
};

// The widget handler plus the icon update after each state change, and the
// toggle on a click that no signal connection accepted.
class ZuCheckBoxEventHandler : public ZuWidgetEventHandler {
    ZU_DECLARE_CLASS(ZuCheckBoxEventHandler)
public:
    explicit ZuCheckBoxEventHandler(ZuCheckBox* box = nullptr, ZuGraphicsFrameItem* background = nullptr)
        : ZuWidgetEventHandler(box, background) {}

    void mouseDown(ZuMouseEvent* event) override;
    void mouseUp(ZuMouseEvent* event) override;
    void mouseClicked(ZuMouseEvent* event) override;
    void hoverEnter(ZuHoverEvent* event) override;
    void hoverLeave(ZuHoverEvent* event) override;
    void focusIn(ZuFocusEvent* event) override;
    void focusOut(ZuFocusEvent* event) override;

private:
    // Null for a handler made by name, which has no check box.
    ZuCheckBox* box() const { return zu_cast<ZuCheckBox>(widget()); }
};
