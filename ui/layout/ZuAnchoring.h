#pragma once

#include "ui/core/ZuGeometry.h"
#include "ui/layout/ZuAnchors.h"

// One-call forms of the ties windows are built with, in the manner of Qt
// Quick's "anchors.top: caption.bottom; anchors.topMargin: 7". The checks
// and warnings are those of ZuAnchors; a null item ties nothing.

// Ties the item's `ownLine` to the target's `targetLine` and sets the margin
// of that line (the offset, for a centre line); a refused tie sets none.
void zuAnchor(ZuGraphicsItem* item, int ownLine, ZuGraphicsItem* target, int targetLine, double margin = 0);

// Ties each edge named in `edges` (Left, Top, Right, Bottom) to the same
// edge of the target, that edge's margin inside it: Left | Top with
// {10, 10, 0, 0} puts the item 10 pixels in from the target's top-left
// corner; Left | Top | Right lays it along the target's top edge.
void zuAnchorEdges(ZuGraphicsItem* item, ZuGraphicsItem* target, int edges, ZuMargins margins = {});
