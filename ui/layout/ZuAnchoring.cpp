/*
 * Wraps ZuAnchors in single calls. zuAnchor ties one line and sets its margin through a table of
 * margin setters. zuAnchorEdges does the same for each edge bit in a mask.
 */
#include "ui/layout/ZuAnchoring.h"

void zuAnchor(ZuGraphicsItem* item, int ownLine, ZuGraphicsItem* target, int targetLine, double margin) {
    static const struct {
        int line;
        void (ZuAnchors::*setMargin)(double);
    } kMargins[] = {{ZuAnchors::Left, &ZuAnchors::setLeftMargin},
                    {ZuAnchors::Right, &ZuAnchors::setRightMargin},
                    {ZuAnchors::Top, &ZuAnchors::setTopMargin},
                    {ZuAnchors::Bottom, &ZuAnchors::setBottomMargin},
                    {ZuAnchors::HorizontalCenter, &ZuAnchors::setHorizontalCenterOffset},
                    {ZuAnchors::VerticalCenter, &ZuAnchors::setVerticalCenterOffset},
                    {ZuAnchors::Baseline, &ZuAnchors::setBaselineOffset}};
    // ZuAnchors::of makes the anchors object on first use, so this call gives the item one.
    ZuAnchors* anchors = ZuAnchors::of(item);
    if (!anchors)
        return;
    anchors->setLine(ownLine, target, targetLine);
    // A refused tie (the anchors said why) leaves the margin as it was.
    if (anchors->lineTarget(ownLine) != target || anchors->lineTargetLine(ownLine) != targetLine)
        return;
    for (const auto& entry : kMargins)
        if (entry.line == ownLine)
            (anchors->*entry.setMargin)(margin);
}

void zuAnchorEdges(ZuGraphicsItem* item, ZuGraphicsItem* target, int edges, ZuMargins margins) {
    const struct {
        int edge;
        int margin;
    } kEdges[] = {{ZuAnchors::Left, margins.left},
                  {ZuAnchors::Top, margins.top},
                  {ZuAnchors::Right, margins.right},
                  {ZuAnchors::Bottom, margins.bottom}};
    for (const auto& entry : kEdges)
        if (edges & entry.edge)
            zuAnchor(item, entry.edge, target, entry.edge, entry.margin);
}
