/*
 * Shares one entry per cursor shape across the process. The shape constructor looks the shape up
 * in the manager's cache; on a miss it makes an entry, loads the system cursor and stores a copy
 * in the cache, so the cache keeps every entry alive. Copies count references on the entry by
 * hand. makeCurrent stores an entry as current and calls SetCursor only when the shown cursor
 * differs. pushCursor and popCursor save and restore the current entry on a stack.
 */
#include "ui/core/ZuCursor.h"

#include <map>
#include <vector>

ZU_DEFINE_CLASS(ZuCursor, ZuRttiObject, ZU_TAG('C', 'U', 'O', 'R'))

struct ZuCursor::Entry {
    int shape;
    HCURSOR handle;
    int refs;
};

namespace {

struct CursorManager {
    ZuCursor current;
    std::map<int, ZuCursor> cache;
    std::vector<ZuCursor> saved;
};

// Lives for the whole process: cursors may change until the last window goes.
CursorManager& manager() {
    static auto* instance = new CursorManager;
    return *instance;
}

} // namespace

const wchar_t* ZuCursor::systemCursorFor(int shape) {
    switch (shape) {
    case UpArrow:
        return IDC_UPARROW;
    case Cross:
        return IDC_CROSS;
    case Wait:
        return IDC_WAIT;
    case IBeam:
        return IDC_IBEAM;
    case SizeVertical:
        return IDC_SIZENS;
    case SizeHorizontal:
        return IDC_SIZEWE;
    case SizeBDiagonal:
        return IDC_SIZENESW;
    case SizeFDiagonal:
        return IDC_SIZENWSE;
    case SizeAll:
        return IDC_SIZEALL;
    case PointingHand:
        return IDC_HAND;
    case Forbidden:
        return IDC_NO;
    case WhatsThis:
        return IDC_HELP;
    case Busy:
        return IDC_APPSTARTING;
    case Bitmap:
    case Custom:
        // These shapes load nothing, so their entries keep a null handle, and passing it to
        // SetCursor takes the cursor off the screen.
        return nullptr;
    default:
        return IDC_ARROW;
    }
}

ZuCursor::ZuCursor(int shape) {
    auto& cache = manager().cache;
    auto it = cache.find(shape);
    if (it != cache.end()) {
        *this = it->second;
        return;
    }
    m_entry = new Entry{shape, nullptr, 1};
    if (const wchar_t* id = systemCursorFor(shape))
        // Shared system cursors are owned by the system: never destroyed here.
        m_entry->handle =
            static_cast<HCURSOR>(LoadImageW(nullptr, id, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
    // The copy raises the count to 2, so the cache's reference keeps the entry alive after this
    // object goes.
    cache.emplace(shape, *this);
}

ZuCursor::ZuCursor(const ZuCursor& other) : ZuRttiObject(other), m_entry(other.m_entry) {
    if (m_entry)
        ++m_entry->refs;
}

ZuCursor& ZuCursor::operator=(const ZuCursor& other) {
    // The count is raised before the old entry is released, so assigning the same entry never
    // drops its count to zero.
    if (other.m_entry)
        ++other.m_entry->refs;
    Entry* old = m_entry;
    m_entry = other.m_entry;
    if (old && --old->refs == 0)
        delete old;
    return *this;
}

ZuCursor::~ZuCursor() {
    if (m_entry && --m_entry->refs == 0)
        delete m_entry;
}

int ZuCursor::shape() const {
    return m_entry ? m_entry->shape : -1;
}

HCURSOR ZuCursor::handle() const {
    return m_entry ? m_entry->handle : nullptr;
}

int ZuCursor::entryRefCount() const {
    return m_entry ? m_entry->refs : 0;
}

void ZuCursor::makeCurrent(const ZuCursor& cursor) {
    CursorManager& m = manager();
    // Both tests are needed because the shown cursor can differ from the stored entry when
    // something else has called SetCursor.
    if (m.current.sharesEntryWith(cursor) && GetCursor() == cursor.handle())
        return;
    m.current = cursor;
    if (GetCursor() != cursor.handle())
        SetCursor(cursor.handle());
}

void ZuCursor::setCursorShape(int shape) {
    makeCurrent(ZuCursor(shape));
}

void ZuCursor::pushCursor() {
    CursorManager& m = manager();
    if (!m.current.isNull())
        m.saved.push_back(m.current);
}

void ZuCursor::popCursor() {
    CursorManager& m = manager();
    if (m.saved.empty())
        return;
    // Copied before pop_back, so the entry stays referenced while it is made current.
    ZuCursor top = m.saved.back();
    m.saved.pop_back();
    makeCurrent(top);
}

ZuCursor ZuCursor::current() {
    return manager().current;
}

size_t ZuCursor::savedCount() {
    return manager().saved.size();
}
