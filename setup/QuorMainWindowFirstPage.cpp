// The first page of the wizard: its background and the install button that
// starts the installation with the proposed directory.
#include "setup/QuorMainWindow.h"

#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuPushButton.h"

void QuorMainWindow::buildFirstPage(ZuGraphicsItem* container) {
    // The page's root fills the container, and dragging on it moves the window.
    auto* root = new ZuWidgetItem(container);
    ZuAnchors::of(root)->setFill(container);
    root->setWindowDragMode(DragsWindow);

    // Anchored on top, left and right only, so the anchors do not set the picture's height.
    auto* background = new ZuGraphicsPixmapItem(root);
    background->setPicture(std::wstring(L"setup:background.png"));
    ZuAnchors* backgroundAnchors = ZuAnchors::of(background);
    backgroundAnchors->setTop(root);
    backgroundAnchors->setLeft(root);
    backgroundAnchors->setRight(root);

    // Kept in m_nextButton so the window can reach the button after the page is built.
    m_nextButton = new ZuPushButton(root);
    m_nextButton->setAccessibleName(L"nextButton");
    m_nextButton->setIconOnly();
    m_nextButton->setBackgroundPicture(std::wstring(L"setup:install_normal.png"));
    m_nextButton->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"setup:install_hover.png"));
    m_nextButton->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(L"setup:install_down.png"));
    m_nextButton->setStatePicture(ZuGraphicsFrameItem::StateDisabled,
                                  std::wstring(L"setup:install_disable.png"));
    // A fixed 183 by 163 button placed 179 from the root's left edge and 67 from its top.
    m_nextButton->resize(183, 163);
    ZuAnchors* nextAnchors = ZuAnchors::of(m_nextButton);
    nextAnchors->setLeftMargin(179);
    nextAnchors->setTopMargin(67);
    nextAnchors->setLeft(root);
    nextAnchors->setTop(root);
    // Clicks on the button reach onNextButtonClicked.
    m_nextButton->signals()->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onNextButtonClicked);
}
