#pragma once

#include "base/ZuString.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/widgets/ZuWidgetItem.h"

class ZuGraphicsMarginsPixmapItem;
class ZuGraphicsPixmapItem;
class ZuGraphicsSimpleTextItem;
class ZuMouseClickedEvent;
class ZuPushButton;

// An in-window prompt: it covers its parent, catches the clicks meant for
// what lies below, and shows a rounded panel with a title row, an icon, a
// message and OK / Cancel / close buttons. A click around the panel makes
// its border blink; a button click hides it, sends a ZuMessageBoxEvent on
// its signals and deletes it later, so each box is used once.
class ZuMessageBox : public ZuWidgetItem, public ZuSignalReceiver {
    ZU_DECLARE_CLASS(ZuMessageBox)
public:
    enum Button : int { OkButton = 0, CancelButton = 1, CloseButton = 2 };
    static constexpr double kPanelWidth = 340;
    static constexpr double kPanelHeight = 200;
    static constexpr int kCornerRadius = 6;
    static constexpr int kBlinkLastValue = 30; // even: the border ends shown
    static constexpr int kBlinkMs = 1000;

    explicit ZuMessageBox(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    void setText(const ZuString& text);
    // Other indexes than the three buttons change nothing.
    void setButtonText(int index, const ZuString& text);
    // OK, Cancel or close; null for other indexes.
    ZuPushButton* button(int index) const;

    // Visible, and the press that opened the box completes no click in it.
    void show();

    // Even shows the border, odd hides it (the blink animates this).
    void setFlash(int value);
    int flash() const { return m_flash; }

    ZuWidgetItem* panel() const { return m_panel; }
    ZuGraphicsMarginsPixmapItem* panelBackground() const { return m_panelBackground; }
    ZuGraphicsMarginsPixmapItem* borderItem() const { return m_border; }
    ZuGraphicsPixmapItem* titleIconItem() const { return m_titleIcon; }
    ZuGraphicsSimpleTextItem* titleItem() const { return m_title; }
    ZuGraphicsPixmapItem* iconItem() const { return m_icon; }
    ZuGraphicsSimpleTextItem* textItem() const { return m_text; }

    void registerClassProperties() const override;

private:
    void buildPanel();
    void buildTitleRow();
    void buildButtonRow();
    void buildContent();
    void buildBorder();
    ZuGraphicsItem* makeRow(const wchar_t* objectName, double height);
    ZuPushButton* makeButton(int index, ZuGraphicsItem* row, const wchar_t* objectName,
                             const wchar_t* accessibleName, const wchar_t* text = nullptr);
    void onButtonClicked(ZuWidgetItem* button, ZuMouseClickedEvent* event);
    void onOutsideClicked(ZuWidgetItem* box, ZuMouseClickedEvent* event);

    int m_flash = 0;
    ZuWidgetItem* m_panel = nullptr;
    ZuGraphicsMarginsPixmapItem* m_panelBackground = nullptr;
    ZuGraphicsItem* m_titleRow = nullptr;
    ZuGraphicsPixmapItem* m_titleIcon = nullptr;
    ZuGraphicsSimpleTextItem* m_title = nullptr;
    ZuGraphicsItem* m_buttonRow = nullptr;
    ZuGraphicsItem* m_content = nullptr;
    ZuGraphicsPixmapItem* m_icon = nullptr;
    ZuGraphicsSimpleTextItem* m_text = nullptr;
    ZuGraphicsMarginsPixmapItem* m_border = nullptr;
    ZuPushButton* m_buttons[3] = {};
};
