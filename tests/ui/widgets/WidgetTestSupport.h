#pragma once

#include "artwork/ArtworkTables.h"
#include "tests/support/PresentFont.h"
#include "ui/core/ZuApplication.h"
#include "ui/core/ZuDefaultFont.h"
#include "ui/paint/ZuPaintSurface.h"
#include "ui/paint/ZuPainter.h"
#include "ui/resource/ZuResourceLib.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Colours of the generator's state pictures ("dll:///test/state_*.png").
constexpr uint32_t kNormalArgb = 0xFFC80000u;
constexpr uint32_t kHoverArgb = 0xFF00C800u;
constexpr uint32_t kPressedArgb = 0xFF0000C8u;
constexpr uint32_t kFocusArgb = 0xFFC8C800u;
constexpr uint32_t kDisabledArgb = 0xFF646464u;

inline std::wstring statePicture(const char* state) {
    std::string narrow = std::string("dll:///test/state_") + state + ".png";
    return std::wstring(narrow.begin(), narrow.end());
}

// GDI+, the test pictures, and a scene of 100 by 100 pixels in a view that
// paints into an offscreen layer, as a window's back buffer would be painted.
class WidgetPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.gdiplusStarted());
        registerResourceTable(zuArtworkTestTable.count, zuArtworkTestTable.names, zuArtworkTestTable.block,
                              zuArtworkTestTable.sizes);
        scene.setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);
        view.setSceneRect({0, 0, 100, 100});
        view.setViewport({0, 0, 100, 100});
    }
    // The whole view painted into a fresh transparent layer.
    void paintInto(ZuLayer& layer) {
        ZuPainter painter(&layer);
        view.drawViewPort(&painter, ZuRectF{});
    }
    uint32_t pixelAt(int x, int y) {
        ZuLayer layer(100, 100);
        paintInto(layer);
        return layer.pixel(x, y);
    }
    ZuApplication app;
    ZuGraphicsScene scene;
    ZuGraphicsView view{&scene};
};
