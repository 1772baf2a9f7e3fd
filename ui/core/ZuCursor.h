#pragma once

#include "ui/core/ZuRttiObject.h"

#include <windows.h>

// The mouse cursor of the toolkit: a counted reference to a shared entry
// {shape, system cursor handle}. One process-wide manager keeps the current
// entry, one cached entry per shape and a stack of saved entries, so that a
// hovered widget can show the hand and give back whatever was shown before.
class ZuCursor : public ZuRttiObject {
    ZU_DECLARE_CLASS(ZuCursor)
public:
    enum Shape : int {
        Arrow = 0,
        UpArrow = 1,
        Cross = 2,
        Wait = 3,
        IBeam = 4,
        SizeVertical = 5,
        SizeHorizontal = 6,
        SizeBDiagonal = 7,
        SizeFDiagonal = 8,
        SizeAll = 9,
        PointingHand = 13,
        Forbidden = 14,
        WhatsThis = 15,
        Busy = 16,
        Bitmap = 24,
        Custom = 25,
    };

    ZuCursor() = default;
    // The cached entry of the shape, created on first use.
    explicit ZuCursor(int shape);
    ZuCursor(const ZuCursor& other);
    ZuCursor& operator=(const ZuCursor& other);
    ~ZuCursor() override;

    bool isNull() const { return !m_entry; }
    int shape() const;
    // Null for shapes 24 and 25, which load nothing.
    HCURSOR handle() const;
    // References held on the shared entry (0 without one).
    int entryRefCount() const;
    bool sharesEntryWith(const ZuCursor& other) const { return m_entry && m_entry == other.m_entry; }

    // The system cursor a shape loads; unknown shapes show the arrow.
    static const wchar_t* systemCursorFor(int shape);

    // Saves the current entry; nothing when none is current.
    static void pushCursor();
    // Restores the last saved entry; nothing with an empty stack.
    static void popCursor();
    // Makes the shape's entry current and shows it unless it is shown already.
    static void setCursorShape(int shape);
    // The current cursor (null before the first setCursorShape) and the stack depth.
    static ZuCursor current();
    static size_t savedCount();

    struct Entry;

private:
    static void makeCurrent(const ZuCursor& cursor);
    Entry* m_entry = nullptr;
};
