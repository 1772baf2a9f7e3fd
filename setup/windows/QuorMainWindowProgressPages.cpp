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
    auto* column = new ZuColumnPositioner(root);
    column->setSpacing(spacing);
    zuAnchorTop(column, banner, 40, ZuAnchors::Bottom);
    zuAnchorLeft(column, root, left);
    return column;
}

} // namespace

void QuorMainWindow::buildProgressPage(ZuGraphicsItem* container) {
    ZuGraphicsPixmapItem* background = zuMakePicture(container, L"setup:background.png");
    ZuAnchors::of(background)->setFill(container);

    m_picture = zuMakePicture(background, L"setup:switch_in_decompress_background_zh-CN.png");
    zuAnchorTopLeft(m_picture, background, 50, 3);

    m_progressBar = new ZuProgressBar(background);
    m_progressBar->setAccessibleName(L"progressBar");
    m_progressBar->setInnerMargins(0, 0, 0, 0);
    ZuAnchors::of(m_progressBar->backgroundItem())->setMargins(0);
    m_progressBar->backgroundItem()->setStatePicture(ZuGraphicsFrameItem::StateNormal,
                                                     std::wstring(L"setup:progressbar_bk.png"));
    m_progressBar->setBarPicture(L"setup:progressbar.png");
    m_progressBar->setHeight(2);
    zuAnchorTop(m_progressBar, m_picture, 14, ZuAnchors::Bottom);
    zuAnchorAcross(m_progressBar, background, 76, 76);
    // A bar over the page, not a control: it lets the page drag the window.
    m_progressBar->setItemFlag(ZuGraphicsItem::AcceptsHover | ZuGraphicsItem::Focusable, false);
    m_progressBar->setAcceptedMouseButtons(
        ZuGraphicsItem::LeftButton | ZuGraphicsItem::RightButton | ZuGraphicsItem::MiddleButton, false);
    m_progressBar->setWindowDragMode(DragsWindow);
}

void QuorMainWindow::pictureStep() {
    if (m_pictureIds.empty() || !m_picture)
        return;
    ++g_pictureCounter;
    m_picture->setPicture(m_pictureIds[g_pictureCounter % m_pictureIds.size()]);
    zuAnimateProperty(m_picture, "opacity", ZuVariant(0.0), ZuVariant(1.0), 2000);
}

void QuorMainWindow::buildFinishPage(ZuGraphicsItem* container) {
    ZuWidgetItem* root = makeSetupPageRoot(container);

    ZuGraphicsPixmapItem* banner = zuMakePicture(root, L"setup:Quor.png");
    zuAnchorAlongTop(banner, root);

    ZuGraphicsMarginsPixmapItem* line = makeSetupLine(root);
    zuAnchorTop(line, banner, 0, ZuAnchors::Bottom);
    zuAnchorAcross(line, banner, 39, 39);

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
    finish->setStatePicture(ZuGraphicsFrameItem::StateDisabled,
                            std::wstring(L"setup:button_disable_custom.png"));
    zuAnchorBottomLeft(finish, root, 210, 217);
    finish->signals()->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onCloseClicked);
}
