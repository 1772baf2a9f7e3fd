#pragma once

#include "ui/core/ZuWeakRef.h"
#include "ui/window/ZuAccessibleBase.h"

class ZuGraphicsItem;

// What the objects of widgets and of plain items share. Each holds its item
// weakly: a client may keep the object after the item is gone, and then
// every call fails cleanly.
class ZuAccessibleItem : public ZuAccessibleBase {
public:
    explicit ZuAccessibleItem(ZuGraphicsItem* item);

protected:
    ZuGraphicsItem* item() const;
    bool isAlive() const override { return item() != nullptr; }

    ZuAccessibleBase* parentObject() override;
    std::wstring description() override;
    std::wstring help() override;
    // Visibility, availability and focus, as every item has them.
    long itemState();
    // What a click delivers, through the same route.
    bool sendClick();
    bool select(long flags) override;
    bool location(RECT& out) override;

private:
    ZuWeakRef m_item;
};
