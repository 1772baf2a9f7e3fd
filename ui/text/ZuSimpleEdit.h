#pragma once

#include "base/ZuString.h"
#include "ui/widgets/ZuWidgetItem.h"

class ZuDocumentValidater;
class ZuGraphicsEditText;
class ZuTextDocument;

// A single-line edit box: the edit background, an edit text child ("text")
// two pixels inside it, keyboard and mouse editing with a selection and the
// system clipboard. Every character change reaches the edit's signals as a
// ZuTextEditEvent.
class ZuSimpleEdit : public ZuWidgetItem {
    ZU_DECLARE_CLASS(ZuSimpleEdit)
public:
    explicit ZuSimpleEdit(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);
    ~ZuSimpleEdit() override;

    ZuGraphicsEditText* editText() const { return m_editText; }
    ZuTextDocument* document() const;
    ZuString text() const;
    // Ownership passes to the document; the validater counts the current text.
    void addValidater(ZuDocumentValidater* validater);

    // Replaces the whole text by what of `text` may enter one line (see
    // zuSingleLineText) and the validaters let in; the caret goes to the end.
    void setText(const ZuString& text);
    // Removes the selected characters, last first; the caret stays at the start.
    void deleteSelection();
    ZuString selectedText() const;

    void itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) override;

    // An editable text to assistive tools: the value is the text, and
    // setting it replaces the text as setText does.
    int accessibleRole() const override;
    ZuString accessibleClassValue() const override;
    bool setAccessibleClassValue(const ZuString& value) override;

private:
    ZuGraphicsEditText* m_editText = nullptr;
};

// What windows create: a ZuSimpleEdit with its own class record.
class ZuLineEdit : public ZuSimpleEdit {
    ZU_DECLARE_CLASS(ZuLineEdit)
public:
    explicit ZuLineEdit(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr)
        : ZuSimpleEdit(parent, scene) {}
};
