#pragma once

#include "ui/scene/ZuGraphicsItem.h"

class ZuTextDocument;
class ZuTextLayoutEngine;

// Paints a document laid out in the item's rectangle: the text, the caret of
// the focused edit and the selection over the text, all shifted by
// `scrollOffset`. Owns its document and layout engine.
class ZuGraphicsEditText : public ZuGraphicsItem {
    ZU_DECLARE_CLASS(ZuGraphicsEditText)
public:
    explicit ZuGraphicsEditText(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);
    ~ZuGraphicsEditText() override;

    ZuTextDocument* document() const { return m_document; }
    ZuTextLayoutEngine* layout() const { return m_layout; }
    ZuPointF scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(const ZuPointF& offset);
    void setScrollOffsetX(double x) { setScrollOffset({x, m_scrollOffset.y}); }
    void setScrollOffsetY(double y) { setScrollOffset({m_scrollOffset.x, y}); }
    // The item whose caret this is (the edit widget); the item itself by default.
    void setCaretOwner(ZuGraphicsItem* owner) { m_caretOwner = owner; }

    void paint(ZuPainter* painter, const void* option) override;

private:
    ZuTextDocument* m_document;
    ZuTextLayoutEngine* m_layout;
    ZuPointF m_scrollOffset;
    ZuGraphicsItem* m_caretOwner = nullptr;
};
