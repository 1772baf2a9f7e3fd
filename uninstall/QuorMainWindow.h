#pragma once

#include "ui/window/ZuFrameWindow.h"

class ZuGraphicsItem;
class ZuGraphicsPixmapItem;
class ZuMessageBoxEvent;
class ZuMouseClickedEvent;
class ZuProgressBar;
class ZuPushButton;
class ZuResizeEvent;
class ZuTimer;
class ZuWindowEvent;

// The relaunched uninstaller's window: shows the deletion's progress and, once
// the cleaner reports its end, the done picture and an OK button. Until then
// its buttons cannot close it. A run that deleted nothing ends with a prompt
// saying so instead, whose OK closes the window.
class QuorMainWindow : public ZuFrameWindow {
    ZU_DECLARE_CLASS(QuorMainWindow)
public:
    static constexpr int kWidth = 538;
    static constexpr int kHeight = 342;
    static constexpr int kCreepIntervalMs = 300;
    static constexpr double kCreepStep = 0.01;

    QuorMainWindow();
    ~QuorMainWindow() override;

private:
    void onCreep();
    void onButton(ZuGraphicsItem*, ZuMouseClickedEvent*);
    void onMessage(ZuGraphicsItem*, ZuWindowEvent* event);
    void onResized(ZuGraphicsItem*, ZuResizeEvent* event);
    void showFinish();
    void showRefusal(int reason);
    void onRefusalAnswered(ZuWidgetItem*, ZuMessageBoxEvent*);

    ZuGraphicsPixmapItem* m_background = nullptr;
    ZuPushButton* m_close = nullptr;
    ZuGraphicsPixmapItem* m_picture = nullptr;
    ZuProgressBar* m_progress = nullptr;
    ZuPushButton* m_ok = nullptr;
    ZuTimer* m_creep = nullptr;
};
