#pragma once

#include "ui/window/ZuAccessibleBase.h"

// The object above all windows of the program (role 14): its children are
// the frame windows of type 0; its default action activates the main window.
class ZuAccessibleApplication : public ZuAccessibleBase {
public:
    static ZuAccessibleBase* create() { return new (std::nothrow) ZuAccessibleApplication; }

protected:
    bool isAlive() const override { return true; }
    ZuAccessibleBase* parentObject() override { return nullptr; }
    std::vector<ZuAccessibleBase*> childObjects() override;
    std::wstring name() override;
    std::wstring description() override { return L"Activates the program's main window"; }
    long role() override { return ROLE_SYSTEM_APPLICATION; }
    std::wstring defaultAction() override { return L"Activate"; }
    bool doDefaultAction() override;
    ZuAccessibleBase* hitTest(long x, long y, bool& self) override;
};
