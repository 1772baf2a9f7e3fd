#pragma once

#include "ui/paint/ZuColor.h"
#include "ui/resource/ZuPixmap.h"
#include "ui/scene/ZuGraphicsItem.h"

#include <cstdint>
#include <functional>
#include <string>

class ZuGraphicsMarginsPixmapItem;

// The background of a widget: a fill colour and one picture layer per
// interaction state, stacked by state so that the highest active state with
// a picture shows. The hover layer cross-fades; the others switch at once.
class ZuGraphicsFrameItem : public ZuGraphicsItem {
    ZU_DECLARE_CLASS(ZuGraphicsFrameItem)
public:
    enum State : int { StateNormal = 0, StateHover = 1, StatePressed = 2, StateFocus = 3, StateDisabled = 4 };
    static constexpr int kLayerCount = 6;
    enum StateBit : uint8_t {
        Disabled = 0x1,
        Hovered = 0x2,
        Pressed = 0x4,
        Focused = 0x8,
        LayersDrawCenter = 0x10,
        RepaintOnStateChange = 0x20,
    };
    static constexpr int kFadeInMs = 150;
    static constexpr int kFadeOutMs = 380;

    explicit ZuGraphicsFrameItem(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr);
    ~ZuGraphicsFrameItem() override;

    // Creates the state's layer when missing.
    void setStatePicture(int state, const ZuPixmap& picture);
    void setStatePicture(int state, const std::wstring& name);
    // Null until a picture was set for that state.
    ZuGraphicsMarginsPixmapItem* layer(int index) const;
    void setMargins(int left, int top, int right, int bottom);
    ZuMargins margins() const { return m_margins; }
    void setColor(ZuColor colour);
    ZuColor color() const { return m_colour; }

    void setHovered(bool on) { setStateBit(Hovered, StateHover, on); }
    void setPressed(bool on) { setStateBit(Pressed, StatePressed, on); }
    void setFocused(bool on) { setStateBit(Focused, StateFocus, on); }
    void setDisabled(bool on) { setStateBit(Disabled, StateDisabled, on); }
    bool isHovered() const { return m_stateBits & Hovered; }
    bool isPressed() const { return m_stateBits & Pressed; }
    bool isFocused() const { return m_stateBits & Focused; }
    bool isDisabled() const { return m_stateBits & Disabled; }
    uint8_t stateBits() const { return m_stateBits; }
    // Only the layout bits (centre, repaint); the interaction bits follow the setters.
    void setStateFlag(uint8_t bit, bool on);
    uint16_t crossFadeMask() const { return m_crossFadeMask; }
    // Called after each change of an interaction state (a widget whose
    // picture depends on the states follows them).
    void setStateObserver(std::function<void()> observer) { m_observer = std::move(observer); }

    // The picture of the highest active state that has one, else the normal one.
    ZuPixmap currentPicture() const;

    void paint(ZuPainter* painter, const void* option) override;
    // Shows the next frame of a multi-frame picture and waits for its delay.
    virtual void advanceFrame();

private:
    ZuGraphicsMarginsPixmapItem* ensureLayer(int index);
    void setStateBit(uint8_t bit, int layerIndex, bool on);
    void reevaluateFrames();
    bool layerHasPicture(int index) const;

    uint8_t m_stateBits = LayersDrawCenter | RepaintOnStateChange;
    ZuMargins m_margins;
    ZuColor m_colour = ZuColor::rgba(0, 0, 0, 0);
    uint16_t m_crossFadeMask = 1u << StateHover;
    ZuGraphicsMarginsPixmapItem* m_layers[kLayerCount] = {};
    std::function<void()> m_observer;
};
