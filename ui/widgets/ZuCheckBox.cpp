/*
 * Builds a check box on the push button. The hidden background item still tracks the press, hover,
 * focus and disable bits; visualState ranks them, and iconFor maps that rank and the checked flag
 * to a picture path. The event handler and the background's state observer both call updateIcon
 * after each change, so the picture follows input. setChecked flips the flag, refreshes the icon
 * and sends a ZuCheckBoxEvent.
 */
#include "ui/widgets/ZuCheckBox.h"

#include "ui/widgets/ZuCheckBoxEvent.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"

ZU_DEFINE_CLASS(ZuCheckBox, ZuPushButton, ZU_TAG('C', 'B', 'O', 'X'))
ZU_DEFINE_CLASS(ZuCheckBoxEventHandler, ZuWidgetEventHandler, ZU_TAG('C', 'B', 'E', 'R'))
ZU_DEFINE_CLASS(ZuCheckBoxEvent, ZuWidgetEvent, 0)

ZuCheckBox::ZuCheckBox(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuPushButton(parent, scene) {
    setItemFlag(Focusable, false);
    backgroundItem()->setVisible(false);
    // The window disables the picture through the background: the icon follows at once.
    backgroundItem()->setStateObserver([this] { updateIcon(); });
    setEventHandler(new ZuCheckBoxEventHandler(this, backgroundItem()));
    updateIcon();
    // Starts with empty text so the size fits the icon alone.
    setText(ZuString(L""));
    setSpacing(2, 2, 2);
}

ZuCheckBox::~ZuCheckBox() {
    // The background outlives this part of the object while the children go.
    backgroundItem()->setStateObserver(nullptr);
}

int ZuCheckBox::visualState() const {
    const ZuGraphicsFrameItem* background = backgroundItem();
    // Checked in priority order: disabled beats pressed, pressed beats focus, focus beats hover.
    if (background->isDisabled())
        return ZuGraphicsFrameItem::StateDisabled;
    if (background->isPressed())
        return ZuGraphicsFrameItem::StatePressed;
    if (background->isFocused())
        return ZuGraphicsFrameItem::StateFocus;
    if (background->isHovered())
        return ZuGraphicsFrameItem::StateHover;
    return ZuGraphicsFrameItem::StateNormal;
}

const wchar_t* ZuCheckBox::iconFor(bool checked, int state) {
    // Indexed by visualState; pressed and focus share the pressed picture.
    static const wchar_t* const unchecked[] = {
        L"zugui:checkbox_default_normal.png",    L"zugui:checkbox_default_hover.png",
        L"zugui:checkbox_default_pressdown.png", L"zugui:checkbox_default_pressdown.png",
        L"zugui:checkbox_default_disable.png",
    };
    static const wchar_t* const checkedIcons[] = {
        L"zugui:checkbox_selected_normal.png",    L"zugui:checkbox_selected_hover.png",
        L"zugui:checkbox_selected_pressdown.png", L"zugui:checkbox_selected_pressdown.png",
        L"zugui:checkbox_selected_disable.png",
    };
    // An unknown state falls back to the normal picture rather than reading outside the arrays.
    if (state < 0 || state > 4)
        state = 0;
    return checked ? checkedIcons[state] : unchecked[state];
}

void ZuCheckBox::updateIcon() {
    setIcon(std::wstring(iconFor(m_checked, visualState())));
    adjustSize();
}

void ZuCheckBox::setText(const ZuString& text) {
    ZuPushButton::setText(text);
    adjustSize();
}

void ZuCheckBox::setChecked(bool checked) {
    // Returning on no change keeps the event from being sent for a value that did not change.
    if (checked == m_checked)
        return;
    m_checked = checked;
    updateIcon();
    ZuCheckBoxEvent event(checked);
    // The icon is updated before the event goes out, so a receiver of it already sees the new
    // picture.
    sendEvent(&event);
}

ZuString ZuCheckBox::accessibleClassValue() const {
    ZuString value(m_checked ? L"Checked " : L"Unchecked ");
    value.append(text());
    return value;
}

// Each state handler lets the widget handler update the background's bits first, then reads them
// through updateIcon.
void ZuCheckBoxEventHandler::mouseDown(ZuMouseEvent* event) {
    ZuWidgetEventHandler::mouseDown(event);
    if (ZuCheckBox* b = box())
        b->updateIcon();
}

void ZuCheckBoxEventHandler::mouseUp(ZuMouseEvent* event) {
    ZuWidgetEventHandler::mouseUp(event);
    if (ZuCheckBox* b = box())
        b->updateIcon();
}

// A click toggles through setChecked, which also sends the event.
void ZuCheckBoxEventHandler::mouseClicked(ZuMouseEvent*) {
    if (ZuCheckBox* b = box())
        b->setChecked(!b->isChecked());
}

void ZuCheckBoxEventHandler::hoverEnter(ZuHoverEvent* event) {
    ZuWidgetEventHandler::hoverEnter(event);
    if (ZuCheckBox* b = box())
        b->updateIcon();
}

void ZuCheckBoxEventHandler::hoverLeave(ZuHoverEvent* event) {
    ZuWidgetEventHandler::hoverLeave(event);
    if (ZuCheckBox* b = box())
        b->updateIcon();
}

void ZuCheckBoxEventHandler::focusIn(ZuFocusEvent* event) {
    ZuWidgetEventHandler::focusIn(event);
    if (ZuCheckBox* b = box())
        b->updateIcon();
}

void ZuCheckBoxEventHandler::focusOut(ZuFocusEvent* event) {
    ZuWidgetEventHandler::focusOut(event);
    if (ZuCheckBox* b = box())
        b->updateIcon();
}
