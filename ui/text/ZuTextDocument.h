#pragma once

#include "base/ZuString.h"
#include "ui/core/ZuRttiObject.h"

#include <vector>

class ZuCharFormat;
class ZuDocumentValidater;
class ZuTextCursor;
class ZuTextFormat;

// UTF-16 text in format runs, with the two cursors of the selection and the
// validaters that may refuse a change. Owns its formats, cursors and
// validaters.
class ZuTextDocument : public ZuRttiObject {
    ZU_DECLARE_CLASS(ZuTextDocument)
public:
    static constexpr int kDefaultMaximumLength = 65536;

    ZuTextDocument();
    ~ZuTextDocument() override;
    ZuTextDocument(const ZuTextDocument&) = delete;
    ZuTextDocument& operator=(const ZuTextDocument&) = delete;

    // Position -1 is the end. False when refused (nothing changed) or when
    // an "after" validater objected (the change stays).
    bool insertChar(wchar_t c, int position = -1);
    bool removeChar(int index);
    // Inserts up to the first refused character and returns how many code
    // units went in. A surrogate pair goes in whole or not at all; unpaired
    // halves are skipped.
    int insertText(const ZuString& text, int position = -1);
    // Every character is removed (validaters see each, last first), then
    // both cursors go to 0.
    void clear();

    ZuString text() const { return m_chars; }
    int length() const { return m_chars.length(); }
    // 0 outside the text.
    wchar_t charAt(int index) const { return m_chars.at(index); }
    // Counts the changes of the text, so a view can tell whether it changed.
    unsigned revision() const { return m_revision; }
    // True when `position` lies between a high and a low surrogate.
    bool splitsPair(int position) const;

    ZuTextCursor* cursor() const { return m_cursor; }
    ZuTextCursor* anchor() const { return m_anchor; }
    bool hasSelection() const;
    int selectionStart() const;
    int selectionEnd() const;

    // Ownership passes to the document; validateDocument is not run.
    void addValidater(ZuDocumentValidater* validater);
    const std::vector<ZuDocumentValidater*>& validaters() const { return m_validaters; }
    // Runs validateDocument on every enabled validater; false when any says so.
    bool validateDocument();
    int maximumLength() const { return m_maximumLength; }
    void setMaximumLength(int length) { m_maximumLength = length; }
    bool isValidationOff() const { return m_validationOff; }
    void setValidationOff(bool off) { m_validationOff = off; }

    // Formats: format 0 exists from the start; added ones are owned.
    ZuCharFormat* charFormat(int index = 0) const;
    int addCharFormat(ZuCharFormat* format);
    ZuTextFormat* textFormat() const { return m_textFormats.empty() ? nullptr : m_textFormats.front(); }

    // Runs cover the text in order; run 0 starts at 0.
    int runCount() const { return static_cast<int>(m_runStarts.size()); }
    int runStart(int run) const { return m_runStarts[run]; }
    int runEnd(int run) const;
    ZuCharFormat* runFormat(int run) const;
    // Starts a run at `start` (0 < start < length) with that format, or gives
    // an existing run that format. False for a bad start or format.
    bool setRunFormat(int start, int formatIndex);

private:
    bool askValidaters(int operation, int phase, wchar_t c, int position);

    ZuString m_chars;
    std::vector<int> m_runStarts{0};
    std::vector<int> m_runFormats{0};
    std::vector<ZuCharFormat*> m_charFormats;
    std::vector<ZuTextFormat*> m_textFormats;
    ZuTextCursor* m_cursor;
    ZuTextCursor* m_anchor;
    std::vector<ZuDocumentValidater*> m_validaters;
    int m_maximumLength = kDefaultMaximumLength;
    bool m_validationOff = false;
    unsigned m_revision = 0;
};

inline bool zuIsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool zuIsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
