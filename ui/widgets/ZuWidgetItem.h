#pragma once

#include "base/ZuString.h"
#include "ui/scene/ZuGraphicsItem.h"

class ZuEventSignalDispatch;
class ZuGraphicsFrameItem;

// The base of all widgets: a background frame item that fills it and shows
// one picture per interaction state, click focus, the left button, and a
// handler that first emits every event on the widget's signals.
class ZuWidgetItem : public ZuGraphicsItem {
    ZU_DECLARE_CLASS(ZuWidgetItem)
public:
    enum WindowDragMode : int { BlocksWindowDrag = 0, DragsWindow = 1, DefersToParent = 2 };

    explicit ZuWidgetItem(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    // The handler's signal table, created on first call.
    virtual ZuEventSignalDispatch* signals();

    // What the accessibility bridge asks of a widget; each class answers for itself.
    virtual int accessibleRole() const;            // MSAA role of the class, 0 when the class has none
    virtual ZuString accessibleClassName() const;  // the name the class gives (push button: its text)
    virtual ZuString accessibleClassValue() const; // the value by class
    virtual bool setAccessibleClassValue(const ZuString& value); // false: the class takes no value

    ZuGraphicsFrameItem* backgroundItem() const { return m_background; }
    int windowDragMode() const { return m_windowDragMode; }
    void setWindowDragMode(int mode) { m_windowDragMode = mode; }
    void registerClassProperties() const override;

private:
    int m_windowDragMode = BlocksWindowDrag;
    ZuGraphicsFrameItem* m_background = nullptr;
};
