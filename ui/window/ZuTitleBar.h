#pragma once

#include "ui/core/ZuObject.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/widgets/ZuWidgetItem.h"

class ZuFrameWindow;
class ZuImageWidget;
class ZuLabel;
class ZuMouseClickedEvent;
class ZuPushButton;
class ZuRowPositioner;

// A ready-made caption strip for a frame window: its icon, its title and the
// window buttons (minimise, restore and maximise only for a resizable
// window, close always). Dragging the strip moves the window.
class ZuTitleBar : public ZuWidgetItem, public ZuSignalReceiver {
    ZU_DECLARE_CLASS(ZuTitleBar)
public:
    static constexpr double kHeight = 50;
    static constexpr int kRole = 1; // MSAA title bar

    // `parent` is a frame window or null; a frame window is attached at once.
    explicit ZuTitleBar(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);

    // Binds the bar to `window` (not owned): for a new window the buttons are
    // made again to suit it, the caption takes its title and the bar lines
    // up with its top. Null only forgets the window.
    void attachFrameWindow(ZuFrameWindow* window);
    ZuFrameWindow* frameWindow() const { return m_window.get(); }

    ZuLabel* caption() const { return m_caption; }
    ZuImageWidget* icon() const { return m_icon; }
    ZuRowPositioner* buttonList() const { return m_buttons; }

    int accessibleRole() const override;
    void itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) override;

private:
    void addButton(const wchar_t* name, const wchar_t* picturePrefix, bool visible);
    void onButtonClicked(ZuWidgetItem* button, ZuMouseClickedEvent* event);

    ZuImageWidget* m_icon = nullptr;
    ZuLabel* m_caption = nullptr;
    ZuRowPositioner* m_buttons = nullptr;
    ZuGuardedPtr<ZuFrameWindow> m_window;
    bool m_attached = false; // once attached, null is a window too: the same null is no change
};
