/*
 * Builds a caption strip from an icon, an 18-point caption label and a row of push buttons, and
 * ties it to a frame window. The icon and caption are anchored from the left, and the button row
 * is anchored to the right edge. The frame window is attached either in the constructor, when the
 * parent is already a frame window, or later in itemChanged when the bar is reparented into one.
 * Each button click is sent to onButtonClicked, which picks the window action from the button's
 * object name, so those names and the ones given in attachFrameWindow must stay in step.
 */
#include "ui/window/ZuTitleBar.h"

#include "ui/core/ZuDebugOutput.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/layout/ZuPositioners.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuImageWidget.h"
#include "ui/widgets/ZuLabel.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/window/ZuFrameWindow.h"

#include <string>

ZU_DEFINE_CLASS(ZuTitleBar, ZuWidgetItem, ZU_TAG('T', 'E', 'A', 'R'))

ZuTitleBar::ZuTitleBar(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuWidgetItem(parent, scene) {
    setHeight(kHeight);
    // The bar takes no mouse buttons itself and is neither movable nor focusable; moving the
    // window comes from the drag mode set next, which the icon and caption repeat for their own
    // areas.
    setItemFlag(Movable | Focusable | AcceptsHover | BlocksMouse, false);
    setAcceptedMouseButtons(LeftButton | RightButton | MiddleButton, false);
    setWindowDragMode(DragsWindow);
    setObjectName(L"titlebar");

    m_icon = new ZuImageWidget(this);
    if (m_icon) {
        m_icon->setObjectName(L"icon");
        m_icon->setWindowDragMode(DragsWindow);
        // The icon sits 3 pixels in from the bar's left edge and is centred vertically.
        ZuAnchors* anchors = ZuAnchors::of(m_icon);
        anchors->setLeftMargin(3);
        anchors->setLeft(this);
        anchors->setVerticalCenter(this);
    }
    m_caption = new ZuLabel(this);
    if (m_caption) {
        m_caption->setObjectName(L"caption");
        m_caption->setWindowDragMode(DragsWindow);
        if (ZuGraphicsSimpleTextItem* text = m_caption->textItem())
            text->setFontSize(18);
        // The label is sized to its text after the font change, so the anchors below place a label
        // that already has its final height.
        m_caption->adjustSize();
        ZuAnchors* anchors = ZuAnchors::of(m_caption);
        anchors->setLeftMargin(2);
        // The caption starts 2 pixels right of the icon; with no icon it has no left anchor at
        // all.
        if (m_icon)
            anchors->setLeft(m_icon, ZuAnchors::Right);
        anchors->setVerticalCenter(this);
    }
    if (m_icon)
        m_icon->setImage(std::wstring(L"zugui:head.png"));
    // A parent that is not a frame window only logs a line; the bar stays unattached until
    // itemChanged sees a frame window as its new parent.
    if (parent) {
        if (auto* window = zu_cast<ZuFrameWindow>(parent))
            attachFrameWindow(window);
        else
            zuDebugLine(L"ZuTitleBar: the parent is not a frame window; no window is attached.");
    }
}

void ZuTitleBar::attachFrameWindow(ZuFrameWindow* window) {
    // Calling again with the window already attached changes nothing. Because m_attached starts
    // false, a first call with null still goes through, and only a later null is skipped.
    if (m_attached && window == m_window.get())
        return;
    m_attached = true;
    m_window.reset(window);
    // A null window leaves the existing buttons, caption text and anchors as they were.
    if (!window)
        return;
    // The old row is deleted and built again, so the button set follows the new window's Resizable
    // attribute.
    delete m_buttons;
    m_buttons = new ZuRowPositioner(this);
    if (m_buttons) {
        m_buttons->setObjectName(L"buttonList");
        ZuAnchors* anchors = ZuAnchors::of(m_buttons);
        anchors->setTopMargin(1);
        anchors->setRight(this);
        anchors->setTop(this);
        // A resizable window gets minimise and maximise shown and restore hidden; a fixed-size
        // window gets only the close button.
        if (window->testAttribute(ZuFrameWindow::Resizable)) {
            addButton(L"minimum", L"min", true);
            addButton(L"restore", L"restore", false);
            addButton(L"maximum", L"max", true);
        }
        addButton(L"closed", L"close", true);
    }
    if (m_caption) {
        // The caption copies the title once, when the window is attached.
        m_caption->setText(ZuString(window->windowTitle().c_str()));
    }
    // The bar is anchored to the window's left, right and top, so it spans the full width of the
    // window's top edge.
    ZuAnchors* anchors = ZuAnchors::of(this);
    anchors->setLeft(window);
    anchors->setRight(window);
    anchors->setTop(window);
}

// Each state picture is named "zugui:<prefix>_<state>.png"; for example, prefix "max" in the hover
// state gives "zugui:max_hover.png". The button's `name` is what onButtonClicked matches against.
void ZuTitleBar::addButton(const wchar_t* name, const wchar_t* picturePrefix, bool visible) {
    auto* button = new ZuPushButton(m_buttons);
    if (!button)
        return;
    auto picture = [picturePrefix](const wchar_t* state) {
        return std::wstring(L"zugui:") + picturePrefix + L"_" + state + L".png";
    };
    button->setObjectName(name);
    button->setBackgroundPicture(picture(L"normal"));
    button->setStatePicture(ZuGraphicsFrameItem::StateHover, picture(L"hover"));
    button->setStatePicture(ZuGraphicsFrameItem::StatePressed, picture(L"down"));
    button->setVisible(visible);
    button->signals()->connect<ZuMouseClickedEvent>(this, &ZuTitleBar::onButtonClicked);
}

void ZuTitleBar::onButtonClicked(ZuWidgetItem* button, ZuMouseClickedEvent* event) {
    // The click is accepted before any check, so it is consumed even when no window is attached.
    event->accept();
    ZuFrameWindow* window = m_window.get();
    if (!window || !button)
        return;
    const ZuString& name = button->objectName();
    // The object name chooses the action: "closed" closes the window, and the other three names
    // turn into show commands for the native window.
    if (name.equals(L"closed"))
        window->close();
    else if (name.equals(L"maximum"))
        window->showWindow(SW_MAXIMIZE);
    else if (name.equals(L"minimum"))
        window->showWindow(SW_SHOWMINIMIZED);
    else if (name.equals(L"restore"))
        window->showWindow(SW_RESTORE);
}

int ZuTitleBar::accessibleRole() const {
    return kRole;
}

void ZuTitleBar::itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) {
    ZuWidgetItem::itemChanged(change, newValue, oldValue);
    // Only a parent change into a frame window attaches; moving the bar to any other parent keeps
    // the window it already has.
    if (change == ParentChange)
        if (auto* window = zu_cast<ZuFrameWindow>(newValue.toObject()))
            attachFrameWindow(window);
}
