#pragma once

#include "ui/window/ZuFrameWindow.h"

class QuorUninstallControlInterface;
class ZuGraphicsItem;
class ZuMouseClickedEvent;
class ZuPushButton;
class ZuResizeEvent;
class ZuWindowEvent;

// The uninstaller's first window: asks whether to uninstall and, while the
// product runs, asks the user to close it and retry; when its copy cannot be
// started, says so until the user closes it.
class QuorPromptWindow : public ZuFrameWindow {
    ZU_DECLARE_CLASS(QuorPromptWindow)
public:
    static constexpr int kWidth = 356;
    static constexpr int kHeight = 216;

    QuorPromptWindow();

    void setControl(QuorUninstallControlInterface* control) { m_control = control; }
    // 0: the question; 1: the running notice, OK becomes "重试"; 2: the copy
    // failed, only the button that closes the window stays. Others do nothing.
    void setPage(int kind);

private:
    void onOk(ZuGraphicsItem*, ZuMouseClickedEvent*);
    void onClose(ZuGraphicsItem*, ZuMouseClickedEvent*);
    void onMinimise(ZuGraphicsItem*, ZuMouseClickedEvent*);
    void onMessage(ZuGraphicsItem*, ZuWindowEvent* event);
    void onResized(ZuGraphicsItem*, ZuResizeEvent* event);

    QuorUninstallControlInterface* m_control = nullptr;
    ZuGraphicsItem* m_content = nullptr;
    ZuGraphicsItem* m_pages[3] = {};
    ZuPushButton* m_ok = nullptr;
    ZuPushButton* m_cancel = nullptr;
};
