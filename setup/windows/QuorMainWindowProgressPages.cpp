// The progress page (a changing picture over a thin bar) and the finish page
// (banner, option boxes and the finish button) of the wizard.
#include "setup/windows/QuorMainWindow.h"

#include "setup/windows/SetupWidgets.h"

#include "ui/animation/ZuPropertyAnimation.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuVariant.h"
#include "ui/layout/ZuAnchoring.h"
#include "ui/layout/ZuPositioners.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuProgressBar.h"
#include "ui/widgets/ZuPushButton.h"

namespace {

// Shared by every main window of the process.
unsigned g_pictureCounter = 0;

// Each option starts checked, in the link colour. The column positions it, so no anchors are set
// here.
ZuCheckBox* makeOption(ZuGraphicsItem* column, const wchar_t* text, const wchar_t* accessibleName) {
    auto* box = new ZuCheckBox(column);
    box->setText(text);
    if (ZuGraphicsSimpleTextItem* item = box->textItem())
        item->setColor(kSetupLinkBlue);
    box->setChecked(true);
    box->setAccessibleName(accessibleName);
    return box;
}

// A column of options below the banner, `left` from the page's edge.
ZuColumnPositioner* makeOptionColumn(ZuGraphicsItem* root, ZuGraphicsItem* banner, double left,
                                     double spacing) {
    // Each column hangs 40 pixels below the banner, with its left edge at the given distance from
    // the page's left edge: 90 for the left column and 314 for the right.
    auto* column = new ZuColumnPositioner(root);
    column->setSpacing(spacing);
    zuAnchor(column, ZuAnchors::Top, banner, ZuAnchors::Bottom, 40);
    zuAnchor(column, ZuAnchors::Left, root, ZuAnchors::Left, left);
    return column;
}

} // namespace

// The background fills the container. The changing picture sits at (50, 3), and the 2-pixel bar
// sits 14 pixels below it, inset 76 pixels on each side.
void QuorMainWindow::buildProgressPage(ZuGraphicsItem* container) {
    ZuGraphicsPixmapItem* background = zuMakePicture(container, L"setup:background.png");
    ZuAnchors::of(background)->setFill(container);

    m_picture = zuMakePicture(background, L"setup:switch_in_decompress_background_zh-CN.png");
    zuAnchorEdges(m_picture, background, ZuAnchors::Left | ZuAnchors::Top, {50, 3, 0, 0});

    m_progressBar = new ZuProgressBar(background);
    m_progressBar->setAccessibleName(L"progressBar");
    m_progressBar->setInnerMargins(0, 0, 0, 0);
    // With no inner or background margins, the bar's pictures cover the whole 2-pixel height.
    ZuAnchors::of(m_progressBar->backgroundItem())->setMargins(0);
    m_progressBar->backgroundItem()->setStatePicture(ZuGraphicsFrameItem::StateNormal,
                                                     std::wstring(L"setup:progressbar_bk.png"));
    m_progressBar->setBarPicture(L"setup:progressbar.png");
    m_progressBar->setHeight(2);
    zuAnchor(m_progressBar, ZuAnchors::Top, m_picture, ZuAnchors::Bottom, 14);
    zuAnchorEdges(m_progressBar, background, ZuAnchors::Left | ZuAnchors::Right, {76, 0, 76, 0});
    // A bar over the page, not a control: it lets the page drag the window.
    m_progressBar->setItemFlag(ZuGraphicsItem::AcceptsHover | ZuGraphicsItem::Focusable, false);
    m_progressBar->setAcceptedMouseButtons(
        ZuGraphicsItem::LeftButton | ZuGraphicsItem::RightButton | ZuGraphicsItem::MiddleButton, false);
    m_progressBar->setWindowDragMode(DragsWindow);
}

// Does nothing until there are picture ids and a picture item. Each call moves to the next id and
// fades it in from fully transparent over 2000 ms.
void QuorMainWindow::pictureStep() {
    if (m_pictureIds.empty() || !m_picture)
        return;
    // The counter is shared by the whole process, so the first call shows index 1, not 0. With ids
    // a, b and c the order is b, c, a, and a second window carries on from the shared count.
    ++g_pictureCounter;
    m_picture->setPicture(m_pictureIds[g_pictureCounter % m_pictureIds.size()]);
    zuAnimateProperty(m_picture, "opacity", ZuVariant(0.0), ZuVariant(1.0), 2000);
}

// The line sits directly under the banner, inset 39 pixels on each side. Two option columns hang
// below the banner.
void QuorMainWindow::buildFinishPage(ZuGraphicsItem* container) {
    ZuWidgetItem* root = makeSetupPageRoot(container);

    ZuGraphicsPixmapItem* banner = zuMakePicture(root, L"setup:Quor.png");
    zuAnchorEdges(banner, root, ZuAnchors::Left | ZuAnchors::Top | ZuAnchors::Right);

    ZuGraphicsMarginsPixmapItem* line = makeSetupLine(root);
    zuAnchor(line, ZuAnchors::Top, banner, ZuAnchors::Bottom);
    zuAnchorEdges(line, banner, ZuAnchors::Left | ZuAnchors::Right, {39, 0, 39, 0});

    // Left column at 90 with 11-pixel spacing. The right column below uses 314 and 12-pixel
    // spacing.
    ZuColumnPositioner* left = makeOptionColumn(root, banner, 90, 11);
    m_runBox = makeOption(left, L"\x7acb\x5373\x8fd0\x884cQuor", L"runQuorCheckbox");
    m_viewNewBox = makeOption(left, L"\x663e\x793a\x65b0\x7279\x6027", L"viewNewCheckbox");
    m_tesselBox =
        makeOption(left, L"\x521b\x5efaTessel\x6e38\x620f\x684c\x9762\x56fe\x6807", L"tesselCheckbox");

    ZuColumnPositioner* right = makeOptionColumn(root, banner, 314, 12);
    m_autoRunBox = makeOption(right, L"\x5f00\x673a\x542f\x52a8Quor", L"autoRunCheckbox");
    m_favorBox = makeOption(right,
                            L"\x6536\x85cf"
                            L"Belvane\x6e38\x620f\x7f51",
                            L"favorCheckbox");

    ZuPushButton* finish = zuMakeTextButton(root, L"finishButton", L"\x7acb\x5373\x4f53\x9a8c",
                                            kSetupWideSkin, zuFont(kSetupWhite, 16));
    // kSetupWideSkin has no disabled picture, so the finish button sets its own.
    finish->setStatePicture(ZuGraphicsFrameItem::StateDisabled,
                            std::wstring(L"setup:button_disable_custom.png"));
    // 210 pixels from the left and 217 pixels above the bottom. Its click goes to onCloseClicked.
    zuAnchorEdges(finish, root, ZuAnchors::Left | ZuAnchors::Bottom, {210, 0, 0, 217});
    finish->signals()->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onCloseClicked);
}
