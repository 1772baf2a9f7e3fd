#pragma once

#include "ui/core/ZuWeakRef.h"
#include "ui/text/ZuDocumentValidater.h"

class ZuGraphicsItem;

// Tells an edit widget of every change after it happened (ZuTextEditEvent).
class ZuEditEventListener : public ZuDocumentValidater {
    ZU_DECLARE_CLASS(ZuEditEventListener)
public:
    explicit ZuEditEventListener(ZuGraphicsItem* edit = nullptr);
    bool onInsert(wchar_t c, int position) override;
    bool onRemove(wchar_t c, int position) override;

private:
    void report(int kind, wchar_t c);

    ZuWeakRef m_edit;
};

// Limits the display width of a document: characters below U+0100 are 1
// unit wide, all others 2 (a surrogate pair counts once: its high half
// carries the 2 units).
class ZuNumWidthDocValidater : public ZuDocumentValidater {
    ZU_DECLARE_CLASS(ZuNumWidthDocValidater)
public:
    explicit ZuNumWidthDocValidater(int maximumWidth = 0);

    static int widthOf(wchar_t c);
    int maximumWidth() const { return m_maximum; }
    int currentWidth() const { return m_current; }

    bool onInsert(wchar_t c, int position) override;
    bool onRemove(wchar_t c, int position) override;
    // Recounts the document's width; true.
    bool validateDocument() override;

private:
    int m_maximum;
    int m_current = 0;
};
