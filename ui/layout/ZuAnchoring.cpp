#include "ui/layout/ZuAnchoring.h"

void zuAnchorLeft(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin, int targetLine) {
    if (ZuAnchors* anchors = ZuAnchors::of(item)) {
        anchors->setLeftMargin(margin);
        anchors->setLeft(target, targetLine);
    }
}

void zuAnchorRight(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin, int targetLine) {
    if (ZuAnchors* anchors = ZuAnchors::of(item)) {
        anchors->setRightMargin(margin);
        anchors->setRight(target, targetLine);
    }
}

void zuAnchorTop(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin, int targetLine) {
    if (ZuAnchors* anchors = ZuAnchors::of(item)) {
        anchors->setTopMargin(margin);
        anchors->setTop(target, targetLine);
    }
}

void zuAnchorBottom(ZuGraphicsItem* item, ZuGraphicsItem* target, double margin, int targetLine) {
    if (ZuAnchors* anchors = ZuAnchors::of(item)) {
        anchors->setBottomMargin(margin);
        anchors->setBottom(target, targetLine);
    }
}

void zuAnchorVerticalCenter(ZuGraphicsItem* item, ZuGraphicsItem* target, double offset) {
    if (ZuAnchors* anchors = ZuAnchors::of(item)) {
        anchors->setVerticalCenterOffset(offset);
        anchors->setVerticalCenter(target);
    }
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
