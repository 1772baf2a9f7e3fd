#pragma once

#include "ui/window/ZuAccessibleItem.h"

// One widget's accessible object. Its children are the widgets below it,
// then the texts and named items it holds directly: widgets keep the child
// ids they had before texts were read.
class ZuAccessibleWidget : public ZuAccessibleItem {
public:
    explicit ZuAccessibleWidget(ZuGraphicsItem* item) : ZuAccessibleItem(item) {}

protected:
    std::vector<ZuAccessibleBase*> childObjects() override;
    std::wstring name() override;
    std::wstring value() override;
    bool setValue(const std::wstring& text) override;
    long role() override;
    long state() override;
    std::wstring defaultAction() override;
    bool doDefaultAction() override;
    ZuAccessibleBase* hitTest(long x, long y, bool& self) override;
    ZuAccessibleBase* focusObject(bool& self) override;
};
