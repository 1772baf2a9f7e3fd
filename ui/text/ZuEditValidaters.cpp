/*
 * Two validaters that a document consults on each character change. ZuEditEventListener accepts
 * every change and, after it has happened, forwards it to its edit item as a ZuTextEditEvent.
 * ZuNumWidthDocValidater keeps a running width count of the text. It refuses an insertion that
 * would take the count past its maximum. validateDocument rebuilds the count from the whole text
 * when the validater is attached.
 */
#include "ui/text/ZuEditValidaters.h"

#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/text/ZuTextDocument.h"
#include "ui/text/ZuTextEditEvent.h"
#include "ui/widgets/ZuWidgetItem.h"

ZU_DEFINE_CLASS(ZuEditEventListener, ZuDocumentValidater, ZU_TAG('E', 'E', 'L', 'R'))
ZU_DEFINE_CLASS(ZuNumWidthDocValidater, ZuDocumentValidater, ZU_TAG('N', 'D', 'V', 'R'))

ZuEditEventListener::ZuEditEventListener(ZuGraphicsItem* edit) : m_edit(edit) {
    setOperations(Insertion | Removal);
    // After only: the listener hears of changes that already happened, so it never takes part in
    // refusing one.
    setPhases(After);
    setEnabled(true);
}

bool ZuEditEventListener::onInsert(wchar_t c, int) {
    report(ZuTextEditEvent::Inserted, c);
    return true;
}

bool ZuEditEventListener::onRemove(wchar_t c, int) {
    report(ZuTextEditEvent::Removed, c);
    return true;
}

// The edit is held weakly, so a deleted edit simply gets no event.
void ZuEditEventListener::report(int kind, wchar_t c) {
    auto* edit = static_cast<ZuGraphicsItem*>(m_edit.get());
    if (!edit)
        return;
    ZuTextEditEvent event(kind, c);
    // In a scene the event goes through the item's normal event delivery; otherwise the widget's
    // signals get it directly.
    if (edit->scene()) {
        edit->sendEvent(&event);
    } else if (auto* widget = zu_cast<ZuWidgetItem>(edit)) {
        // Not in a scene yet (a window filling it in): straight to its signals.
        if (ZuEventSignalDispatch* signals = widget->signals())
            signals->emit(widget, &event);
    }
}

ZuNumWidthDocValidater::ZuNumWidthDocValidater(int maximumWidth) : m_maximum(maximumWidth) {
    setOperations(Insertion | Removal);
    // Phases stay at the default Before, so the false from onInsert can refuse the character.
    setEnabled(true);
}

// Example: 'a' is 1 and U+4E2D is 2; a surrogate pair is 2 for its high half plus 0 for the low
// half, 2 in all.
int ZuNumWidthDocValidater::widthOf(wchar_t c) {
    if (zuIsLowSurrogate(c))
        return 0;
    return c < 0x100 ? 1 : 2;
}

bool ZuNumWidthDocValidater::onInsert(wchar_t c, int) {
    const int w = widthOf(c);
    // Example: maximum 5 and current 4, so inserting a 2-wide character gives 6 > 5; it is refused
    // and the count is left unchanged.
    if (m_current + w > m_maximum)
        return false;
    m_current += w;
    return true;
}

bool ZuNumWidthDocValidater::onRemove(wchar_t c, int) {
    // Subtracts without a check, relying on the count matching the text that validateDocument last
    // counted.
    m_current -= widthOf(c);
    return true;
}

// A full recount from zero, so a validater added to a non-empty document starts from the right
// total.
bool ZuNumWidthDocValidater::validateDocument() {
    m_current = 0;
    if (ZuTextDocument* doc = document())
        for (int i = 0; i < doc->length(); ++i)
            m_current += widthOf(doc->charAt(i));
    return true;
}
