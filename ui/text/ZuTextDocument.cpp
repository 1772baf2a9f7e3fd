/*
 * Holds the text as one string plus two parallel arrays, run starts and format indexes into the
 * owned format list, kept in order with run 0 at 0. Edits go through insertChar and removeChar,
 * which ask the validaters before and after, bump the revision and shift run starts; insertText
 * and clear are built from them. The cursor and anchor belong to the document and mark the
 * selection between them.
 */
#include "ui/text/ZuTextDocument.h"

#include "ui/text/ZuCharFormat.h"
#include "ui/text/ZuDocumentValidater.h"
#include "ui/text/ZuTextCursor.h"

#include <algorithm>

ZU_DEFINE_CLASS(ZuTextDocument, ZuRttiObject, ZU_TAG('T', 'D', 'N', 'T'))

ZuTextDocument::ZuTextDocument()
    : m_chars(L""), m_cursor(new ZuTextCursor(this)), m_anchor(new ZuTextCursor(this)) {
    // Format 0 exists from construction, so the index 0 held by run 0 resolves to a format.
    m_charFormats.push_back(new ZuCharFormat);
    m_textFormats.push_back(new ZuTextFormat);
}

ZuTextDocument::~ZuTextDocument() {
    for (ZuDocumentValidater* validater : m_validaters)
        delete validater;
    for (ZuCharFormat* format : m_charFormats)
        delete format;
    for (ZuTextFormat* format : m_textFormats)
        delete format;
    delete m_cursor;
    delete m_anchor;
}

bool ZuTextDocument::askValidaters(int operation, int phase, wchar_t c, int position) {
    // With validation off every change passes unasked. Otherwise each validater that wants this
    // operation and phase is asked in order; a refusal before the change stops at once, while
    // after the change every one is still asked and any no makes the result false.
    if (m_validationOff)
        return true;
    bool ok = true;
    for (ZuDocumentValidater* validater : m_validaters) {
        if (!validater || !validater->wants(operation, phase))
            continue;
        bool answer = operation == ZuDocumentValidater::Insertion ? validater->onInsert(c, position)
                                                                  : validater->onRemove(c, position);
        if (!answer) {
            ok = false;
            if (phase == ZuDocumentValidater::Before)
                return false; // refused: later validaters never hear of it
        }
    }
    return ok;
}

bool ZuTextDocument::insertChar(wchar_t c, int position) {
    // Checked before inserting, so a full document still takes one more.
    if (m_maximumLength > 0 && length() > m_maximumLength)
        return false;
    // An out-of-range position, such as the default -1, means the end.
    if (position < 0 || position > length())
        position = length();
    if (!askValidaters(ZuDocumentValidater::Insertion, ZuDocumentValidater::Before, c, position))
        return false;

    ZuString next = m_chars.left(position);
    next.append(c);
    next.append(m_chars.mid(position));
    m_chars = next;
    ++m_revision;
    // Runs starting after the insertion point shift right; a run starting exactly there keeps its
    // start, so the new character joins that run.
    for (int& start : m_runStarts)
        if (start > position)
            ++start;
    return askValidaters(ZuDocumentValidater::Insertion, ZuDocumentValidater::After, c, position);
}

bool ZuTextDocument::removeChar(int index) {
    if (index < 0 || index >= length())
        return false;
    const wchar_t c = charAt(index);
    if (!askValidaters(ZuDocumentValidater::Removal, ZuDocumentValidater::Before, c, index))
        return false;

    ZuString next = m_chars.left(index);
    next.append(m_chars.mid(index + 1));
    m_chars = next;
    ++m_revision;
    for (int& start : m_runStarts)
        if (start > index)
            --start;
    // Drop runs that became empty; the first run always stays.
    for (size_t i = m_runStarts.size(); i-- > 1;) {
        if (m_runStarts[i] == m_runStarts[i - 1] || m_runStarts[i] >= length()) {
            m_runStarts.erase(m_runStarts.begin() + static_cast<std::ptrdiff_t>(i));
            m_runFormats.erase(m_runFormats.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Re-clamping keeps both cursors within the shorter text.
    m_cursor->setPosition(m_cursor->position());
    m_anchor->setPosition(m_anchor->position());
    return askValidaters(ZuDocumentValidater::Removal, ZuDocumentValidater::After, c, index);
}

int ZuTextDocument::insertText(const ZuString& text, int position) {
    if (position < 0 || position > length())
        position = length();
    int inserted = 0;
    const int n = text.length();
    for (int i = 0; i < n; ++i) {
        const wchar_t c = text.at(i);
        if (zuIsLowSurrogate(c))
            continue; // a low half without its high half
        if (zuIsHighSurrogate(c)) {
            if (i + 1 >= n || !zuIsLowSurrogate(text.at(i + 1)))
                continue; // a high half without its low half
            // Success is read from the length change rather than the return value, since
            // insertChar returns false when only an after validater objected yet the character
            // stays.
            const int lengthBefore = length();
            insertChar(c, position);
            if (length() == lengthBefore)
                break;
            insertChar(text.at(i + 1), position + 1);
            if (length() == lengthBefore + 1) {
                removeChar(position); // never leave half a pair behind
                break;
            }
            position += 2;
            inserted += 2;
            ++i;
            continue;
        }
        const int lengthBefore = length();
        insertChar(c, position);
        if (length() == lengthBefore)
            break; // the longest prefix that fits
        ++position;
        ++inserted;
    }
    return inserted;
}

void ZuTextDocument::clear() {
    for (int i = length(); i-- > 0;)
        removeChar(i);
    m_chars = ZuString(L"");
    // Back to the single run 0, keeping its first format index.
    m_runStarts.assign(1, 0);
    m_runFormats.resize(1);
    m_cursor->setPosition(0);
    m_anchor->setPosition(0);
}

bool ZuTextDocument::splitsPair(int position) const {
    return position > 0 && position < length() && zuIsHighSurrogate(charAt(position - 1)) &&
           zuIsLowSurrogate(charAt(position));
}

bool ZuTextDocument::hasSelection() const {
    return m_cursor->position() != m_anchor->position();
}

int ZuTextDocument::selectionStart() const {
    return std::min(m_cursor->position(), m_anchor->position());
}

int ZuTextDocument::selectionEnd() const {
    return std::max(m_cursor->position(), m_anchor->position());
}

void ZuTextDocument::addValidater(ZuDocumentValidater* validater) {
    // Null and an already added validater are ignored, so none is owned twice.
    if (!validater || std::find(m_validaters.begin(), m_validaters.end(), validater) != m_validaters.end())
        return;
    validater->setDocument(this);
    m_validaters.push_back(validater);
}

bool ZuTextDocument::validateDocument() {
    bool ok = true;
    for (ZuDocumentValidater* validater : m_validaters)
        if (validater->isEnabled() && !validater->validateDocument())
            ok = false;
    return ok;
}

ZuCharFormat* ZuTextDocument::charFormat(int index) const {
    return index >= 0 && index < static_cast<int>(m_charFormats.size()) ? m_charFormats[index] : nullptr;
}

int ZuTextDocument::addCharFormat(ZuCharFormat* format) {
    if (!format)
        return -1;
    m_charFormats.push_back(format);
    return static_cast<int>(m_charFormats.size()) - 1;
}

int ZuTextDocument::runEnd(int run) const {
    return run + 1 < runCount() ? m_runStarts[run + 1] : length();
}

ZuCharFormat* ZuTextDocument::runFormat(int run) const {
    return run >= 0 && run < runCount() ? charFormat(m_runFormats[run]) : nullptr;
}

bool ZuTextDocument::setRunFormat(int start, int formatIndex) {
    // Start 0 is allowed even on an empty text; other starts must name a character, and never the
    // low half of a pair.
    if (!charFormat(formatIndex) || start < 0 || (start > 0 && start >= length()) || splitsPair(start))
        return false;
    // Run starts stay sorted, so lower_bound finds either the run to re-format or the slot where
    // the new start keeps the order; the format array is kept parallel.
    auto it = std::lower_bound(m_runStarts.begin(), m_runStarts.end(), start);
    auto index = it - m_runStarts.begin();
    if (it != m_runStarts.end() && *it == start) {
        m_runFormats[static_cast<size_t>(index)] = formatIndex;
        return true;
    }
    m_runStarts.insert(it, start);
    m_runFormats.insert(m_runFormats.begin() + index, formatIndex);
    return true;
}
