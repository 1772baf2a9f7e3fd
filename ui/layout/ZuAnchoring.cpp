#include "ui/layout/ZuAnchoring.h"

namespace {

// Sets the margin of the item's own line, then ties that line.
void tie(ZuGraphicsItem* item, int ownLine, ZuGraphicsItem* target, int targetLine, double margin) {
    static const struct {
        int line;
        void (ZuAnchors::*setMargin)(double);
    } kMargins[] = {{ZuAnchors::Left, &ZuAnchors::setLeftMargin},
                    {ZuAnchors::Right, &ZuAnchors::setRightMargin},
                    {ZuAnchors::Top, &ZuAnchors::setTopMargin},
                    {ZuAnchors::Bottom, &ZuAnchors::setBottomMargin},
                    {ZuAnchors::VerticalCenter, &ZuAnchors::setVerticalCenterOffset}};
    ZuAnchors* anchors = ZuAnchors::of(item);
    if (!anchors)
        return;
    for (const auto& entry : kMargins)
        if (entry.line == ownLine)
            (anchors->*entry.setMargin)(margin);
    anchors->setLine(ownLine, target, targetLine);
}

} // namespace

void zuAnchorLeft(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin, int targetLine) {
    tie(item, ZuAnchors::Left, target, targetLine, margin);
}

void zuAnchorRight(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin, int targetLine) {
    tie(item, ZuAnchors::Right, target, targetLine, margin);
}

void zuAnchorTop(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin, int targetLine) {
    tie(item, ZuAnchors::Top, target, targetLine, margin);
}

void zuAnchorBottom(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin, int targetLine) {
    tie(item, ZuAnchors::Bottom, target, targetLine, margin);
}

void zuAnchorVerticalCenter(ZuGraphicsItem* item, ZuGraphicsItem* target, double offset) {
    tie(item, ZuAnchors::VerticalCenter, target, ZuAnchors::VerticalCenter, offset);
}

void zuAnchorTopLeft(ZuGraphicsItem* item, ZuGraphicsItem* target, double left, double top) {
    zuAnchorLeft(item, target, left);
    zuAnchorTop(item, target, top);
}

void zuAnchorTopRight(ZuGraphicsItem* item, ZuGraphicsItem* target, double right, double top) {
    zuAnchorTop(item, target, top);
    zuAnchorRight(item, target, right);
}

void zuAnchorBottomLeft(ZuGraphicsItem* item, ZuGraphicsItem* target, double left, double bottom) {
    zuAnchorLeft(item, target, left);
    zuAnchorBottom(item, target, bottom);
}

void zuAnchorBottomRight(ZuGraphicsItem* item, ZuGraphicsItem* target, double right, double bottom) {
    zuAnchorRight(item, target, right);
    zuAnchorBottom(item, target, bottom);
}

void zuAnchorAcross(ZuGraphicsItem* item, ZuGraphicsItem* target, double left, double right) {
    zuAnchorLeft(item, target, left);
    zuAnchorRight(item, target, right);
}

void zuAnchorAlongTop(ZuGraphicsItem* item, ZuGraphicsItem* target, double left, double right) {
    zuAnchorTop(item, target);
    zuAnchorAcross(item, target, left, right);
}
