/*
 * Handles scene events for a widget in two layers. handleEvent first offers each event to the
 * signal table, if one was ever created, and only when no connection consumed it does it pass the
 * event to the default handler, which calls the overrides below. The overrides mirror hover, press
 * and focus on the background frame's state pictures, accept the events, make movable widgets the
 * drag item and move them by each drag delta. The hand cursor pushed on hover is popped on leave,
 * on hover withdrawal and in the destructor, and m_cursorPushed guards each pop.
 */
#include "ui/widgets/ZuWidgetEventHandler.h"

#include "ui/core/ZuCursor.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuWeakRef.h"
#include "ui/scene/ZuDragEvents.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"

ZU_DEFINE_CLASS(ZuWidgetEventHandler, ZuDefaultItemEventHandler, 0)

ZuWidgetEventHandler::ZuWidgetEventHandler(ZuGraphicsItem* widget, ZuGraphicsFrameItem* background)
    : ZuDefaultItemEventHandler(widget), m_widget(widget), m_background(background) {}

ZuWidgetEventHandler::~ZuWidgetEventHandler() {
    // A widget deleted while hovered still pops the hand it pushed; the handler also deletes the
    // signal table it created.
    restoreCursor();
    delete m_signals;
}

void ZuWidgetEventHandler::restoreCursor() {
    if (!m_cursorPushed)
        return;
    m_cursorPushed = false;
    ZuCursor::popCursor();
}

void ZuWidgetEventHandler::hoverWithdrawn() {
    restoreCursor();
    if (m_background)
        m_background->setHovered(false);
}

ZuEventSignalDispatch* ZuWidgetEventHandler::signals() {
    if (!m_signals)
        m_signals = new ZuEventSignalDispatch(m_widget);
    return m_signals;
}

void ZuWidgetEventHandler::handleEvent(ZuSceneEvent* event) {
    if (!event)
        return;
    if (m_signals) {
        ZuWeakRef self(this); // a connection may delete the widget, and this handler with it
        // A true result means a connection took the event; if the handler was deleted during the
        // emit, it must not be touched again.
        if (m_signals->emit(m_widget, event) || !self.get())
            return;
    }
    ZuDefaultItemEventHandler::handleEvent(event);
}

bool ZuWidgetEventHandler::showsHandCursor() const {
    // The frame window's own background drags the window: no hand there.
    return m_widget && m_widget->hasItemFlag(ZuGraphicsItem::Movable) && !m_widget->inherits("ZuFrameWindow");
}

void ZuWidgetEventHandler::mouseDown(ZuMouseEvent* event) {
    if (m_background)
        m_background->setPressed(true);
    event->accept();
}

void ZuWidgetEventHandler::mouseUp(ZuMouseEvent* event) {
    if (m_background)
        m_background->setPressed(false);
    event->accept();
}

void ZuWidgetEventHandler::hoverEnter(ZuHoverEvent* event) {
    ZuDefaultItemEventHandler::hoverEnter(event);
    if (m_background)
        m_background->setHovered(true);
    if (showsHandCursor() && !m_cursorPushed) {
        // Without a current cursor nothing is saved, and nothing may be popped later.
        const size_t saved = ZuCursor::savedCount();
        ZuCursor::pushCursor();
        m_cursorPushed = ZuCursor::savedCount() > saved;
        ZuCursor::setCursorShape(ZuCursor::PointingHand);
    }
    event->accept();
}

void ZuWidgetEventHandler::hoverLeave(ZuHoverEvent* event) {
    ZuDefaultItemEventHandler::hoverLeave(event);
    if (m_background)
        m_background->setHovered(false);
    restoreCursor();
    event->accept();
}

void ZuWidgetEventHandler::focusIn(ZuFocusEvent* event) {
    ZuDefaultItemEventHandler::focusIn(event);
    if (m_background)
        m_background->setFocused(true);
}

void ZuWidgetEventHandler::focusOut(ZuFocusEvent* event) {
    ZuDefaultItemEventHandler::focusOut(event);
    if (m_background)
        m_background->setFocused(false);
}

void ZuWidgetEventHandler::dragStart(ZuSceneDragEvent* event) {
    // A drag item already set on the event is kept, and widgets that are not movable only accept
    // the event.
    if (m_widget && m_widget->hasItemFlag(ZuGraphicsItem::Movable) && !event->dragItem())
        event->setDragItem(m_widget);
    event->accept();
}

void ZuWidgetEventHandler::dragMove(ZuSceneDragEvent* event) {
    auto* move = zu_cast<ZuDragMoveEvent>(event);
    if (move && m_widget) {
        ZuPointF pos = m_widget->pos();
        // Moves the widget by the drag delta: at (10, 20), a delta of (5, -3) takes it to (15,
        // 17).
        m_widget->setPos(pos.x + move->delta.x, pos.y + move->delta.y);
    }
    event->accept();
}

void ZuWidgetEventHandler::dragEnd(ZuSceneDragEvent* event) {
    event->accept();
}
