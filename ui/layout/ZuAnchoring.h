#pragma once

#include "ui/layout/ZuAnchors.h"

// One-call forms of the ties the windows use most, in the manner of Qt
// Quick's "anchors.left: parent.left; anchors.leftMargin: 10". Each ties a
// line of `item` to a line of `target` (the same line unless named) and sets
// the margin of that line; the checks and warnings are those of ZuAnchors.

void zuAnchorLeft(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin = 0,
                  int targetLine = ZuAnchors::Left);
void zuAnchorRight(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin = 0,
                   int targetLine = ZuAnchors::Right);
void zuAnchorTop(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin = 0,
                 int targetLine = ZuAnchors::Top);
void zuAnchorBottom(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin = 0,
                    int targetLine = ZuAnchors::Bottom);
// `offset` moves the item down.
void zuAnchorVerticalCenter(ZuGraphicsItem* item, ZuGraphicsItem* target, double offset = 0);

// A corner of the item that far inside the same corner of the target.
void zuAnchorTopLeft(ZuGraphicsItem* item, ZuGraphicsItem* target, double left = 0, double top = 0);
void zuAnchorTopRight(ZuGraphicsItem* item, ZuGraphicsItem* target, double right = 0, double top = 0);
void zuAnchorBottomLeft(ZuGraphicsItem* item, ZuGraphicsItem* target, double left, double bottom);
void zuAnchorBottomRight(ZuGraphicsItem* item, ZuGraphicsItem* target, double right, double bottom);

// Left and right edges to the target's: the item takes the target's width
// less the margins.
void zuAnchorAcross(ZuGraphicsItem* item, ZuGraphicsItem* target, double left = 0, double right = 0);
// Across the target and at its top edge.
void zuAnchorAlongTop(ZuGraphicsItem* item, ZuGraphicsItem* target, double left = 0, double right = 0);
