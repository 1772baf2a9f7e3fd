/*
 * Moves a caret over a document's UTF-16 text. Every move ends in setPosition, which clamps to [0,
 * length]. Character and line steps then ask the document's splitsPair and step once more, so the
 * caret never rests inside a surrogate pair. With no document the length is 0 and at gives 0, so
 * every position clamps to 0. Lines are split on line feeds only, found by scanning outward from
 * the caret.
 */
#include "ui/text/ZuTextCursor.h"

#include "ui/text/ZuTextDocument.h"

#include <algorithm>

ZU_DEFINE_CLASS(ZuTextCursor, ZuRttiObject, ZU_TAG('D', 'T', 'C', 'R'))

int ZuTextCursor::length() const {
    return m_document ? m_document->length() : 0;
}

wchar_t ZuTextCursor::at(int index) const {
    return m_document ? m_document->charAt(index) : 0;
}

void ZuTextCursor::setPosition(int position) {
    m_position = std::clamp(position, 0, length());
}

void ZuTextCursor::moveToEnd() {
    setPosition(length());
}

void ZuTextCursor::moveLeft(int n) {
    // Each step moves one code unit, then one more when it landed between the halves of a pair, so
    // a pair counts as one step; the loop stops early at 0.
    for (int i = 0; i < n && m_position > 0; ++i) {
        setPosition(m_position - 1);
        if (m_document && m_document->splitsPair(m_position))
            setPosition(m_position - 1);
    }
}

void ZuTextCursor::moveRight(int n) {
    for (int i = 0; i < n && m_position < length(); ++i) {
        setPosition(m_position + 1);
        if (m_document && m_document->splitsPair(m_position))
            setPosition(m_position + 1);
    }
}

void ZuTextCursor::moveWordLeft(int n) {
    for (int k = 0; k < n; ++k) {
        // In "ab  cd" with the caret at 6, i starts at 5, passes "cd" and stops on the space at 3,
        // so the caret lands at 4.
        int i = m_position - 1;
        while (i >= 0 && isWhiteSpace(at(i)))
            --i;
        while (i >= 0 && !isWhiteSpace(at(i)))
            --i;
        setPosition(i + 1);
    }
}

void ZuTextCursor::moveWordRight(int n) {
    const int end = length();
    for (int k = 0; k < n; ++k) {
        int i = m_position;
        while (i < end && isWhiteSpace(at(i)))
            ++i;
        while (i < end && !isWhiteSpace(at(i)))
            ++i;
        while (i < end && isWhiteSpace(at(i)))
            ++i;
        setPosition(i);
    }
}

int ZuTextCursor::lineStart(int position) const {
    int i = position;
    while (i > 0 && at(i - 1) != L'\n')
        --i;
    return i;
}

int ZuTextCursor::lineEnd(int position) const {
    const int end = length();
    int i = position;
    while (i < end && at(i) != L'\n')
        ++i;
    return i;
}

void ZuTextCursor::moveToLineStart() {
    setPosition(lineStart(m_position));
}

void ZuTextCursor::moveToLineEnd() {
    setPosition(lineEnd(m_position));
}

void ZuTextCursor::moveUp(int n) {
    for (int k = 0; k < n; ++k) {
        int start = lineStart(m_position);
        if (start == 0)
            return; // already on the first line
        int previous = lineStart(start - 1);
        // Keeps the column measured from the line start; start - 1 is the previous line's end (its
        // line feed), so a shorter line puts the caret at its end.
        setPosition(std::min(previous + (m_position - start), start - 1));
        if (m_document && m_document->splitsPair(m_position))
            setPosition(m_position - 1);
    }
}

void ZuTextCursor::moveDown(int n) {
    for (int k = 0; k < n; ++k) {
        int start = lineStart(m_position);
        int end = lineEnd(m_position);
        if (end >= length())
            return; // already on the last line
        int next = end + 1;
        setPosition(std::min(next + (m_position - start), lineEnd(next)));
        if (m_document && m_document->splitsPair(m_position))
            setPosition(m_position - 1);
    }
}
