#pragma once

#include "ui/core/ZuRttiObject.h"

class ZuTextDocument;

// Consulted by its document on every character change it subscribed to:
// a "before" answer of false refuses the change, an "after" false is only
// reported to the caller.
class ZuDocumentValidater : public ZuRttiObject {
    ZU_DECLARE_CLASS(ZuDocumentValidater)
public:
    enum Operation : int { Insertion = 0x1, Removal = 0x2 };
    enum Phase : int { Before = 0x1, After = 0x2 };

    ZuDocumentValidater() = default;

    virtual bool validateDocument() { return false; }
    virtual bool onInsert(wchar_t, int) { return true; }
    virtual bool onRemove(wchar_t, int) { return true; }

    ZuTextDocument* document() const { return m_document; }
    void setDocument(ZuTextDocument* document) { m_document = document; }
    int operations() const { return m_operations; }
    void setOperations(int mask) { m_operations = mask; }
    int phases() const { return m_phases; }
    void setPhases(int mask) { m_phases = mask; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    bool wants(int operation, int phase) const {
        return m_enabled && (m_operations & operation) && (m_phases & phase);
    }

private:
    ZuTextDocument* m_document = nullptr;
    int m_operations = 0;
    int m_phases = Before;
    bool m_enabled = false;
};
