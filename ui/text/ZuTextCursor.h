#pragma once

#include "ui/core/ZuRttiObject.h"

class ZuTextDocument;

// A position in a document, always within [0, length]. Character steps never
// stop between the two halves of a surrogate pair.
class ZuTextCursor : public ZuRttiObject {
    ZU_DECLARE_CLASS(ZuTextCursor)
public:
    explicit ZuTextCursor(ZuTextDocument* document = nullptr) : m_document(document) {}

    ZuTextDocument* document() const { return m_document; }
    int position() const { return m_position; }
    void setPosition(int position);
    void moveToStart() { setPosition(0); }
    void moveToEnd();
    void moveLeft(int n = 1);
    void moveRight(int n = 1);
    // To the start of the word before, over white space first.
    void moveWordLeft(int n = 1);
    // Over white space, the word and the white space after it.
    void moveWordRight(int n = 1);
    void moveToLineStart();
    void moveToLineEnd();
    // To the same column of the previous or next line (its end when shorter).
    void moveUp(int n = 1);
    void moveDown(int n = 1);

    static bool isWhiteSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n'; }

private:
    int length() const;
    wchar_t at(int index) const;
    int lineStart(int position) const;
    int lineEnd(int position) const;

    ZuTextDocument* m_document;
    int m_position = 0;
};
