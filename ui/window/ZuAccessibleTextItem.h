#pragma once

#include "ui/window/ZuAccessibleItem.h"

// A text, or a plain item given a name: a leaf below its nearest widget.
// Its name is the given name, else the text; its value is the text.
class ZuAccessibleTextItem : public ZuAccessibleItem {
public:
    explicit ZuAccessibleTextItem(ZuGraphicsItem* item) : ZuAccessibleItem(item) {}

protected:
    std::vector<ZuAccessibleBase*> childObjects() override { return {}; }
    std::wstring name() override;
    std::wstring value() override;
    long role() override;
    long state() override;
    std::wstring defaultAction() override;
    bool doDefaultAction() override;
    ZuAccessibleBase* hitTest(long x, long y, bool& self) override;
    ZuAccessibleBase* focusObject(bool& self) override;
};
