/*
 * Builds a prompt as a tree of graphics items. The constructor makes a panel clipped to rounded
 * corners, then a title row tied to its top, a button row tied to its bottom, a content row
 * between them and a border picture around it. Most build steps return early when an item they
 * depend on could not be created. Every button's click goes to onButtonClicked, which hides the
 * box, sends the result event and deletes the box later. Clicks delivered to the box itself start
 * an animation of the "flash" property, registered in registerClassProperties, which drives
 * setFlash.
 */
#include "ui/widgets/ZuMessageBox.h"

#include "ui/animation/ZuItemAnimations.h"
#include "ui/animation/ZuPropertyAnimation.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuPropertyRegistry.h"
#include "ui/core/ZuWeakRef.h"
#include "ui/layout/ZuAnchoring.h"
#include "ui/layout/ZuPositioners.h"
#include "ui/paint/ZuRegion.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuMakeItems.h"
#include "ui/widgets/ZuMessageBoxEvent.h"
#include "ui/widgets/ZuPushButton.h"

ZU_DEFINE_CLASS(ZuMessageBox, ZuWidgetItem, ZU_TAG('M', 'B', 'O', 'X'))
ZU_DEFINE_CLASS(ZuMessageBoxEvent, ZuWidgetEvent, 0)

namespace {

// "flash" is registered by name for every item: other items ignore it.
void setFlashProperty(ZuRttiObject* object, const ZuVariant& value) {
    // zu_cast yields null for any object that is not a message box, so the setter does nothing
    // there.
    if (ZuMessageBox* box = zu_cast<ZuMessageBox>(object))
        box->setFlash(value.toInt());
}

// Items that are not message boxes read back an empty variant.
ZuVariant flashProperty(const ZuRttiObject* object) {
    const ZuMessageBox* box = zu_cast<ZuMessageBox>(object);
    return box ? ZuVariant(box->flash()) : ZuVariant();
}

} // namespace

ZuMessageBox::ZuMessageBox(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuWidgetItem(parent, scene) {
    // Hidden until show(). Its z value of 10 puts it above siblings with lower values, so the box,
    // covering the parent, receives the clicks.
    setVisible(false);
    setZValue(10);
    setWindowDragMode(DefersToParent);
    // Filling the parent is what lets the box catch clicks anywhere over it; with no parent, no
    // fill is set.
    if (parent)
        ZuAnchors::of(this)->setFill(parent);
    // Clicks delivered to the box itself start the border blink through onOutsideClicked.
    signals()->connect<ZuMouseClickedEvent>(this, &ZuMessageBox::onOutsideClicked);
    buildPanel();
    // Every later step parents or anchors its items to the panel, so without it the box stays an
    // empty hidden cover.
    if (!m_panel)
        return;
    // Both rows come before the content, which anchors its top and bottom to them.
    buildTitleRow();
    buildButtonRow();
    buildContent();
    buildBorder();
}

void ZuMessageBox::buildPanel() {
    m_panel = zuMakeNamed<ZuWidgetItem>(this, L"panel");
    if (!m_panel)
        return;
    m_panel->resize(kPanelWidth, kPanelHeight);
    ZuAnchors::of(m_panel)->setCenterIn(this);
    // Rounded clip of 340 by 200 with radius 6 in the panel's own coordinates; with ClipsChildren
    // it rounds the corners of the background and of every row.
    ZuRegion corners =
        ZuRegion::roundRect(ZuRect{0, 0, int(kPanelWidth), int(kPanelHeight)}, kCornerRadius, kCornerRadius);
    m_panel->setClipPath(&corners);
    m_panel->setItemFlag(ClipsChildren, true);
    // The background picture fills the panel and is clipped along with the other children.
    m_panelBackground = zuMakeNamed<ZuGraphicsMarginsPixmapItem>(m_panel, L"panelBackground");
    if (m_panelBackground)
        ZuAnchors::of(m_panelBackground)->setFill(m_panel);
}

void ZuMessageBox::buildTitleRow() {
    // 38 high, across the panel's top.
    m_titleRow = makeRow(L"titleRow", 38);
    if (!m_titleRow)
        return;
    zuAnchor(m_titleRow, ZuAnchors::Top, m_panel, ZuAnchors::Top);

    // Icon 8 in from the row's left edge. The title follows the icon's right edge, offset -5 from
    // the row's vertical centre.
    m_titleIcon = zuMakeNamed<ZuGraphicsPixmapItem>(m_titleRow, L"titleIcon");
    zuAnchor(m_titleIcon, ZuAnchors::Left, m_titleRow, ZuAnchors::Left, 8);
    zuAnchor(m_titleIcon, ZuAnchors::VerticalCenter, m_titleRow, ZuAnchors::VerticalCenter);
    m_title = zuMakeNamed<ZuGraphicsSimpleTextItem>(m_titleRow, L"title");
    if (m_titleIcon)
        zuAnchor(m_title, ZuAnchors::Left, m_titleIcon, ZuAnchors::Right);
    zuAnchor(m_title, ZuAnchors::VerticalCenter, m_titleRow, ZuAnchors::VerticalCenter, -5);

    // No text argument, so the close button keeps its icon and shows the three state pictures:
    // normal, hover and pressed.
    ZuPushButton* close = makeButton(CloseButton, m_titleRow, L"closed", L"msgBoxCloseBtn");
    zuSetStatePictures(close, {L"zugui:close_normal.png", L"zugui:close_hover.png", L"zugui:close_down.png"});
    zuAnchorEdges(close, m_titleRow, ZuAnchors::Top | ZuAnchors::Right);
}

void ZuMessageBox::buildButtonRow() {
    // 40 high, its bottom anchored to the panel's bottom with an offset of 40.
    m_buttonRow = makeRow(L"buttonRow", 40);
    if (!m_buttonRow)
        return;
    zuAnchor(m_buttonRow, ZuAnchors::Bottom, m_panel, ZuAnchors::Bottom, 40);

    // Name and default text keep the toolkit's own spelling; the programs set the text they show.
    ZuPushButton* cancel = makeButton(CancelButton, m_buttonRow, L"cancle", L"msgBoxCancelBtn", L"Cancle");
    zuAnchor(cancel, ZuAnchors::Right, m_buttonRow, ZuAnchors::Right, 6);
    zuAnchor(cancel, ZuAnchors::VerticalCenter, m_buttonRow, ZuAnchors::VerticalCenter);
    // OK sits 10 to the left of Cancel when Cancel exists, so the pair lines up from the row's
    // right edge inward.
    ZuPushButton* ok = makeButton(OkButton, m_buttonRow, L"ok", L"msgBoxOkBtn", L"OK");
    if (cancel)
        zuAnchor(ok, ZuAnchors::Right, cancel, ZuAnchors::Left, 10);
    zuAnchor(ok, ZuAnchors::VerticalCenter, m_buttonRow, ZuAnchors::VerticalCenter);
}

void ZuMessageBox::buildContent() {
    m_content = zuMakeNamed<ZuGraphicsItem>(m_panel, L"content");
    if (!m_content)
        return;
    // Content spans the panel's width and, when both rows exist, exactly the height between them.
    zuAnchorEdges(m_content, m_panel, ZuAnchors::Left | ZuAnchors::Right);
    if (m_titleRow)
        zuAnchor(m_content, ZuAnchors::Top, m_titleRow, ZuAnchors::Bottom);
    if (m_buttonRow)
        zuAnchor(m_content, ZuAnchors::Bottom, m_buttonRow, ZuAnchors::Top);

    // The positioner lays out the icon, then the text, left to right and 10 apart.
    auto* row = zuMakeNamed<ZuRowPositioner>(m_content, L"contentRow");
    if (!row)
        return;
    row->setSpacing(10);
    // Filled, not sized by its children: they centre in the whole area.
    row->setAutoWidth(false);
    row->setAutoHeight(false);
    ZuAnchors* fill = ZuAnchors::of(row);
    // A left margin of 30 and a top margin of -10 shift the row within the content area it fills.
    fill->setLeftMargin(30);
    fill->setTopMargin(-10);
    fill->setFill(m_content);

    // Icon and text are both centred vertically in the row.
    m_icon = zuMakeNamed<ZuGraphicsPixmapItem>(row, L"icon");
    if (m_icon)
        m_icon->setAccessibleName(L"msgBoxIcon");
    zuAnchor(m_icon, ZuAnchors::VerticalCenter, row, ZuAnchors::VerticalCenter);
    m_text = zuMakeNamed<ZuGraphicsSimpleTextItem>(row, L"text");
    if (m_text)
        m_text->setAccessibleName(L"msgBoxText");
    zuAnchor(m_text, ZuAnchors::VerticalCenter, row, ZuAnchors::VerticalCenter);
}

void ZuMessageBox::buildBorder() {
    // Parented to the box, not the panel, so the panel's rounded clip does not cut it.
    m_border = zuMakeNamed<ZuGraphicsMarginsPixmapItem>(this, L"border");
    if (!m_border)
        return;
    m_border->setZValue(1);
    // 12 of picture margin on each side. The anchor margins of -8 below size it 8 past every edge
    // of the panel.
    m_border->setMargins(12, 12, 12, 12);
    m_border->setPicture(std::wstring(L"zugui:shadow.png"));
    ZuAnchors* anchors = ZuAnchors::of(m_border);
    anchors->setMargins(-8);
    anchors->setFill(m_panel);
}

// A row across the panel; the caller ties it to the top or the bottom.
ZuGraphicsItem* ZuMessageBox::makeRow(const wchar_t* objectName, double height) {
    // Rows are children of the panel, so they are clipped with it.
    auto* row = zuMakeNamed<ZuGraphicsItem>(m_panel, objectName);
    if (!row)
        return nullptr;
    row->setHeight(height);
    zuAnchorEdges(row, m_panel, ZuAnchors::Left | ZuAnchors::Right);
    return row;
}

// The button of that index: its clicks answer the box. A text button shows only its text.
ZuPushButton* ZuMessageBox::makeButton(int index, ZuGraphicsItem* row, const wchar_t* objectName,
                                       const wchar_t* accessibleName, const wchar_t* text) {
    // The slot is written even when creation fails, so button(index) then returns null.
    auto* button = m_buttons[index] = zuMakeNamed<ZuPushButton>(row, objectName);
    if (!button)
        return nullptr;
    button->setAccessibleName(accessibleName);
    // Every button's click goes to the same handler, which finds the box again by walking up from
    // the button.
    button->signals()->connect<ZuMouseClickedEvent>(this, &ZuMessageBox::onButtonClicked);
    // With text, setTextOnly drops the icon item and centres the text. The close button passes no
    // text and keeps its pictures.
    if (text) {
        button->setTextOnly();
        button->setText(ZuString(text));
    }
    return button;
}

void ZuMessageBox::setText(const ZuString& text) {
    if (m_text)
        m_text->setText(text);
}

void ZuMessageBox::setButtonText(int index, const ZuString& text) {
    if (ZuPushButton* target = button(index))
        target->setText(text);
}

ZuPushButton* ZuMessageBox::button(int index) const {
    // Valid indexes run from 0 to 2; anything else, negatives included, gives null.
    return index >= OkButton && index <= CloseButton ? m_buttons[index] : nullptr;
}

void ZuMessageBox::show() {
    setVisible(true);
    if (ZuGraphicsScene* s = scene())
        s->setSpecialItem(ZuGraphicsScene::PressedSlot, nullptr);
}

void ZuMessageBox::setFlash(int value) {
    // Repeated values change nothing, so the border is touched only when the value actually moves.
    if (value == m_flash)
        return;
    m_flash = value;
    // Parity picks visibility. The blink from 1 to 30 starts hidden and toggles on each step of
    // one, ending shown on 30.
    if (m_border)
        m_border->setVisible(value % 2 == 0);
}

void ZuMessageBox::registerClassProperties() const {
    ZuWidgetItem::registerClassProperties();
    // Function-local static: the registry gets the property once per process, however many boxes
    // register their class properties.
    static const bool registered =
        ZuPropertyRegistry::instance()->registerProperty("flash", {&setFlashProperty, &flashProperty});
    (void)registered;
}

void ZuMessageBox::onButtonClicked(ZuWidgetItem* clicked, ZuMouseClickedEvent* event) {
    event->accept();
    // Walks up from the button to the row, then the panel, then the box. Any other nesting finds
    // no box, and the click only gets accepted.
    ZuGraphicsItem* up = clicked ? clicked->parentItem() : nullptr;
    for (int level = 1; up && level < 3; ++level)
        up = up->parentItem();
    ZuMessageBox* box = zu_cast<ZuMessageBox>(up);
    if (!box)
        return;
    // Hidden before the event goes out, so the window's handler already sees a closed box.
    box->setVisible(false);
    ZuMessageBoxEvent result(clicked);
    ZuWeakRef alive(box); // the window may delete the box in its handler
    box->sendEvent(&result);
    // Only a box that survived the handler is deleted, and later rather than now, while this call
    // is still running on it.
    if (alive.get())
        box->deleteLater();
}

void ZuMessageBox::onOutsideClicked(ZuWidgetItem*, ZuMouseClickedEvent* event) {
    event->accept();
    // A blink runs to its end: clicks during it start nothing.
    if (!ZuItemAnimations::of(this).empty())
        return;
    // Animates the registered flash property from 1 to 30 over 1000 ms; setFlash turns each change
    // of parity into a border toggle.
    zuAnimateProperty(this, "flash", ZuVariant(1), ZuVariant(kBlinkLastValue), kBlinkMs);
}
