// The progress page (a changing picture over a thin bar) and the finish page
// (banner, option boxes and the finish button) of the wizard.
#include "setup/windows/QuorMainWindow.h"

#include "ui/animation/ZuEasingCurve.h"
#include "ui/animation/ZuPropertyAnimation.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuVariant.h"
#include "ui/layout/ZuAnchors.h"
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

const ZuColor kOptionColour{32, 124, 187, 255};
const ZuColor kWhite{255, 255, 255, 255};

// Shared by every main window of the process.
unsigned g_pictureCounter = 0;

ZuCheckBox* makeOption(ZuGraphicsItem* column, const wchar_t* text, const wchar_t* accessibleName) {
    auto* box = new ZuCheckBox(column);
    box->setText(text);
    if (ZuGraphicsSimpleTextItem* item = box->textItem())
        item->setColor(kOptionColour);
    box->setChecked(true);
    box->setAccessibleName(accessibleName);
    return box;
}

} // namespace

void QuorMainWindow::buildProgressPage(ZuGraphicsItem* container) {
    auto* background = new ZuGraphicsPixmapItem(container);
    background->setPicture(std::wstring(L"setup:background.png"));
    ZuAnchors::of(background)->setFill(container);

    m_picture = new ZuGraphicsPixmapItem(background);
    m_picture->setPicture(std::wstring(L"setup:switch_in_decompress_background_zh-CN.png"));
    ZuAnchors* pictureAnchors = ZuAnchors::of(m_picture);
    pictureAnchors->setTopMargin(3);
    pictureAnchors->setLeftMargin(50);
    pictureAnchors->setTop(background);
    pictureAnchors->setLeft(background);

    m_progressBar = new ZuProgressBar(background);
    m_progressBar->setAccessibleName(L"progressBar");
    m_progressBar->setInnerMargins(0, 0, 0, 0);
    ZuAnchors::of(m_progressBar->backgroundItem())->setMargins(0);
    m_progressBar->backgroundItem()->setStatePicture(ZuGraphicsFrameItem::StateNormal,
                                                     std::wstring(L"setup:progressbar_bk.png"));
    m_progressBar->setBarPicture(L"setup:progressbar.png");
    m_progressBar->setHeight(2);
    ZuAnchors* barAnchors = ZuAnchors::of(m_progressBar);
    barAnchors->setTopMargin(14);
    barAnchors->setLeftMargin(76);
    barAnchors->setRightMargin(76);
    barAnchors->setTop(m_picture, ZuAnchors::Bottom);
    barAnchors->setLeft(background);
    barAnchors->setRight(background);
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
    auto* fade = new ZuPropertyAnimation;
    if (!fade)
        return;
    fade->setTargetItem(m_picture);
    fade->setPropertyName("opacity");
    fade->setStartValue(ZuVariant(0.0));
    fade->setEndValue(ZuVariant(1.0));
    fade->setDuration(2000);
    fade->setEasingCurve(ZuEasingCurve(ZuEasingCurve::EaseLinear));
    fade->start(ZuAbstractAnimation::DeleteWhenStopped);
}

void QuorMainWindow::buildFinishPage(ZuGraphicsItem* container) {
    auto* root = new ZuWidgetItem(container);
    ZuAnchors::of(root)->setFill(container);
    root->setWindowDragMode(DragsWindow);

    auto* banner = new ZuGraphicsPixmapItem(root);
    banner->setPicture(std::wstring(L"setup:Quor.png"));
    ZuAnchors* bannerAnchors = ZuAnchors::of(banner);
    bannerAnchors->setTop(root);
    bannerAnchors->setLeft(root);
    bannerAnchors->setRight(root);

    auto* line = new ZuGraphicsMarginsPixmapItem(root);
    line->setPicture(std::wstring(L"setup:line.png"));
    line->setMargins(2, 0, 2, 0);
    ZuAnchors* lineAnchors = ZuAnchors::of(line);
    lineAnchors->setLeftMargin(39);
    lineAnchors->setRightMargin(39);
    lineAnchors->setTop(banner, ZuAnchors::Bottom);
    lineAnchors->setLeft(banner);
    lineAnchors->setRight(banner);

    auto* left = new ZuColumnPositioner(root);
    left->setSpacing(11);
    ZuAnchors* leftAnchors = ZuAnchors::of(left);
    leftAnchors->setTopMargin(40);
    leftAnchors->setLeftMargin(90);
    leftAnchors->setTop(banner, ZuAnchors::Bottom);
    leftAnchors->setLeft(root);
    m_runBox = makeOption(left, L"\x7acb\x5373\x8fd0\x884cQuor", L"runQuorCheckbox");
    m_viewNewBox = makeOption(left, L"\x663e\x793a\x65b0\x7279\x6027", L"viewNewCheckbox");
    m_tesselBox =
        makeOption(left, L"\x521b\x5efaTessel\x6e38\x620f\x684c\x9762\x56fe\x6807", L"tesselCheckbox");

    auto* right = new ZuColumnPositioner(root);
    right->setSpacing(12);
    ZuAnchors* rightAnchors = ZuAnchors::of(right);
    rightAnchors->setLeftMargin(314);
    rightAnchors->setTopMargin(40);
    rightAnchors->setLeft(root);
    rightAnchors->setTop(banner, ZuAnchors::Bottom);
    m_autoRunBox = makeOption(right, L"\x5f00\x673a\x542f\x52a8Quor", L"autoRunCheckbox");
    m_favorBox = makeOption(right,
                            L"\x6536\x85cf"
                            L"Belvane\x6e38\x620f\x7f51",
                            L"favorCheckbox");

    auto* finish = new ZuPushButton(root);
    finish->setAccessibleName(L"finishButton");
    finish->setText(L"\x7acb\x5373\x4f53\x9a8c");
    finish->setTextOnly();
    if (ZuGraphicsSimpleTextItem* text = finish->textItem()) {
        text->setColor(kWhite);
        text->setFontSize(16);
    }
    finish->setBackgroundPicture(std::wstring(L"setup:button_normal_custom.png"));
    finish->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"setup:button_hover_custom.png"));
    finish->setStatePicture(ZuGraphicsFrameItem::StatePressed,
                            std::wstring(L"setup:button_click_custom.png"));
    finish->setStatePicture(ZuGraphicsFrameItem::StateDisabled,
                            std::wstring(L"setup:button_disable_custom.png"));
    finish->backgroundItem()->setMargins(20, 0, 20, 0);
    finish->resize(106, 36);
    ZuAnchors* finishAnchors = ZuAnchors::of(finish);
    finishAnchors->setLeftMargin(210);
    finishAnchors->setBottomMargin(217);
    finishAnchors->setLeft(root);
    finishAnchors->setBottom(root);
    finish->signals()->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onCloseClicked);
}
