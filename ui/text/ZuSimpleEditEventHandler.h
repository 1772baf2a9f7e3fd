#pragma once

#include "ui/widgets/ZuWidgetEventHandler.h"

class ZuSimpleEdit;

// Keyboard, mouse and focus behaviour of an edit: caret moves, selection,
// clipboard keys, typing (surrogate pairs arrive as two WM_CHARs and go in
// together), the blinking caret while focused, and horizontal scrolling that
// keeps the caret in view.
class ZuSimpleEditEventHandler : public ZuWidgetEventHandler {
    ZU_DECLARE_CLASS(ZuSimpleEditEventHandler)
public:
    explicit ZuSimpleEditEventHandler(ZuSimpleEdit* edit = nullptr,
                                      ZuGraphicsFrameItem* background = nullptr);

    void mouseDown(ZuMouseEvent* event) override;
    void mouseUp(ZuMouseEvent* event) override;
    void mouseMove(ZuMouseEvent* event) override;
    void mouseDbClick(ZuMouseEvent* event) override;
    void mouseClicked(ZuMouseEvent* event) override;
    void keyDown(ZuKeyEvent* event) override;
    void charEvent(ZuCharEvent* event) override;
    void focusIn(ZuFocusEvent* event) override;
    void focusOut(ZuFocusEvent* event) override;

    // Scrolls horizontally so that the caret shows inside the edit text.
    virtual void ensureCursorVisible();
    bool isDragging() const { return m_dragging; }

private:
    // What followUp compares against.
    struct Snapshot {
        int cursor;
        int anchor;
        unsigned revision;
    };
    Snapshot snapshot() const;
    // Repaint, restart the blink and scroll after the text, the cursor or
    // the anchor changed.
    void followUp(const Snapshot& before);
    void refresh();
    int hitTest(ZuMouseEvent* event) const;
    // Inserts typed units at the cursor, replacing the selection when accepted.
    bool typeUnits(const wchar_t* units, int count);
    void paste();
    void copy(bool cut);

    ZuSimpleEdit* m_edit;
    wchar_t m_pendingHigh = 0;
    bool m_dragging = false;
    // Between a double-click and its release (the adapter's repeated button-down).
    bool m_afterDoubleClick = false;
};
