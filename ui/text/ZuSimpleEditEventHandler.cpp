/*
 * Turns the edit's mouse, keyboard, character and focus events into changes of the document's
 * cursor, anchor and text. Most handlers take a Snapshot of cursor, anchor and document revision
 * first and pass it to followUp. When all three are unchanged followUp does nothing; otherwise it
 * resets the layout, repaints, restarts the caret blink and scrolls the caret into view. The
 * selection is the span between anchor and cursor, and collapsing it means moving the anchor onto
 * the cursor. Focus events hand the edit to the shared ZuInputFocusPainter, and m_pendingHigh
 * carries a high surrogate from one character event to the next.
 */
#include "ui/text/ZuSimpleEditEventHandler.h"

#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/text/ZuClipboard.h"
#include "ui/text/ZuGraphicsEditText.h"
#include "ui/text/ZuInputFocusPainter.h"
#include "ui/text/ZuSimpleEdit.h"
#include "ui/text/ZuSingleLineText.h"
#include "ui/text/ZuTextCursor.h"
#include "ui/text/ZuTextDocument.h"
#include "ui/text/ZuTextLayoutEngine.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

ZU_DEFINE_CLASS(ZuSimpleEditEventHandler, ZuWidgetEventHandler, ZU_TAG('S', 'E', 'E', 'R'))

namespace {

bool keyHeld(int key) {
    // GetKeyState sets the high bit for a held key, which makes the value negative.
    return GetKeyState(key) < 0;
}

} // namespace

ZuSimpleEditEventHandler::ZuSimpleEditEventHandler(ZuSimpleEdit* edit, ZuGraphicsFrameItem* background)
    : ZuWidgetEventHandler(edit, background), m_edit(edit) {}

// Drops the cached layout so the next paint lays out the changed text.
void ZuSimpleEditEventHandler::refresh() {
    if (!m_edit || !m_edit->editText())
        return;
    m_edit->editText()->layout()->reset();
    m_edit->editText()->update();
}

ZuSimpleEditEventHandler::Snapshot ZuSimpleEditEventHandler::snapshot() const {
    ZuTextDocument* doc = m_edit ? m_edit->document() : nullptr;
    // All zeros when there is no document.
    if (!doc)
        return {0, 0, 0};
    return {doc->cursor()->position(), doc->anchor()->position(), doc->revision()};
}

void ZuSimpleEditEventHandler::followUp(const Snapshot& before) {
    ZuTextDocument* doc = m_edit ? m_edit->document() : nullptr;
    if (!doc)
        return;
    const Snapshot now = snapshot();
    // A change of the text alone (Delete at the caret) must show as well.
    if (now.cursor == before.cursor && now.anchor == before.anchor && now.revision == before.revision)
        return;
    // Changes only, so repeated moves at an edge neither repaint nor restart the blink.
    refresh();
    ZuInputFocusPainter::instance()->setBlinking(true);
    ensureCursorVisible();
}

// Works in the edit's coordinates: left is the child's x, and caret is the unscrolled caret x plus
// left.
void ZuSimpleEditEventHandler::ensureCursorVisible() {
    ZuGraphicsEditText* text = m_edit ? m_edit->editText() : nullptr;
    if (!text)
        return;
    ZuPointF top, bottom;
    ZuTextDocument* doc = text->document();
    if (!text->layout()->caretLine(doc, text->boundingRect(), doc->cursor(), &top, &bottom))
        return;
    const double left = text->pos().x, width = text->width();
    const double caret = top.x + left;
    double o = text->scrollOffset().x;
    // Caret right of the visible start: scrolls only if it passed the right edge. Example: left 2,
    // width 98, caret 120, offset 0 gives 120 > 100, so the offset is 2 + 98 - 120 - 1 = -21 and
    // the caret shows at 99.
    if (caret + o >= left) {
        if (caret + o > left + width)
            o = left + width - caret - 1; // one pixel inside the right edge
    } else if (caret >= left + width) {
        o = left - caret + std::min(caret, width / 2) + 1; // up to half a width of context
    } else {
        // The caret lies within the first width, so the unscrolled text shows it.
        o = 0;
    }
    // At the start the text is always unscrolled.
    if (doc->cursor()->position() == 0)
        o = 0;
    text->setScrollOffsetX(o);
}

// Expects a present edit and text child; its callers check both.
int ZuSimpleEditEventHandler::hitTest(ZuMouseEvent* event) const {
    ZuGraphicsEditText* text = m_edit->editText();
    ZuPointF p = text->mapFromScene(ZuPointF{double(event->scenePoint.x), double(event->scenePoint.y)});
    // Removes the same rounded offset paint adds, so the index matches what is on screen.
    p.x -= std::floor(text->scrollOffset().x + 0.5);
    p.y -= std::floor(text->scrollOffset().y + 0.5);
    return text->layout()->hitTest(text->document(), text->boundingRect(), p);
}

void ZuSimpleEditEventHandler::mouseDown(ZuMouseEvent* event) {
    ZuWidgetEventHandler::mouseDown(event);
    if (!event || !m_edit || !m_edit->editText())
        return;
    event->accept();
    // Set by mouseDbClick and cleared by the next press or by mouseUp.
    if (m_afterDoubleClick) {
        // The window adapter repeats the double-click as a button-down: the
        // selection the double-click made stays, and no drag starts from it.
        m_afterDoubleClick = false;
        return;
    }
    // Set before the caret check, so dragging from the caret still extends the selection.
    m_dragging = true;
    ZuTextDocument* doc = m_edit->document();
    const Snapshot before = snapshot();
    const int index = hitTest(event);
    if (index == before.cursor)
        return; // a press at the caret keeps the selection
    doc->cursor()->setPosition(index);
    // Shift keeps the anchor, so the press extends the selection instead of moving the caret
    // alone.
    if (!keyHeld(VK_SHIFT))
        doc->anchor()->setPosition(index);
    followUp(before);
}

void ZuSimpleEditEventHandler::mouseMove(ZuMouseEvent* event) {
    // Moves only between a press and its release; a double-click clears the flag.
    if (!m_dragging || !event || !m_edit || !m_edit->editText())
        return;
    ZuTextDocument* doc = m_edit->document();
    const Snapshot before = snapshot();
    const int index = hitTest(event);
    if (index == before.cursor)
        return;
    doc->cursor()->setPosition(index); // the anchor stays: the selection grows
    followUp(before);
}

void ZuSimpleEditEventHandler::mouseUp(ZuMouseEvent* event) {
    ZuWidgetEventHandler::mouseUp(event);
    // A release ends both the drag and the double-click state.
    m_dragging = false;
    m_afterDoubleClick = false;
}

void ZuSimpleEditEventHandler::mouseDbClick(ZuMouseEvent*) {
    ZuTextDocument* doc = m_edit ? m_edit->document() : nullptr;
    if (!doc)
        return;
    // The next press, the adapter's repeat of this one, must not undo the select-all below.
    m_afterDoubleClick = true;
    m_dragging = false;
    const Snapshot before = snapshot();
    // Selects all text, with the caret at the end.
    doc->cursor()->moveToEnd();
    doc->anchor()->moveToStart();
    followUp(before);
}

void ZuSimpleEditEventHandler::mouseClicked(ZuMouseEvent*) {
    // Restarts the blink and scrolls whether or not anything changed.
    ZuInputFocusPainter::instance()->setBlinking(true);
    ensureCursorVisible();
}

void ZuSimpleEditEventHandler::focusIn(ZuFocusEvent* event) {
    ZuWidgetEventHandler::focusIn(event);
    // The focused edit takes the caret and it starts blinking.
    ZuInputFocusPainter::instance()->track(m_edit);
}

void ZuSimpleEditEventHandler::focusOut(ZuFocusEvent* event) {
    ZuWidgetEventHandler::focusOut(event);
    // A high surrogate pending at focus loss is dropped, and an unfinished drag ends.
    m_pendingHigh = 0;
    m_dragging = false;
    ZuInputFocusPainter::instance()->untrack(m_edit);
}

void ZuSimpleEditEventHandler::copy(bool cut) {
    ZuTextDocument* doc = m_edit->document();
    const bool selection = doc->hasSelection();
    // Without a selection the whole text is copied, and a cut clears it all. Empty text leaves the
    // clipboard as it was.
    const ZuString text = selection ? m_edit->selectedText() : doc->text();
    if (!text.isEmpty())
        ZuClipboard::instance()->setText(text);
    if (!cut)
        return;
    if (selection) {
        m_edit->deleteSelection();
    } else {
        doc->clear();
    }
}

void ZuSimpleEditEventHandler::paste() {
    // Line breaks and the like are filtered first, and an empty result changes nothing.
    const ZuString text = zuSingleLineText(ZuClipboard::instance()->getText());
    if (text.isEmpty())
        return;
    ZuTextDocument* doc = m_edit->document();
    m_edit->deleteSelection();
    const int p = doc->cursor()->position();
    // insertText returns the number of units the validaters let in, so the cursor lands after what
    // was actually inserted.
    const int n = doc->insertText(text, p);
    doc->cursor()->setPosition(p + n);
}

void ZuSimpleEditEventHandler::keyDown(ZuKeyEvent* event) {
    ZuTextDocument* doc = m_edit ? m_edit->document() : nullptr;
    if (!event || !doc)
        return;
    ZuTextCursor* cursor = doc->cursor();
    ZuTextCursor* anchor = doc->anchor();
    const bool shift = event->modifiers & ZuKeyEvent::Shift;
    const bool ctrl = event->modifiers & ZuKeyEvent::Control;
    const Snapshot before = snapshot();
    // Taken before any move; the arrows below depend on whether a selection existed at the key
    // press.
    const bool selection = doc->hasSelection();
    bool handled = true;
    if (!ctrl) {
        switch (event->key) {
        case VK_END:
            cursor->moveToEnd();
            break;
        case VK_HOME:
            cursor->moveToStart();
            break;
        case VK_LEFT:
            // An unshifted Left with a selection collapses to its start instead of stepping.
            if (!selection || shift)
                cursor->moveLeft(1);
            else
                cursor->setPosition(doc->selectionStart());
            break;
        case VK_RIGHT:
            // Likewise, Right collapses to the selection end.
            if (selection && !shift)
                cursor->setPosition(doc->selectionEnd());
            else
                cursor->moveRight(1);
            break;
        case VK_UP:
            cursor->moveUp(1);
            break;
        case VK_DOWN:
            cursor->moveDown(1);
            break;
        case VK_DELETE:
            if (selection) {
                m_edit->deleteSelection();
            } else if (cursor->position() < doc->length()) {
                const int at = cursor->position();
                // The higher index goes first, so index at still names the first unit.
                if (doc->splitsPair(at + 1))
                    doc->removeChar(at + 1); // a pair goes whole, last half first
                doc->removeChar(at);
            }
            break;
        default:
            handled = false;
            break;
        }
    } else {
        switch (event->key) {
        case VK_LEFT:
            cursor->moveWordLeft(1);
            break;
        case VK_RIGHT:
            cursor->moveWordRight(1);
            break;
        case 'A':
        case 'a':
            cursor->moveToEnd();
            anchor->moveToStart();
            // Unhandled leaves the event unaccepted and skips the anchor collapse below.
            handled = false; // keeps the selection it just made
            break;
        case 'C':
        case 'c':
            copy(false);
            // Copy changes nothing, so the selection is kept the same way.
            handled = false;
            break;
        case 'X':
        case 'x':
            copy(true);
            break;
        case 'V':
        case 'v':
            paste();
            break;
        default:
            handled = false;
            break;
        }
    }
    // Handled keys collapse the selection onto the cursor unless Shift is held, which makes Shift
    // with a move key extend it.
    if (handled) {
        event->accept();
        if (!shift)
            anchor->setPosition(cursor->position());
    }
    // Runs for unhandled keys too, so Ctrl+A's new selection is repainted.
    followUp(before);
}

// Example: "abcd" with anchor 1 and cursor 3 ("bc"), typing "X". It is inserted at 3 to give
// "abcXd" with n = 1. The anchor is not past the cursor, so 1..3 is deleted, leaving "aXd", and
// the cursor moves from 1 to 2.
bool ZuSimpleEditEventHandler::typeUnits(const wchar_t* units, int count) {
    ZuTextDocument* doc = m_edit->document();
    ZuTextCursor* cursor = doc->cursor();
    ZuTextCursor* anchor = doc->anchor();
    // Inserted before the selection goes, so a refused character leaves it.
    const int n = doc->insertText(ZuString(units, count), cursor->position());
    // Nothing let in: no change at all.
    if (n == 0)
        return false;
    // The selection lies after the insertion point, so both ends move by n to follow the shifted
    // text. The deletion then leaves the cursor right after the new text.
    if (anchor->position() > cursor->position()) {
        anchor->setPosition(anchor->position() + n);
        cursor->setPosition(cursor->position() + n);
        m_edit->deleteSelection();
    } else {
        m_edit->deleteSelection();
        cursor->setPosition(cursor->position() + n);
    }
    return true;
}

void ZuSimpleEditEventHandler::charEvent(ZuCharEvent* event) {
    ZuTextDocument* doc = m_edit ? m_edit->document() : nullptr;
    if (!event || !doc)
        return;
    const auto c = static_cast<wchar_t>(event->character);
    // Control or Alt alone make shortcuts, whose characters are no text; AltGr
    // arrives as both held together, and its characters ("@", "\\", "€") are.
    if (c == 0 || keyHeld(VK_CONTROL) != keyHeld(VK_MENU))
        return;
    const Snapshot before = snapshot();
    const wchar_t high = m_pendingHigh;
    // Cleared at once, so a pending high half is dropped by anything other than the low half that
    // follows it.
    m_pendingHigh = 0;
    if (c == L'\b') {
        if (doc->hasSelection()) {
            m_edit->deleteSelection();
        } else if (doc->cursor()->position() > 0) {
            const int to = doc->cursor()->position();
            doc->cursor()->moveLeft(1); // over a whole pair
            // Removes every unit between the old and new caret, top first: one unit, or two for a
            // pair.
            for (int i = to; i-- > doc->cursor()->position();)
                doc->removeChar(i);
        }
    } else if (zuIsHighSurrogate(c)) {
        m_pendingHigh = c; // its low half comes in the next WM_CHAR
        return;
    } else if (zuIsLowSurrogate(c)) {
        if (!high)
            return; // a low half alone is no character
        const wchar_t pair[2] = {high, c};
        if (!typeUnits(pair, 2))
            return; // refused: the selection stays
    } else if (zuIsControlCharacter(c)) {
        return; // tab, return, escape and the like never enter one line
    } else if (!typeUnits(&c, 1)) {
        return; // refused: the selection stays
    }
    // The typed or erased text leaves no selection; the anchor joins the cursor.
    event->accept();
    doc->anchor()->setPosition(doc->cursor()->position());
    followUp(before);
}
