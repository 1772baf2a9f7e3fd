/*
 * Draws onto the GDI+ graphics object of one paint surface, through the function table from
 * zuGdip(), and measures text on a throwaway memory DC. Each drawing method first checks for that
 * table and a target graphics object. It then creates the brush, pen, matrix or attributes it
 * needs, records the status of its main calls through track so lastStatus can report it, and
 * deletes what it created. save and restore share a stack of graphics states kept on the surface,
 * so restores undo saves in reverse order. drawBorderImage is built from drawPixmapPart, drawText
 * and measure share makeFormat, and only createFont falls back to another family.
 */
#include "ui/paint/ZuPainter.h"

#include "ui/paint/ZuRenderSettings.h"

using Gdiplus::REAL;

namespace {
REAL f(double v) {
    return static_cast<REAL>(v);
}

// Any value other than intersect or union, ZuClipReplace included, maps to Replace.
Gdiplus::CombineMode combineMode(int mode) {
    switch (mode) {
    case ZuClipIntersect:
        return Gdiplus::CombineModeIntersect;
    case ZuClipUnion:
        return Gdiplus::CombineModeUnion;
    default:
        return Gdiplus::CombineModeReplace;
    }
}

// Generic default format with the extra flags; the caller deletes it.
Gdiplus::GpStringFormat* makeFormat(const ZuGdiplusApi* gdip, INT extraFlags) {
    Gdiplus::GpStringFormat* generic = nullptr;
    Gdiplus::GpStringFormat* format = nullptr;
    // Only the clone is handed to the caller to delete; the generic default is used just as a
    // template.
    if (gdip->GdipStringFormatGetGenericDefault(&generic) != Gdiplus::Ok || !generic)
        return nullptr;
    if (gdip->GdipCloneStringFormat(generic, &format) != Gdiplus::Ok)
        return nullptr;
    // The extra flags are ORed in so the flags the generic format already carries are kept.
    INT flags = 0;
    gdip->GdipGetStringFormatFlags(format, &flags);
    gdip->GdipSetStringFormatFlags(format, flags | extraFlags);
    return format;
}

// GDI+ string format flags: trailing spaces count toward the measured width, so "a " measures
// wider than "a", and NoClip lets wrapped text extend past the layout box.
constexpr INT kMeasureTrailingSpaces = 0x800;
constexpr INT kNoClip = 0x4000;

// Measuring uses the family by name only: a missing family measures as nothing.
ZuRectF measure(const ZuString& text, const ZuFont& font, const Gdiplus::RectF& layout, INT flags,
                bool wrapped) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || text.isEmpty())
        return {};
    ZuRectF result;
    // A memory DC compatible with the screen gives a graphics object without needing a painter or
    // surface, which is why the measuring methods can be static.
    HDC dc = CreateCompatibleDC(nullptr);
    Gdiplus::GpGraphics* graphics = nullptr;
    Gdiplus::GpFontFamily* family = nullptr;
    Gdiplus::GpFont* gpFont = nullptr;
    Gdiplus::GpStringFormat* format = nullptr;
    // The chain short-circuits; on any failure result keeps its default value and the cleanup
    // below frees whatever was already created.
    if (dc && gdip->GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok &&
        gdip->GdipCreateFontFamilyFromName(font.family.c_str(), nullptr, &family) == Gdiplus::Ok &&
        gdip->GdipCreateFont(family, f(font.size), font.style, Gdiplus::UnitPixel, &gpFont) == Gdiplus::Ok &&
        (format = makeFormat(gdip, flags)) != nullptr) {
        // Measuring applies the process-wide render settings, so widths come from the same
        // settings object the application configures.
        ZuRenderSettings::instance().apply(graphics);
        Gdiplus::RectF box{};
        if (gdip->GdipMeasureString(graphics, text.constData(), text.length(), gpFont, &layout, format, &box,
                                    nullptr, nullptr) == Gdiplus::Ok) {
            if (wrapped) {
                double w = box.Width;
                // Casting to long long truncates, which for non-negative widths is the floor:
                // 40.25 gives 40 < 40.25, so the width becomes 41; 40.0 stays 40.
                double whole = static_cast<double>(static_cast<long long>(w));
                result = {0, 0, whole < w ? whole + 1 : whole, box.Height};
            } else {
                result = {box.X, box.Y, box.Width, box.Height};
            }
        }
    }
    // Releases in reverse order of creation; each pointer is null if its step was never reached.
    if (format)
        gdip->GdipDeleteStringFormat(format);
    if (gpFont)
        gdip->GdipDeleteFont(gpFont);
    if (family)
        gdip->GdipDeleteFontFamily(family);
    if (graphics)
        gdip->GdipDeleteGraphics(graphics);
    if (dc)
        DeleteDC(dc);
    return result;
}
} // namespace

// The surface may be null; target() is then null and every drawing call returns without effect.
ZuPainter::ZuPainter(ZuPaintSurface* surface, ZuObject* parent) : ZuObject(parent), m_surface(surface) {}

void ZuPainter::fillRect(const ZuRectF& r, ZuColor colour) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target())
        return;
    Gdiplus::GpSolidFill* brush = nullptr;
    // If creation fails, lastStatus keeps the failing status, because the method returns before
    // drawing.
    track(gdip->GdipCreateSolidFill(colour.argb(), &brush));
    if (!brush)
        return;
    track(gdip->GdipFillRectangle(target(), brush, f(r.x), f(r.y), f(r.width), f(r.height)));
    // Deleting the brush is not tracked, so lastStatus reflects the fill itself.
    gdip->GdipDeleteBrush(brush);
}

void ZuPainter::drawRect(const ZuRectF& r, ZuColor colour) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target())
        return;
    Gdiplus::GpPen* pen = nullptr;
    track(gdip->GdipCreatePen1(colour.argb(), 1.0f, Gdiplus::UnitPixel, &pen));
    if (!pen)
        return;
    track(gdip->GdipDrawRectangle(target(), pen, f(r.x), f(r.y), f(r.width), f(r.height)));
    gdip->GdipDeletePen(pen);
}

void ZuPainter::drawLine(const ZuPointF& from, const ZuPointF& to, ZuColor colour) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target())
        return;
    Gdiplus::GpPen* pen = nullptr;
    track(gdip->GdipCreatePen1(colour.argb(), 1.0f, Gdiplus::UnitPixel, &pen));
    if (!pen)
        return;
    track(gdip->GdipDrawLine(target(), pen, f(from.x), f(from.y), f(to.x), f(to.y)));
    gdip->GdipDeletePen(pen);
}

void ZuPainter::drawPixmap(double x, double y, double width, double height, const ZuPixmap& pixmap) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target() || pixmap.isNull())
        return;
    // The whole bitmap is scaled into the rectangle; isNull was checked first, so image() is only
    // used on a loaded pixmap.
    track(gdip->GdipDrawImageRect(target(), pixmap.image()->bitmap(), f(x), f(y), f(width), f(height)));
}

void ZuPainter::drawPixmapPart(const ZuEdgeRect& dest, const ZuPixmap& pixmap, const ZuEdgeRect& source) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target() || pixmap.isNull())
        return;
    // Stretching maps the first destination column back a hair left of the
    // source (Wine then leaves that column empty: a seam); a destination moved
    // left by a sixty-fourth of a pixel keeps it inside without moving anything.
    const double nudge = 1.0 / 64;
    // Example: a 5-pixel source into a 10-pixel destination at left 20 starts at 20 - 1/64; an
    // unscaled copy uses 20 exactly.
    double left = dest.width() != source.width() ? dest.left - nudge : dest.left;
    double top = dest.height() != source.height() ? dest.top - nudge : dest.top;
    track(gdip->GdipDrawImageRectRect(target(), pixmap.image()->bitmap(), f(left), f(top), f(dest.width()),
                                      f(dest.height()), f(source.left), f(source.top), f(source.width()),
                                      f(source.height()), Gdiplus::UnitPixel, nullptr, nullptr, nullptr));
}

namespace {

// How much of two caps of `first` and `second` pixels a span of `span` pixels
// shows: all of both when they fit, else shares in their proportion, so that
// nothing is drawn outside the span.
void fitCaps(int span, int first, int second, int* shownFirst, int* shownSecond) {
    *shownFirst = first;
    *shownSecond = second;
    // Example: span 10, caps 8 and 4 give total 12, first (80 + 6) / 12 = 7, second 3. A span of 0
    // or less shows neither cap.
    if (span >= first + second)
        return;
    const int total = first + second;
    *shownFirst = span > 0 ? (span * first + total / 2) / total : 0;
    *shownSecond = span > 0 ? span - *shownFirst : 0;
}

} // namespace

void ZuPainter::drawBorderImage(const ZuEdgeRect& dest, const ZuPixmap& pixmap, const ZuMargins& m) {
    if (!target() || pixmap.isNull())
        return;
    // cw and ch are the size of the source's centre, the part between the margins that tiles along
    // the edges.
    const int W = pixmap.width(), H = pixmap.height();
    const int l = m.left, t = m.top, r = m.right, b = m.bottom;
    const int cw = W - l - r, ch = H - t - b;
    // A destination smaller than its caps shows the caps' outer parts.
    int dl, dr, dt, db;
    fitCaps(dest.width(), l, r, &dl, &dr);
    fitCaps(dest.height(), t, b, &dt, &db);
    // One piece at 1:1: source (x, y, w, h) to the point (dx, dy).
    auto piece = [&](int sx, int sy, int w, int h, int dx, int dy) {
        if (w > 0 && h > 0)
            drawPixmapPart(ZuEdgeRect::fromXywh(dx, dy, w, h), pixmap, ZuEdgeRect::fromXywh(sx, sy, w, h));
    };
    // The right and bottom pieces take the outer dr or db pixels of the source. Example: W = 30
    // and dr = 3 start at column 27, even when the margin r is larger.
    const int rightSource = W - dr, bottomSource = H - db;
    if (dl >= 1 && dt >= 1)
        piece(0, 0, dl, dt, dest.left, dest.top);
    // Edges are inclusive, so dest.right - dr + 1 ends the piece exactly at dest.right. Example:
    // right 99 and dr 3 cover 97..99.
    if (dr >= 1 && dt >= 1)
        piece(rightSource, 0, dr, dt, dest.right - dr + 1, dest.top);
    if (dl >= 1 && db >= 1)
        piece(0, bottomSource, dl, db, dest.left, dest.bottom - db + 1);
    if (dr >= 1 && db >= 1)
        piece(rightSource, bottomSource, dr, db, dest.right - dr + 1, dest.bottom - db + 1);

    // When the caps were shrunk, dl + dr equals the width, so free is 0 and no edge tile is drawn.
    if (cw > 0 && (dt >= 1 || db >= 1)) {
        int free = dest.width() - dl - dr;
        // Tiles of cw are laid from the left and the last is cut to what remains. Example: free 25
        // and cw 10 give widths 10, 10, 5. The cw > 0 guard keeps done growing.
        for (int done = 0; free > 0 && done < free; done += cw) {
            int w = free - done < cw ? free - done : cw;
            int x = dest.left + dl + done;
            if (dt >= 1)
                piece(l, 0, w, dt, x, dest.top);
            if (db >= 1)
                piece(l, bottomSource, w, db, x, dest.bottom - db + 1);
        }
    }
    // The left and right edges are tiled the same way, down the free height between the shown top
    // and bottom caps.
    if (ch >= 1 && (dl >= 1 || dr >= 1)) {
        int free = dest.height() - dt - db;
        for (int done = 0; free > 0 && done < free; done += ch) {
            int h = free - done < ch ? free - done : ch;
            int y = dest.top + dt + done;
            if (dl >= 1)
                piece(0, t, dl, h, dest.left, y);
            if (dr >= 1)
                piece(rightSource, t, dr, h, dest.right - dr + 1, y);
        }
    }
}

void ZuPainter::drawText(const ZuRectF& rect, const ZuString& text, const ZuFont& font) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target() || text.isEmpty())
        return;
    ZuColor colour = zuFontColor(font);
    // Opaque text is drawn at 254: fully opaque anti-aliased text on a
    // transparent layered surface loses its edges.
    if (colour.alpha == 255)
        colour.alpha = 254;
    Gdiplus::GpSolidFill* brush = nullptr;
    // createFont may substitute the sans-serif family, so drawn text can differ from what
    // measureText, which has no fallback, reports.
    Gdiplus::GpFont* gpFont = createFont(font);
    // The same trailing-space flag as the measuring methods, so drawn and measured widths agree.
    Gdiplus::GpStringFormat* format = makeFormat(gdip, kMeasureTrailingSpaces);
    gdip->GdipCreateSolidFill(colour.argb(), &brush);
    // If the font, format or brush is missing, nothing is drawn and lastStatus is left unchanged.
    if (brush && gpFont && format) {
        Gdiplus::RectF layout{f(rect.x), f(rect.y), f(rect.width), f(rect.height)};
        track(
            gdip->GdipDrawString(target(), text.constData(), text.length(), gpFont, &layout, format, brush));
    }
    if (brush)
        gdip->GdipDeleteBrush(brush);
    if (gpFont)
        gdip->GdipDeleteFont(gpFont);
    if (format)
        gdip->GdipDeleteStringFormat(format);
}

void ZuPainter::save() {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target())
        return;
    Gdiplus::GraphicsState state = 0;
    track(gdip->GdipSaveGraphics(target(), &state));
    // The stack lives on the surface, so painters working on the same surface share it.
    m_surface->savedStates().push_back(state);
}

void ZuPainter::restore() {
    const ZuGdiplusApi* gdip = zuGdip();
    // A restore with no saved state does nothing.
    if (!gdip || !target() || m_surface->savedStates().empty())
        return;
    Gdiplus::GraphicsState state = m_surface->savedStates().back();
    m_surface->savedStates().pop_back();
    track(gdip->GdipRestoreGraphics(target(), state));
}

// The matrix replaces the world transform rather than being multiplied with it.
void ZuPainter::setTransform(const ZuTransform& t) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target())
        return;
    Gdiplus::GpMatrix* matrix = nullptr;
    track(gdip->GdipCreateMatrix2(0, 0, 0, 0, 0, 0, &matrix));
    if (!matrix)
        return;
    // GDI+ takes the elements in the order m11, m12, m21, m22, dx, dy.
    gdip->GdipSetMatrixElements(matrix, f(t.m11()), f(t.m12()), f(t.m21()), f(t.m22()), f(t.dx()), f(t.dy()));
    track(gdip->GdipSetWorldTransform(target(), matrix));
    gdip->GdipDeleteMatrix(matrix);
}

void ZuPainter::setClipRect(const ZuRectF& r, int mode) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target())
        return;
    // The mode decides how the new rectangle combines with the current clip.
    track(gdip->GdipSetClipRect(target(), f(r.x), f(r.y), f(r.width), f(r.height), combineMode(mode)));
}

void ZuPainter::setClipRegion(const ZuRegion& region, int mode) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target() || region.isNull())
        return;
    track(gdip->GdipSetClipRegion(target(), region.handle(), combineMode(mode)));
}

void ZuPainter::resetClip() {
    const ZuGdiplusApi* gdip = zuGdip();
    if (gdip && target())
        track(gdip->GdipResetClip(target()));
}

void ZuPainter::compositeLayer(const ZuLayer& layer) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip || !target() || !layer.bitmap())
        return;
    Gdiplus::GpImageAttributes* attributes = nullptr;
    track(gdip->GdipCreateImageAttributes(&attributes));
    if (!attributes)
        return;
    // The identity colour matrix with the alpha diagonal scaled. Example: opacity 0.5 halves every
    // pixel's alpha and leaves colour unchanged.
    Gdiplus::ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = f(layer.opacity());
    gdip->GdipSetImageAttributesColorMatrix(attributes, Gdiplus::ColorAdjustTypeBitmap, TRUE, &matrix,
                                            nullptr, Gdiplus::ColorMatrixFlagsDefault);
    REAL w = f(layer.width()), h = f(layer.height());
    // The layer is drawn 1:1 at the origin, under the current transform and clip.
    track(gdip->GdipDrawImageRectRect(target(), layer.bitmap(), 0, 0, w, h, 0, 0, w, h, Gdiplus::UnitPixel,
                                      attributes, nullptr, nullptr));
    gdip->GdipDisposeImageAttributes(attributes);
}

Gdiplus::GpFont* ZuPainter::createFont(const ZuFont& font) {
    const ZuGdiplusApi* gdip = zuGdip();
    if (!gdip)
        return nullptr;
    // The generic family, or where the system has none by that name (a plain
    // Wine), the process's default family, which the start-up rule chose among
    // the installed ones.
    auto sansSerif = [gdip, &font]() {
        Gdiplus::GpFontFamily* family = nullptr;
        if (gdip->GdipGetGenericFontFamilySansSerif(&family) != Gdiplus::Ok)
            family = nullptr;
        const std::wstring fallback = ZuDefaultFont::defaultFont().family;
        // The default family is tried only when it differs from the requested name, which was
        // already tried.
        if (!family && fallback != font.family &&
            (gdip->GdipCreateFontFamilyFromName(fallback.c_str(), nullptr, &family) != Gdiplus::Ok))
            family = nullptr;
        return family;
    };
    Gdiplus::GpFontFamily* family = nullptr;
    if (gdip->GdipCreateFontFamilyFromName(font.family.c_str(), nullptr, &family) != Gdiplus::Ok || !family)
        family = sansSerif();
    Gdiplus::GpFont* gpFont = nullptr;
    // A family can exist and still fail to make a font, for example for an unsupported style; the
    // second attempt below covers that.
    if (family &&
        gdip->GdipCreateFont(family, f(font.size), font.style, Gdiplus::UnitPixel, &gpFont) != Gdiplus::Ok)
        gpFont = nullptr;
    if (family)
        gdip->GdipDeleteFontFamily(family);
    // When the first family was already the fallback, this repeats the same attempt and again
    // returns null on failure.
    if (!gpFont) {
        family = sansSerif();
        if (family && gdip->GdipCreateFont(family, f(font.size), font.style, Gdiplus::UnitPixel, &gpFont) !=
                          Gdiplus::Ok)
            gpFont = nullptr;
        if (family)
            gdip->GdipDeleteFontFamily(family);
    }
    return gpFont;
}

ZuRectF ZuPainter::measureText(const ZuString& text, const ZuFont& font) {
    // A zero-sized layout box puts no limit on width or height, so the text is laid out without
    // wrapping.
    return measure(text, font, Gdiplus::RectF{0, 0, 0, 0}, kMeasureTrailingSpaces, false);
}

ZuRectF ZuPainter::measureTextWrapped(const ZuString& text, const ZuFont& font, double width) {
    // Only the width is bounded; height 0 leaves height unlimited, so the text wraps at width and
    // the box grows downward.
    return measure(text, font, Gdiplus::RectF{0, 0, f(width), 0}, kMeasureTrailingSpaces | kNoClip, true);
}
