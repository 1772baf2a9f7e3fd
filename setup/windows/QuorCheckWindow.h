#pragma once

#include "setup/windows/QuorSetupWindow.h"
#include "ui/window/ZuFrameWindow.h"

class QuorSetupCommands;
class QuorSetupWindowHost;
class ZuGraphicsPixmapItem;
class ZuGraphicsSimpleTextItem;
class ZuMouseClickedEvent;
class ZuPushButton;
class ZuWindowEvent;

// The first window of an interactive installation: it says that the
// environment is being checked, offers Cancel, and reacts to the check's
// result: a one-button notice (another installer runs, or this one is not
// valid) or the hand-over to the main wizard window.
class QuorCheckWindow : public ZuFrameWindow, public QuorSetupWindow {
    ZU_DECLARE_CLASS(QuorCheckWindow)
public:
    QuorCheckWindow();

    void setSetupUI(QuorSetupWindowHost* ui) { m_ui = ui; }
    void setControl(QuorSetupCommands* control) { m_control = control; }

    HWND nativeHandle() const override { return ZuFrameWindow::nativeHandle(); }
    void showWindow() override { ZuFrameWindow::showWindow(SW_SHOWNORMAL); }
    using ZuFrameWindow::showWindow;

private:
    void onWindowMessage(ZuWidgetItem* window, ZuWindowEvent* event);
    void onCloseClicked(ZuWidgetItem* button, ZuMouseClickedEvent* event);
    void restyleAsOkButton();

    ZuGraphicsSimpleTextItem* m_checkLabel = nullptr;
    ZuPushButton* m_cancelButton = nullptr;
    QuorSetupWindowHost* m_ui = nullptr;
    QuorSetupCommands* m_control = nullptr;
};
