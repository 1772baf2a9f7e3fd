#include "ui/widgets/ZuMessageBox.h"

#include "ui/animation/ZuEasingCurve.h"
#include "ui/animation/ZuItemAnimations.h"
#include "ui/animation/ZuPropertyAnimation.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuPropertyRegistry.h"
#include "ui/core/ZuWeakRef.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/layout/ZuPositioners.h"
#include "ui/paint/ZuRegion.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuMessageBoxEvent.h"
#include "ui/widgets/ZuPushButton.h"

ZU_DEFINE_CLASS(ZuMessageBox, ZuWidgetItem, ZU_TAG('M', 'B', 'O', 'X'))
ZU_DEFINE_CLASS(ZuMessageBoxEvent, ZuWidgetEvent, 0)

namespace {

// "flash" is registered by name for every item: other items ignore it.
void setFlashProperty(ZuRttiObject* object, const ZuVariant& value) {
    if (ZuMessageBox* box = zu_cast<ZuMessageBox>(object))
        box->setFlash(value.toInt());
}

ZuVariant flashProperty(const ZuRttiObject* object) {
    const ZuMessageBox* box = zu_cast<ZuMessageBox>(object);
    return box ? ZuVariant(box->flash()) : ZuVariant();
}

} // namespace

ZuMessageBox::ZuMessageBox(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuWidgetItem(parent, scene) {
    setVisible(false);
    setZValue(10);
    setWindowDragMode(DefersToParent);
    if (parent)
        ZuAnchors::of(this)->setFill(parent);
    signals()->connect<ZuMouseClickedEvent>(this, &ZuMessageBox::onOutsideClicked);
    buildPanel();
    if (!m_panel)
        return;
    buildTitleRow();
    buildButtonRow();
    buildContent();
    buildBorder();
}

void ZuMessageBox::buildPanel() {
    m_panel = new ZuWidgetItem(this);
    if (!m_panel)
        return;
    m_panel->setObjectName(L"panel");
    m_panel->resize(kPanelWidth, kPanelHeight);
    ZuAnchors::of(m_panel)->setCenterIn(this);
    ZuRegion corners =
        ZuRegion::roundRect(ZuRect{0, 0, int(kPanelWidth), int(kPanelHeight)}, kCornerRadius, kCornerRadius);
    m_panel->setClipPath(&corners);
    m_panel->setItemFlag(ClipsChildren, true);
    m_panelBackground = new ZuGraphicsMarginsPixmapItem(m_panel);
    if (m_panelBackground) {
        m_panelBackground->setObjectName(L"panelBackground");
        ZuAnchors::of(m_panelBackground)->setFill(m_panel);
    }
}

void ZuMessageBox::buildTitleRow() {
    m_titleRow = new ZuGraphicsItem(m_panel);
    if (!m_titleRow)
        return;
    m_titleRow->setObjectName(L"titleRow");
    m_titleRow->setHeight(38);
    ZuAnchors* row = ZuAnchors::of(m_titleRow);
    row->setLeft(m_panel);
    row->setTop(m_panel);
    row->setRight(m_panel);

    m_titleIcon = new ZuGraphicsPixmapItem(m_titleRow);
    if (m_titleIcon) {
        m_titleIcon->setObjectName(L"titleIcon");
        ZuAnchors* icon = ZuAnchors::of(m_titleIcon);
        icon->setLeftMargin(8);
        icon->setLeft(m_titleRow);
        icon->setVerticalCenter(m_titleRow);
    }
    m_title = new ZuGraphicsSimpleTextItem(m_titleRow);
    if (m_title) {
        m_title->setObjectName(L"title");
        ZuAnchors* title = ZuAnchors::of(m_title);
        if (m_titleIcon)
            title->setLeft(m_titleIcon, ZuAnchors::Right);
        title->setVerticalCenter(m_titleRow);
        title->setVerticalCenterOffset(-5);
    }
    ZuPushButton* close = makeButton(m_titleRow, L"closed", L"msgBoxCloseBtn");
    if (!close)
        return;
    close->setBackgroundPicture(std::wstring(L"zugui:close_normal.png"));
    close->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"zugui:close_hover.png"));
    close->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(L"zugui:close_down.png"));
    ZuAnchors* anchors = ZuAnchors::of(close);
    anchors->setTop(m_titleRow);
    anchors->setRight(m_titleRow);
    m_buttons[CloseButton] = close;
}

void ZuMessageBox::buildButtonRow() {
    m_buttonRow = new ZuGraphicsItem(m_panel);
    if (!m_buttonRow)
        return;
    m_buttonRow->setObjectName(L"buttonRow");
    m_buttonRow->setHeight(40);
    ZuAnchors* row = ZuAnchors::of(m_buttonRow);
    row->setBottomMargin(40);
    row->setLeft(m_panel);
    row->setBottom(m_panel);
    row->setRight(m_panel);

    // Name and default text keep the toolkit's own spelling; the programs set the text they show.
    ZuPushButton* cancel = makeButton(m_buttonRow, L"cancle", L"msgBoxCancelBtn");
    if (cancel) {
        cancel->setTextOnly();
        cancel->setText(ZuString(L"Cancle"));
        ZuAnchors* anchors = ZuAnchors::of(cancel);
        anchors->setRightMargin(6);
        anchors->setRight(m_buttonRow);
        anchors->setVerticalCenter(m_buttonRow);
        m_buttons[CancelButton] = cancel;
    }
    ZuPushButton* ok = makeButton(m_buttonRow, L"ok", L"msgBoxOkBtn");
    if (ok) {
        ok->setTextOnly();
        ok->setText(ZuString(L"OK"));
        ZuAnchors* anchors = ZuAnchors::of(ok);
        anchors->setRightMargin(10);
        if (cancel)
            anchors->setRight(cancel, ZuAnchors::Left);
        anchors->setVerticalCenter(m_buttonRow);
        m_buttons[OkButton] = ok;
    }
}

void ZuMessageBox::buildContent() {
    m_content = new ZuGraphicsItem(m_panel);
    if (!m_content)
        return;
    m_content->setObjectName(L"content");
    ZuAnchors* area = ZuAnchors::of(m_content);
    area->setLeft(m_panel);
    area->setRight(m_panel);
    if (m_titleRow)
        area->setTop(m_titleRow, ZuAnchors::Bottom);
    if (m_buttonRow)
        area->setBottom(m_buttonRow, ZuAnchors::Top);

    auto* row = new ZuRowPositioner(m_content);
    if (!row)
        return;
    row->setObjectName(L"contentRow");
    row->setSpacing(10);
    // Filled, not sized by its children: they centre in the whole area.
    row->setAutoWidth(false);
    row->setAutoHeight(false);
    ZuAnchors* fill = ZuAnchors::of(row);
    fill->setLeftMargin(30);
    fill->setTopMargin(-10);
    fill->setFill(m_content);

    m_icon = new ZuGraphicsPixmapItem(row);
    if (m_icon) {
        m_icon->setObjectName(L"icon");
        m_icon->setAccessibleName(L"msgBoxIcon");
        ZuAnchors::of(m_icon)->setVerticalCenter(row);
    }
    m_text = new ZuGraphicsSimpleTextItem(row);
    if (m_text) {
        m_text->setObjectName(L"text");
        m_text->setAccessibleName(L"msgBoxText");
        ZuAnchors::of(m_text)->setVerticalCenter(row);
    }
}

void ZuMessageBox::buildBorder() {
    m_border = new ZuGraphicsMarginsPixmapItem(this);
    if (!m_border)
        return;
    m_border->setObjectName(L"border");
    m_border->setZValue(1);
    m_border->setMargins(12, 12, 12, 12);
    m_border->setPicture(std::wstring(L"zugui:shadow.png"));
    ZuAnchors* anchors = ZuAnchors::of(m_border);
    anchors->setMargins(-8);
    anchors->setFill(m_panel);
}

ZuPushButton* ZuMessageBox::makeButton(ZuGraphicsItem* row, const wchar_t* objectName,
                                       const wchar_t* accessibleName) {
    auto* button = new ZuPushButton(row);
    if (!button)
        return nullptr;
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->signals()->connect<ZuMouseClickedEvent>(this, &ZuMessageBox::onButtonClicked);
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
    return index >= OkButton && index <= CloseButton ? m_buttons[index] : nullptr;
}

void ZuMessageBox::show() {
    setVisible(true);
    if (ZuGraphicsScene* s = scene())
        s->setSpecialItem(ZuGraphicsScene::PressedSlot, nullptr);
}

void ZuMessageBox::setFlash(int value) {
    if (value == m_flash)
        return;
    m_flash = value;
    if (m_border)
        m_border->setVisible(value % 2 == 0);
}

void ZuMessageBox::registerClassProperties() const {
    ZuWidgetItem::registerClassProperties();
    static const bool registered =
        ZuPropertyRegistry::instance()->registerProperty("flash", {&setFlashProperty, &flashProperty});
    (void)registered;
}

void ZuMessageBox::onButtonClicked(ZuWidgetItem* clicked, ZuMouseClickedEvent* event) {
    event->accept();
    ZuGraphicsItem* up = clicked ? clicked->parentItem() : nullptr;
    for (int level = 1; up && level < 3; ++level)
        up = up->parentItem();
    ZuMessageBox* box = zu_cast<ZuMessageBox>(up);
    if (!box)
        return;
    box->setVisible(false);
    ZuMessageBoxEvent result(clicked);
    ZuWeakRef alive(box); // the window may delete the box in its handler
    box->sendEvent(&result);
    if (alive.get())
        box->deleteLater();
}

void ZuMessageBox::onOutsideClicked(ZuWidgetItem*, ZuMouseClickedEvent* event) {
    event->accept();
    // A blink runs to its end: clicks during it start nothing.
    if (!ZuItemAnimations::of(this).empty())
        return;
    auto* blink = new ZuPropertyAnimation;
    if (!blink)
        return;
    blink->setTargetItem(this);
    blink->setPropertyName("flash");
    blink->setStartValue(ZuVariant(1));
    blink->setEndValue(ZuVariant(kBlinkLastValue));
    blink->setDuration(kBlinkMs);
    blink->setEasingCurve(ZuEasingCurve(ZuEasingCurve::EaseLinear));
    blink->start(ZuAbstractAnimation::DeleteWhenStopped);
}
