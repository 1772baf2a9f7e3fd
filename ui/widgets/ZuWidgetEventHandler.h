#pragma once

#include "ui/scene/ZuDefaultItemEventHandler.h"

class ZuEventSignalDispatch;
class ZuGraphicsFrameItem;
class ZuGraphicsItem;

// The handler of every widget, and of any plain item that should be
// clickable: each event is first emitted on the signal table; what nobody
// accepted there switches the background's states, shows the hand over
// movable widgets and moves them on drags. Without a background only the
// signals and the drag moves remain.
class ZuWidgetEventHandler : public ZuDefaultItemEventHandler {
    ZU_DECLARE_CLASS(ZuWidgetEventHandler)
public:
    explicit ZuWidgetEventHandler(ZuGraphicsItem* widget = nullptr,
                                  ZuGraphicsFrameItem* background = nullptr);
    ~ZuWidgetEventHandler() override;

    ZuGraphicsItem* widget() const { return m_widget; }
    ZuGraphicsFrameItem* background() const { return m_background; }
    ZuEventSignalDispatch* signals(); // created on first call
    ZuEventSignalDispatch* existingSignals() const { return m_signals; }

    void handleEvent(ZuSceneEvent* event) override;
    void mouseDown(ZuMouseEvent* event) override;
    void mouseUp(ZuMouseEvent* event) override;
    void hoverEnter(ZuHoverEvent* event) override;
    void hoverLeave(ZuHoverEvent* event) override;
    void focusIn(ZuFocusEvent* event) override;
    void focusOut(ZuFocusEvent* event) override;
    void dragStart(ZuSceneDragEvent* event) override;
    void dragMove(ZuSceneDragEvent* event) override;
    void dragEnd(ZuSceneDragEvent* event) override;
    void hoverWithdrawn() override;

private:
    bool showsHandCursor() const;
    // Pops the hand this handler pushed, once.
    void restoreCursor();

    ZuGraphicsItem* m_widget;
    ZuGraphicsFrameItem* m_background;
    ZuEventSignalDispatch* m_signals = nullptr;
    // The hand is shown and the cursor before it saved: every push gets its
    // pop, also when the widget goes while hovered.
    bool m_cursorPushed = false;
};
