/*
 * Builds the single-line edit widget from parts. It has a framed background with a picture for
 * each state and a ZuGraphicsEditText child that fills it inside a 2-pixel margin. An event
 * listener on the document turns each character change into an event of this edit, and a
 * ZuSimpleEditEventHandler handles input. Text changes go through the document, so its validaters
 * can refuse characters, and the cursor and anchor define the selection. itemChanged keeps the
 * layout rectangle equal to the child's bounds as the geometry changes.
 */
#include "ui/text/ZuSimpleEdit.h"

#include "ui/layout/ZuAnchors.h"
#include "ui/text/ZuDocumentValidater.h"
#include "ui/text/ZuEditValidaters.h"
#include "ui/text/ZuGraphicsEditText.h"
#include "ui/text/ZuInputFocusPainter.h"
#include "ui/text/ZuSimpleEditEventHandler.h"
#include "ui/text/ZuSingleLineText.h"
#include "ui/text/ZuTextCursor.h"
#include "ui/text/ZuTextDocument.h"
#include "ui/text/ZuTextLayoutEngine.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"

ZU_DEFINE_CLASS(ZuSimpleEdit, ZuWidgetItem, ZU_TAG('S', 'E', 'I', 'T'))
ZU_DEFINE_CLASS(ZuLineEdit, ZuSimpleEdit, ZU_TAG('L', 'E', 'I', 'T'))

namespace {
constexpr uint8_t kEditFocusPolicy = 11;
constexpr double kTextMargin = 2;
constexpr int kRoleText = 42; // ROLE_SYSTEM_TEXT
} // namespace

ZuSimpleEdit::ZuSimpleEdit(ZuGraphicsItem* parent, ZuGraphicsScene* scene) : ZuWidgetItem(parent, scene) {
    setObjectName(L"SimpleEdit");
    // Default size of a new edit.
    setGeometry(0, 0, 102, 23);
    setFocusPolicy(kEditFocusPolicy);
    if (ZuGraphicsFrameItem* frame = backgroundItem()) {
        frame->setStatePicture(ZuGraphicsFrameItem::StateNormal, L"zugui:edit_normal.png");
        frame->setStatePicture(ZuGraphicsFrameItem::StateHover, L"zugui:edit_hover.png");
        frame->setStatePicture(ZuGraphicsFrameItem::StateFocus, L"zugui:edit_focus.png");
        frame->setStatePicture(ZuGraphicsFrameItem::StatePressed, L"zugui:edit_pressdown.png");
        frame->setStatePicture(ZuGraphicsFrameItem::StateDisabled, L"zugui:edit_disable.png");
        // Frame margins for the background pictures.
        frame->setMargins(6, 6, 6, 6);
    }
    m_editText = new ZuGraphicsEditText(this);
    if (!m_editText)
        return;
    m_editText->setObjectName(L"text");
    // The focus painter tracks the edit, not its text child, so the child draws its caret as this
    // edit's.
    m_editText->setCaretOwner(this);
    // The anchors keep the child filling the edit, 2 pixels in, as the edit resizes.
    if (ZuAnchors* anchors = ZuAnchors::of(m_editText)) {
        anchors->setFill(this);
        anchors->setMargins(kTextMargin);
    }
    // First layout rectangle; itemChanged updates it on later geometry changes.
    m_editText->layout()->setLayoutRect(m_editText->boundingRect());
    // The document owns the listener, which reports back to this edit.
    m_editText->document()->addValidater(new ZuEditEventListener(this));
    setEventHandler(new ZuSimpleEditEventHandler(this, backgroundItem()));
}

ZuSimpleEdit::~ZuSimpleEdit() {
    // The painter must drop this edit before it goes, or the caret would keep blinking for it.
    ZuInputFocusPainter::instance()->untrack(this);
}

ZuTextDocument* ZuSimpleEdit::document() const {
    return m_editText ? m_editText->document() : nullptr;
}

ZuString ZuSimpleEdit::text() const {
    return document() ? document()->text() : ZuString(L"");
}

// A validater that cannot be attached is deleted here, since nobody else would own it.
void ZuSimpleEdit::addValidater(ZuDocumentValidater* validater) {
    if (!validater || !document()) {
        delete validater;
        return;
    }
    document()->addValidater(validater);
    // The validater counts the text already present (ZuNumWidthDocValidater recounts its width).
    validater->validateDocument();
}

void ZuSimpleEdit::setText(const ZuString& text) {
    ZuTextDocument* doc = document();
    if (!doc)
        return;
    // Validaters see the clear and then each inserted character, so a width limit can cut the new
    // text short.
    doc->clear();
    doc->insertText(zuSingleLineText(text), 0);
    // Cursor and anchor both at the end: no selection.
    doc->cursor()->moveToEnd();
    doc->anchor()->moveToEnd();
    m_editText->update();
    // Scrolls so the caret at the end shows.
    if (auto* handler = zu_cast<ZuSimpleEditEventHandler>(eventHandler()))
        handler->ensureCursorVisible();
}

void ZuSimpleEdit::deleteSelection() {
    ZuTextDocument* doc = document();
    if (!doc || !doc->hasSelection())
        return;
    const int lo = doc->selectionStart();
    // From the top index down. For a selection of 2..5 it removes 4, 3, then 2, so each index
    // still names the intended character.
    for (int i = doc->selectionEnd(); i-- > lo;)
        doc->removeChar(i);
    // Both ends on the old start: the selection collapses there.
    doc->cursor()->setPosition(lo);
    doc->anchor()->setPosition(lo);
}

ZuString ZuSimpleEdit::selectedText() const {
    ZuTextDocument* doc = document();
    if (!doc || !doc->hasSelection())
        return ZuString(L"");
    return doc->text().mid(doc->selectionStart(), doc->selectionEnd() - doc->selectionStart());
}

void ZuSimpleEdit::itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) {
    ZuWidgetItem::itemChanged(change, newValue, oldValue);
    // Skipped while the edit is being destroyed, when the child may already be going away.
    if (change == GeometryChange && m_editText && !(state() & BeingDestroyed))
        m_editText->layout()->setLayoutRect(m_editText->boundingRect());
}

int ZuSimpleEdit::accessibleRole() const {
    return kRoleText;
}

ZuString ZuSimpleEdit::accessibleClassValue() const {
    return text();
}

// Always reports success, even when validaters refused part of the value.
bool ZuSimpleEdit::setAccessibleClassValue(const ZuString& value) {
    setText(value);
    return true;
}
