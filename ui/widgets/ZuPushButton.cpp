/*
 * Builds a button from frame state pictures plus a content item that fills it and holds an
 * optional icon and text. setIcon and setText create those items on first use through ensureIcon
 * and ensureText. layoutItems re-anchors them whenever one appears or the orientation changes.
 * Mouse down and up listeners shift the content by the pressed offset, so the label moves with the
 * press. setTextOnly and setIconOnly replace that layout with a single centred item.
 */
#include "ui/widgets/ZuPushButton.h"

#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuEventHandler.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"

ZU_DEFINE_CLASS(ZuPushButton, ZuWidgetItem, ZU_TAG('P', 'B', 'T', 'N'))

ZuPushButton::ZuPushButton(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuWidgetItem(parent, scene) {
    setObjectName(L"pushButton");
    ZuGraphicsFrameItem* background = backgroundItem();
    background->setMargins(3, 3, 3, 3);
    // The normal picture is loaded once. It serves as the normal state and, through
    // setBackgroundPicture, sets the button's size.
    ZuPixmap normal = loadPixmap(L"zugui:btn_4word_normal.png");
    background->setStatePicture(ZuGraphicsFrameItem::StateNormal, normal);
    background->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"zugui:btn_4word_hover.png"));
    background->setStatePicture(ZuGraphicsFrameItem::StatePressed,
                                std::wstring(L"zugui:btn_4word_pushed.png"));
    setBackgroundPicture(normal);
    m_content = new ZuGraphicsItem(this);
    // Fill anchors give the content the button's size; shiftContent moves it by changing these
    // same anchors' margins.
    if (m_content)
        ZuAnchors::of(m_content)->setFill(this);
    // Listeners run before the handler and do not accept: the state
    // pictures still switch.
    if (ZuItemEventHandler* handler = eventHandler()) {
        // The listeners sit on this button's own handler and cast the item they receive to a push
        // button.
        handler->addEventListener<ZuMouseDownEvent>([](ZuGraphicsItem* item, ZuSceneEvent*) {
            static_cast<ZuPushButton*>(item)->shiftContent(true);
        });
        handler->addEventListener<ZuMouseUpEvent>([](ZuGraphicsItem* item, ZuSceneEvent*) {
            static_cast<ZuPushButton*>(item)->shiftContent(false);
        });
    }
}

void ZuPushButton::shiftContent(bool pressed) {
    if (!m_content)
        return;
    ZuAnchors* anchors = ZuAnchors::of(m_content);
    // With the default offset of 1, 1 the margins become left 1, right -1, top 1 and bottom -1.
    // The content slides one right and one down at full size, and release puts all four margins
    // back to 0.
    double x = pressed ? m_pressedOffset.x : 0, y = pressed ? m_pressedOffset.y : 0;
    anchors->setLeftMargin(x);
    anchors->setRightMargin(-x);
    anchors->setTopMargin(y);
    anchors->setBottomMargin(-y);
}

ZuGraphicsSimpleTextItem* ZuPushButton::ensureText() {
    // Returns the existing item, or null when there is no content item to hold a new one.
    if (m_text || !m_content)
        return m_text;
    m_text = new ZuGraphicsSimpleTextItem(m_content);
    if (!m_text)
        return nullptr;
    m_text->setObjectName(L"text");
    // Created hidden; setText shows it once there is a string to show.
    m_text->setVisible(false);
    // Re-anchors both items, since the text's anchor depends on whether an icon exists.
    layoutItems();
    return m_text;
}

ZuGraphicsPixmapItem* ZuPushButton::ensureIcon() {
    if (m_icon || !m_content)
        return m_icon;
    m_icon = new ZuGraphicsPixmapItem(m_content);
    if (!m_icon)
        return nullptr;
    m_icon->setObjectName(L"icon");
    m_icon->setVisible(false);
    layoutItems();
    return m_icon;
}

void ZuPushButton::setText(const ZuString& text) {
    if (ZuGraphicsSimpleTextItem* item = ensureText()) {
        item->setText(text);
        item->setVisible(true);
    }
}

ZuString ZuPushButton::text() const {
    return m_text ? m_text->text() : ZuString();
}

void ZuPushButton::setIcon(const ZuPixmap& picture) {
    if (ZuGraphicsPixmapItem* item = ensureIcon()) {
        item->setPicture(picture);
        item->setVisible(true);
    }
}

void ZuPushButton::setIcon(const std::wstring& name) {
    setIcon(loadPixmap(name));
}

void ZuPushButton::setHorizontalLayout(bool horizontal) {
    m_horizontal = horizontal;
    layoutItems();
}

void ZuPushButton::layoutItems() {
    // Anchors are cleared first so that the other orientation's anchors do not linger.
    if (m_icon) {
        m_icon->clearAnchors();
        ZuAnchors* anchors = ZuAnchors::of(m_icon);
        if (m_horizontal) {
            anchors->setLeft(m_content, ZuAnchors::Left);
            anchors->setVerticalCenter(m_content, ZuAnchors::VerticalCenter);
        } else {
            anchors->setTop(m_content, ZuAnchors::Top);
            anchors->setHorizontalCenter(m_content, ZuAnchors::HorizontalCenter);
        }
    }
    if (m_text) {
        m_text->clearAnchors();
        ZuAnchors* anchors = ZuAnchors::of(m_text);
        if (m_horizontal) {
            // Text follows the icon when there is one; otherwise it starts at the content's own
            // edge.
            if (m_icon)
                anchors->setLeft(m_icon, ZuAnchors::Right);
            else
                anchors->setLeft(m_content, ZuAnchors::Left);
            anchors->setVerticalCenter(m_content, ZuAnchors::VerticalCenter);
        } else {
            if (m_icon)
                anchors->setTop(m_icon, ZuAnchors::Bottom);
            else
                anchors->setTop(m_content, ZuAnchors::Top);
            anchors->setHorizontalCenter(m_content, ZuAnchors::HorizontalCenter);
        }
    }
}

void ZuPushButton::setSpacing(double iconMargin, double textMargin, double textTrailingMargin) {
    // Needs both items; with only one, nothing changes.
    if (!m_icon || !m_text)
        return;
    ZuAnchors* icon = ZuAnchors::of(m_icon);
    ZuAnchors* text = ZuAnchors::of(m_text);
    if (m_horizontal) {
        icon->setLeftMargin(iconMargin);
        text->setLeftMargin(textMargin);
    } else {
        icon->setTopMargin(iconMargin);
        text->setTopMargin(textMargin);
    }
    // The trailing margin is the text's right margin in either orientation.
    text->setRightMargin(textTrailingMargin);
}

void ZuPushButton::adjustSize() {
    if (!m_icon || !m_text)
        return;
    ZuAnchors* icon = ZuAnchors::of(m_icon);
    ZuAnchors* text = ZuAnchors::of(m_text);
    // Horizontal example: icon margin 4, icon 16, text margin 6, text 40 and trailing margin 4
    // give width 70. Vertical sums the top margins, the heights and the text's bottom margin.
    if (m_horizontal)
        setWidth(icon->leftMargin() + m_icon->width() + text->leftMargin() + m_text->width() +
                 text->rightMargin());
    else
        setHeight(icon->topMargin() + m_icon->height() + text->topMargin() + m_text->height() +
                  text->bottomMargin());
}

void ZuPushButton::setTextOnly() {
    // The icon is deleted outright. If ensureText has to create a text item, the anchors
    // layoutItems gave it are replaced by centring. A later setHorizontalLayout runs layoutItems
    // and puts the text back on edge anchors.
    delete m_icon;
    m_icon = nullptr;
    if (ZuGraphicsSimpleTextItem* item = ensureText()) {
        item->clearAnchors();
        ZuAnchors::of(item)->setCenterIn(m_content);
    }
}

void ZuPushButton::setIconOnly() {
    delete m_text;
    m_text = nullptr;
    if (ZuGraphicsPixmapItem* item = ensureIcon()) {
        item->clearAnchors();
        ZuAnchors::of(item)->setCenterIn(m_content);
    }
}

void ZuPushButton::setBackgroundPicture(const ZuPixmap& picture) {
    // The button takes the picture's size before showing it as its normal state.
    resize(picture.width(), picture.height());
    backgroundItem()->setStatePicture(ZuGraphicsFrameItem::StateNormal, picture);
}

void ZuPushButton::setBackgroundPicture(const std::wstring& name) {
    setBackgroundPicture(loadPixmap(name));
}

void ZuPushButton::setStatePicture(int state, const ZuPixmap& picture) {
    backgroundItem()->setStatePicture(state, picture);
}

void ZuPushButton::setStatePicture(int state, const std::wstring& name) {
    backgroundItem()->setStatePicture(state, name);
}

int ZuPushButton::accessibleRole() const {
    return kRole;
}

ZuString ZuPushButton::accessibleClassName() const {
    // Name and value are both the text, which is empty when no text item exists.
    return text();
}

ZuString ZuPushButton::accessibleClassValue() const {
    return text();
}
